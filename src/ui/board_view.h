#pragma once
// The board picture: painted from the form's position, and the place where
// the mouse moves pieces.
#include "flow/chess_form.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QMenu;
class QStyle;

#include <functional>

namespace xq::ui {

class BoardView : public QWidget {
    Q_OBJECT
  public:
    BoardView(TChessForm& form, bool big5, QWidget* parent);
    // Called after every change of the form.
    void Sync();

  signals:
    void Changed();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

  private:
    QPoint ToImage(QPoint p) const;
    void DrawEmptyBoard(QPainter& p) const;
    // The board's right-click menu: the arrangements, or the set-up editor's pieces.
    void FillArrangementMenu(QMenu& menu);
    void FillSetupMenu(QMenu& menu);
    // What a menu item does to the form.
    using Handler = void (*)(TChessForm&);
    QAction* AddAction(QMenu& menu, std::string_view caption, Handler run);

    TChessForm& Form;
    bool Big5;
    int ShownVersion = -1;
    bool Dragging = false;
    QPoint DragPoint;
    QStyle* PieceStyle = nullptr;
};

} // namespace xq::ui
