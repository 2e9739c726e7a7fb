#pragma once
// A label with raised gradient text; clickable ones turn red under the mouse
// and look sunken while pressed.
#include <QColor>
#include <QFont>
#include <QWidget>

namespace xq::ui {

class GradientLabel : public QWidget {
    Q_OBJECT
  public:
    GradientLabel(QString text, QFont font, bool clickable, QWidget* parent);
    void SetText(const QString& text);
    void SetColour(QColor colour);
    QString Text() const { return Caption; }

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

  private:
    void Fit();
    QString Caption;
    QColor Colour;
    bool Clickable;
    bool Hover = false;
    bool Pressed = false;
};

} // namespace xq::ui
