#pragma once
// The board picture: painted from the form's position, and the place where
// the mouse and the keyboard move pieces. It is drawn in the design's
// coordinates and scaled to the window's size; it may be turned for the viewer.
#include "art.h"
#include "flow/chess_form.h"

#include <QPoint>
#include <QPointF>
#include <QWidget>

class QAction;
class QMenu;
class QStyle;

#include <functional>
#include <vector>

namespace xq::ui {

class BoardView : public QWidget {
    Q_OBJECT
  public:
    BoardView(TChessForm& form, bool big5, QWidget* parent);
    // Called after every change of the form.
    void Sync();

    // The window's size over its design size; the picture is drawn that much larger.
    void SetScale(double scale);
    double Scale() const { return Zoom; }
    // Black's half at the bottom for the viewer when Red's is at the bottom of
    // the position, and the other way round.
    void SetTurned(bool turned);
    bool Turned() const { return IsTurned; }
    void SetLook(PieceLook look);
    PieceLook Look() const { return Pieces; }

    // The keyboard's cursor: the square it is on (-1 before the first arrow key)
    // and whether Enter lifted the piece under it.
    int CursorSquare() const { return Cursor; }
    bool KeyLifted() const { return KeyLift; }
    // An arrow key, Enter or Esc while the board has the focus; false when the
    // key is not the board's.
    bool BoardKey(int key);

  signals:
    void Changed();
    // The board's menu asks the window for these: they belong to the window.
    void TurnRequested();
    void MoveListRequested();
    void ReviewRequested();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

  private:
    // A point of the widget in the design's picture coordinates, as drawn.
    QPointF ToDesign(QPointF p) const;
    // The same point as the form expects it: on the upright picture.
    QPoint ToImage(QPointF p) const;
    const std::vector<QPixmap>& Pictures();
    // The board's right-click menu: the arrangements, or the set-up editor's pieces.
    void FillArrangementMenu(QMenu& menu);
    void FillSetupMenu(QMenu& menu);
    // What a menu item does to the form.
    using Handler = void (*)(TChessForm&);
    QAction* AddAction(QMenu& menu, std::string_view caption, Handler run);
    void FillViewItems(QMenu& menu);

    TChessForm& Form;
    bool Big5;
    int ShownVersion = -1;
    bool Dragging = false;
    QPointF DragPoint; // in the design's picture coordinates, as drawn
    QStyle* PieceStyle = nullptr;
    double Zoom = 1;
    bool IsTurned = false;
    PieceLook Pieces = PieceLook::Carved;
    int Cursor = -1;
    bool KeyLift = false;
    // The piece pictures rendered for the present size and screen.
    std::vector<QPixmap> Rendered;
    double RenderedDensity = 0;
    PieceLook RenderedLook = PieceLook::Carved;
};

} // namespace xq::ui
