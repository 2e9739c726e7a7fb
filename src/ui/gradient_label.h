#pragma once
// A label with raised gradient text; clickable ones turn red under the mouse
// and look sunken while pressed.
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace xq::ui {

class GradientLabel : public QWidget {
    Q_OBJECT
  public:
    GradientLabel(QString text, QFont font, bool clickable, QWidget* parent);
    void SetText(const QString& text);
    void SetColour(QColor colour);
    // A caption too long for the room left in the parent is drawn smaller, or
    // on two lines, so that it ends inside it; the tooltip then gives it whole.
    void KeepInsideParent();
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
    void moveEvent(QMoveEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Fit();
    QString Caption;
    QFont DrawFont;    // font(), or smaller where the caption must fit
    QStringList Lines; // the caption, or its two halves, or its start
    bool InsideParent = false;
    QColor Colour;
    bool Clickable;
    bool Hover = false;
    bool Pressed = false;
};

} // namespace xq::ui
