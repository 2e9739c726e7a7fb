/*
 * Shows the form's position and turns mouse, keyboard and menu input into calls on the form, which
 * decides what a press or drop means. A point passes through ToDesign, which takes off zoom and
 * inset, and then ToImage, which also undoes the turn; the form gets the second, while the dragged
 * piece is drawn from the first. Dragging and KeyLift record whether the mouse or the keyboard
 * holds a piece, and both are set from the form's DragActive after a press. Handlers emit Changed
 * once the form has been called, and Sync repaints when the form's board revision has moved.
 */
#include "board_view.h"

#include "art.h"
#include "board_picture.h"
#include "bytes.h"
#include "flow/texts.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QProxyStyle>

#include <algorithm>
#include <cmath>

namespace xq::ui {

namespace {
// The picture sits one pixel inside its panel.
constexpr int Inset = 1;
constexpr int PanelWidth = BoardImageWidth + 2 * Inset;
constexpr int PanelHeight = BoardImageHeight + 2 * Inset;

// A hint: a broad green arrow from the centre of one piece's place to the
// other's, light enough to let the pieces show through.
void DrawArrow(QPainter& p, Point from, Point to) {
    // Both points are the top left corners of piece places, so half a piece leads to the centre.
    const QPointF a(from.X + PieceSize / 2.0, from.Y + PieceSize / 2.0);
    const QPointF b(to.X + PieceSize / 2.0, to.Y + PieceSize / 2.0);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    // The length divides below; two places that coincide have no direction to draw.
    if (length < 1) return;
    // Unit vectors: one along the arrow, one a quarter turn from it for the width of the head.
    const QPointF along((b.x() - a.x()) / length, (b.y() - a.y()) / length);
    const QPointF across(-along.y(), along.x());
    const double head = 22, half = 14;
    // The shaft stops at the base of the head, because two translucent shapes laid over each other
    // would show darker.
    const QPointF base = b - along * head;
    const QColor green(0x10, 0xB0, 0x40, 170);
    p.save();
    p.setPen(QPen(green, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, base);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({b, base + across * half, base - across * half}));
    p.restore();
}
} // namespace

BoardView::BoardView(TChessForm& form, bool big5, QWidget* parent)
    : QWidget(parent), Form(form), Big5(big5) {
    setFixedSize(PanelWidth, PanelHeight);
    // Without tracking, Qt reports moves only while a button is down, and the form would not hear
    // of the pointer passing over the board.
    setMouseTracking(true);
    // A click gives the board the keyboard: the arrow keys and Enter move pieces.
    setFocusPolicy(Qt::ClickFocus);
}

void BoardView::Sync() {
    setCursor(Form.Controls().Cursor == BoardCursor::Hand ? Qt::PointingHandCursor
                                                          : Qt::ArrowCursor);
    // A lift by the keyboard ends with the form's drag, however that ended.
    if (KeyLift && !Form.State().DragActive) KeyLift = false;
    // The cursor above is set on every call, but a repaint is asked for only when the revision
    // differs. ShownVersion starts at -1.
    if (Form.BoardRevision() != ShownVersion) {
        ShownVersion = Form.BoardRevision();
        update();
    }
}

void BoardView::SetScale(double scale) {
    // The board never gets smaller than its design size: a scale of 0.8 counts as 1.
    Zoom = std::max(1.0, scale);
    setFixedSize(static_cast<int>(std::lround(PanelWidth * Zoom)),
                 static_cast<int>(std::lround(PanelHeight * Zoom)));
    update();
}

void BoardView::SetTurned(bool turned) {
    if (turned == IsTurned) return;
    // The keyboard's Cursor needs no change here: it holds a square of the position, and painting
    // maps it to the screen.
    IsTurned = turned;
    update();
}

void BoardView::SetLook(PieceLook look) {
    if (look == Pieces) return;
    Pieces = look;
    update();
}

QPointF BoardView::ToDesign(QPointF p) const {
    // The reverse of the painter's scale and translate in paintEvent. At Zoom 2, a widget x of 21
    // gives 21 / 2 - 1 = 9.5.
    return p / Zoom - QPointF(Inset, Inset);
}

QPoint BoardView::ToImage(QPointF p) const {
    const QPointF design = ToDesign(p);
    // Floor, not a plain cast: -0.5 in the frame must become -1, outside the picture, where a cast
    // would make it 0.
    const QPoint at(static_cast<int>(std::floor(design.x())),
                    static_cast<int>(std::floor(design.y())));
    if (!IsTurned) return at;
    const Point upright = UprightPoint(at.x(), at.y(), Form.Cells());
    return {upright.X, upright.Y};
}

const std::vector<QPixmap>& BoardView::Pictures() {
    // Rendered anew for every size and screen, so that pieces stay sharp.
    const double density = Zoom * devicePixelRatioF();
    // The cache depends on density and look together; Zoom 1.5 on a screen of ratio 2 asks for
    // density 3. The reference returned shows new pictures after a later call renders again, so it
    // is fetched once for each paint.
    if (Rendered.empty() || density != RenderedDensity || Pieces != RenderedLook) {
        Rendered = PiecePicturesAt(density, Big5, Pieces);
        RenderedDensity = density;
        RenderedLook = Pieces;
    }
    return Rendered;
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scale comes before translate, so the inset grows with the zoom as ToDesign expects.
    p.scale(Zoom, Zoom);
    p.fillRect(QRect(0, 0, PanelWidth, PanelHeight), QColor(0x50, 0x30, 0x10));
    p.translate(Inset, Inset);
    // Keeps the board's drawing off the one-pixel frame that the fill has just painted.
    p.setClipRect(0, 0, BoardImageWidth, BoardImageHeight);
    // Crisp one-pixel lines at the design size; smooth ones when scaled.
    p.setRenderHint(QPainter::Antialiasing, Zoom * devicePixelRatioF() != 1);
    PaintEmptyBoard(p, FromWindowsColor(Form.Config().BoardBackground), IsTurned, Big5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Game& g = Form.Board();
    const auto& pictures = Pictures();
    const BoardCells cells = Form.Cells();
    // From a square of the position to the top left corner of its piece on the screen, with the
    // turn applied; everything tied to a square below goes through it.
    auto placeOf = [&](int square) { return PiecePlace(ShownSquare(square, IsTurned), cells); };
    auto draw = [&](Point at, const QPixmap& picture) {
        p.drawPixmap(QRectF(at.X, at.Y, PieceSize, PieceSize), picture, picture.rect());
    };
    const int lifted = Form.LiftedSquare();
    for (int s = 0; s < SquareCount; ++s) {
        // The lifted piece is left out here and drawn last, at the pointer, when the mouse holds
        // it.
        if (g.IsEmpty(s) || s == lifted) continue;
        // Seven kinds for each side, black first: red (1) with kind 3 is picture 10. Pieces take 0
        // to 13, and 14 is the mark for the last move.
        const int index = g.BoardColor[s] * 7 + g.BoardKind[s];
        if (index < 0 || index >= 14) continue;
        draw(placeOf(s), pictures[static_cast<std::size_t>(index)]);
    }
    // Before the first move there is no history entry, and PlyCount - 1 would be -1.
    if (Form.BoardMarked() && g.PlyCount > 0) {
        const HistoryEntry& last = g.MoveHistory[g.PlyCount - 1];
        for (int s : {static_cast<int>(last.From), static_cast<int>(last.To)})
            draw(placeOf(s), pictures[14]);
    }
    // A negative square means that no king is in check. A king in the hand gets no ring, since its
    // place is shown empty.
    if (const int checked = Form.CheckedKing(); checked >= 0 && checked != lifted) {
        // The king in check: a red ring around its piece.
        const Point at = placeOf(checked);
        p.setPen(QPen(QColor(0xE0, 0x10, 0x10), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(at.X, at.Y, PieceSize, PieceSize).adjusted(1, 1, -1, -1));
    }
    if (const BoardMove hint = Form.TiShiShown(); hint.IsMove())
        DrawArrow(p, placeOf(hint.From), placeOf(hint.To));
    if (Cursor >= 0 && hasFocus()) {
        // The keyboard's cursor: a green frame, filled while it holds a piece.
        const Point at = placeOf(Cursor);
        const QRectF cell(at.X + 2, at.Y + 2, PieceSize - 4, PieceSize - 4);
        p.setPen(QPen(QColor(0x10, 0xA0, 0x30), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cell, 6, 6);
        // The dashed ring marks where the held piece came from while the frame moves on to choose
        // the target.
        if (KeyLift && Form.State().DragActive) {
            const Point from = placeOf(Form.State().PopupSquare);
            p.setPen(QPen(QColor(0x10, 0xA0, 0x30), 2, Qt::DashLine));
            p.drawEllipse(QRectF(from.X + 3, from.Y + 3, PieceSize - 6, PieceSize - 6));
        }
    }
    if (lifted >= 0 && Dragging && !g.IsEmpty(lifted)) {
        // A dragged piece may hang over the picture's edge, so the clip is lifted. Being last, it
        // covers everything else.
        p.setClipping(false);
        const int index = g.BoardColor[lifted] * 7 + g.BoardKind[lifted];
        // DragPoint is already in coordinates as drawn, so it is not turned again; half a cell is
        // taken off to bring the piece's middle under the pointer.
        draw({static_cast<int>(DragPoint.x()) - cells.SquareWidth / 2,
              static_cast<int>(DragPoint.y()) - cells.SquareHeight / 2},
             pictures[static_cast<std::size_t>(index)]);
    }
}

void BoardView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = ToImage(e->position());
    // Any button that is neither left nor right is reported as the middle one.
    const MouseButton button = e->button() == Qt::RightButton  ? MouseButton::RightButton
                               : e->button() == Qt::LeftButton ? MouseButton::LeftButton
                                                               : MouseButton::MiddleButton;
    Form.ChessPanelMouseDown(at.x(), at.y(), button);
    // DragActive is read after the form has handled the press, because the form decides whether a
    // piece is lifted. A further press during a drag leaves DragPoint alone.
    if (!Dragging) {
        Dragging = Form.State().DragActive;
        DragPoint = ToDesign(e->position());
    }
    emit Changed();
}

void BoardView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = ToImage(e->position());
    if (Dragging) {
        DragPoint = ToDesign(e->position());
        Form.ChessPanelDragOver(at.x(), at.y());
        // Asked for directly: the piece must follow the pointer even when the board's revision
        // stays the same.
        update();
    } else {
        Form.ChessImageMouseMove(at.x(), at.y());
    }
    emit Changed();
}

void BoardView::mouseReleaseEvent(QMouseEvent* e) {
    // Only the button that lifts pieces puts them down.
    if (!Dragging || e->button() != Qt::LeftButton) return;
    // Cleared before the form hears of the drop, so that a repaint or a menu during that call no
    // longer finds a drag.
    Dragging = false;
    KeyLift = false;
    const QPoint at = ToImage(e->position());
    // Qt sends the release to the widget that got the press, even when the pointer has left it, so
    // the form is told whether the drop was inside.
    const bool onBoard = rect().contains(e->position().toPoint());
    Form.ChessPanelEndDrag(at.x(), at.y(), onBoard);
    update();
    emit Changed();
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click may lift a piece, as any press does.
    mousePressEvent(e);
    // The form hears of the press first and of the double click second.
    if (e->button() == Qt::LeftButton) Form.ChessImageDblClick();
    emit Changed();
}

// Returns true when the key was used. Arrows fall out of the switch to the cursor step at the end;
// the other keys return inside it.
bool BoardView::BoardKey(int key) {
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // Without a cursor there is no square to press, and the key is left to others.
        if (Cursor < 0) return false;
        // The keyboard presses and drops where the mouse would: the form's one
        // way from a press to a move.
        const Point centre = CellCentre(Cursor, Form.Cells());
        // The same key lifts and drops. KeyLift alone is not enough, since the form may have ended
        // the drag by itself.
        if (KeyLift && Form.State().DragActive) {
            KeyLift = false;
            Form.ChessPanelEndDrag(centre.X, centre.Y, true);
        } else {
            Form.ChessPanelMouseDown(centre.X, centre.Y, MouseButton::LeftButton);
            // The form may refuse the lift, for example on a square where nothing can be picked
            // up; then KeyLift stays false and the next Enter is a new press.
            KeyLift = Form.State().DragActive;
        }
        update();
        emit Changed();
        return true;
    }
    case Qt::Key_Escape: {
        // Esc belongs to the board only while the keyboard holds a piece; otherwise it goes on to
        // the base class.
        if (!(KeyLift && Form.State().DragActive)) return false;
        // Put back: a drop on the square it came from.
        const Point back = CellCentre(Form.State().PopupSquare, Form.Cells());
        KeyLift = false;
        Form.ChessPanelEndDrag(back.X, back.Y, true);
        update();
        emit Changed();
        return true;
    }
    default:
        return false;
    }
    // Arrows move on the screen: turned, the position's squares run the other way.
    // The first arrow shows the cursor on the bottom palace's centre file.
    const bool first = Cursor < 0;
    // 85 is 9 * 9 + 4, the bottom row's middle file as seen on the screen. The first arrow only
    // shows the cursor there; another Up gives rank 8, file 4, so 76.
    const int shown = first ? 85 : ShownSquare(Cursor, IsTurned);
    // File and rank are clamped apart, so a step over the edge stays put instead of wrapping into
    // the next row.
    const int file = std::clamp(shown % 9 + (first ? 0 : dx), 0, 8);
    const int rank = std::clamp(shown / 9 + (first ? 0 : dy), 0, 9);
    // Back from the screen to the position. The same mapping serves both ways, so ShownSquare has
    // to be its own inverse.
    Cursor = ShownSquare(rank * 9 + file, IsTurned);
    update();
    return true;
}

void BoardView::keyPressEvent(QKeyEvent* e) {
    // The base class ignores keys it has no use for, which lets Qt offer them to the parent
    // widget.
    if (BoardKey(e->key()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void BoardView::focusOutEvent(QFocusEvent* e) {
    update(); // the cursor shows only while the board has the keys
    QWidget::focusOutEvent(e);
}

namespace {

// The set-up menu shows the pieces at a size one can tell them apart.
class PieceMenuStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // Menus take the size of their icons from this metric; the other metrics stay those of the
        // base style.
        if (metric == PM_SmallIconSize) return 40;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void BoardView::FillArrangementMenu(QMenu& menu) {
    const FormControls& c = Form.Controls();
    // Each row ties a caption to the menu state that enables it and the call it makes. The lambdas
    // may capture nothing, because Handler is a plain function pointer.
    const struct {
        std::string_view Caption;
        MenuItem Item;
        Handler Run;
    } items[] = {
        {texts::SaveMenu, MenuItem::Save, [](TChessForm& f) { f.BaoCunClick(); }},
        {texts::SwapMenu, MenuItem::Swap, [](TChessForm& f) { f.ChangeChessClick(); }},
        {texts::ResumeMenu, MenuItem::XuPan, [](TChessForm& f) { f.RestoreQiJuClick(); }},
        {texts::HandicapMenu, MenuItem::RangZi, [](TChessForm& f) { f.RangZiClick(); }},
        {texts::HandicapAgainMenu, MenuItem::ChongLaiRangZi,
         [](TChessForm& f) { f.NewRAndBClick(); }},
        {texts::SetupMenu, MenuItem::BaiJu, [](TChessForm& f) { f.BaiJuClick(); }},
        {texts::TiShi, MenuItem::TiShi, [](TChessForm& f) { f.TiShiClick(); }},
    };
    for (const auto& item : items)
        AddAction(menu, item.Caption, item.Run)->setEnabled(c.Menu(item.Item));
    menu.addSeparator();
    AddAction(menu, texts::CopyFenMenu, [](TChessForm& f) { f.CopyFenClick(); });
    AddAction(menu, texts::CopyPgnMenu, [](TChessForm& f) { f.CopyPgnClick(); });
    menu.addSeparator();
    AddAction(menu, texts::ZhanKuang, [](TChessForm& f) { f.ZhanKuangClick(); });
    FillViewItems(menu);
}

QAction* BoardView::AddAction(QMenu& menu, std::string_view caption, Handler run) {
    QAction* action = menu.addAction(Unicode(Form.ShowText(caption), Big5));
    // The handler is copied into the connection: the caller's table is gone by the time the menu
    // is open.
    connect(action, &QAction::triggered, this, [this, run] { run(Form); });
    return action;
}

void BoardView::FillViewItems(QMenu& menu) {
    // The viewer's own items: they change nothing of the game.
    menu.addSeparator();
    QAction* turn = menu.addAction(Unicode(Form.ShowText(texts::TurnBoardMenu), Big5));
    turn->setObjectName("TurnBoard");
    // The shortcut belongs to an action of this menu and goes with it when contextMenuEvent
    // returns.
    turn->setShortcut(QKeySequence(Qt::Key_F2));
    turn->setCheckable(true);
    turn->setChecked(IsTurned);
    connect(turn, &QAction::triggered, this, [this] { emit TurnRequested(); });
    QAction* moves = menu.addAction(Unicode(Form.ShowText(texts::MoveListMenu), Big5));
    moves->setObjectName("MoveList");
    moves->setShortcut(QKeySequence(Qt::Key_F3));
    connect(moves, &QAction::triggered, this, [this] { emit MoveListRequested(); });
    QAction* review = menu.addAction(Unicode(Form.ShowText(texts::ReviewMenu), Big5));
    review->setObjectName("Review");
    connect(review, &QAction::triggered, this, [this] { emit ReviewRequested(); });
}

void BoardView::FillSetupMenu(QMenu& menu) {
    // Made once, at the first set-up menu, and then reused. setStyle does not take ownership, so
    // the board becomes its parent and deletes it.
    if (!PieceStyle) {
        PieceStyle = new PieceMenuStyle;
        PieceStyle->setParent(this);
    }
    // Per submenu: its piece kind and the handlers of the red and the black piece.
    const struct {
        i16 Kind;
        Handler Colour[2]; // indexed by side code: black, red
    } pieces[] = {
        {Chariot,
         {[](TChessForm& f) { f.HeiCheClick(); }, [](TChessForm& f) { f.HongCheClick(); }}},
        {Horse, {[](TChessForm& f) { f.HeiMaClick(); }, [](TChessForm& f) { f.HongMaClick(); }}},
        {Cannon, {[](TChessForm& f) { f.HeiPaoClick(); }, [](TChessForm& f) { f.HongPaoClick(); }}},
        {Elephant,
         {[](TChessForm& f) { f.HeiXiangClick(); }, [](TChessForm& f) { f.HongXiangClick(); }}},
        {Advisor,
         {[](TChessForm& f) { f.HeiShiClick(); }, [](TChessForm& f) { f.HongShiClick(); }}},
        {Soldier,
         {[](TChessForm& f) { f.HeiBingClick(); }, [](TChessForm& f) { f.HongBingClick(); }}},
    };
    const auto& pictures = PiecePictures();
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        // The rows of the table must stand in the order of SetupPieceMenus, as the caption is
        // found by index alone.
        QMenu* sub = menu.addMenu(Unicode(Form.ShowText(texts::SetupPieceMenus[i]), Big5));
        sub->setStyle(PieceStyle);
        for (i16 side : {Red, Black}) { // red first
            // The picture's index follows the rule of paintEvent, side * 7 + kind. The action has
            // no text, so the icon alone tells the piece.
            QAction* action = sub->addAction(
                QIcon(pictures[static_cast<std::size_t>(side * 7 + pieces[i].Kind)]), QString());
            connect(action, &QAction::triggered, this,
                    [this, run = pieces[i].Colour[side]] { run(Form); });
        }
    }
    menu.addSeparator();
    AddAction(menu, texts::SetupReadMenu, [](TChessForm& f) { f.BaiJuReadClick(); });
    AddAction(menu, texts::CopyFenMenu, [](TChessForm& f) { f.CopyFenClick(); });
    AddAction(menu, texts::PasteFenMenu, [](TChessForm& f) { f.PasteFenClick(); });
    FillViewItems(menu);
}

void BoardView::contextMenuEvent(QContextMenuEvent* e) {
    if (Dragging) return; // a right press during a drag changes nothing
    QMenu menu(this);
    if (Form.State().SetupMode())
        FillSetupMenu(menu);
    else
        FillArrangementMenu(menu);
    // exec returns once the menu is closed, and the chosen handler has run by then. Changed goes
    // out even when nothing was chosen.
    menu.exec(e->globalPos());
    emit Changed();
}

} // namespace xq::ui
