#include "board_view.h"

#include "art.h"
#include "bytes.h"
#include "flow/texts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>

namespace xq::ui {

namespace {
// The picture sits one pixel inside its panel.
constexpr int Inset = 1;
} // namespace

BoardView::BoardView(TChessForm& form, bool big5, QWidget* parent)
    : QWidget(parent), Form(form), Big5(big5) {
    setFixedSize(BoardImageWidth + 2 * Inset, BoardImageHeight + 2 * Inset);
    setMouseTracking(true);
}

void BoardView::Sync() {
    setCursor(Form.Controls().Cursor == BoardCursor::Hand ? Qt::PointingHandCursor
                                                          : Qt::ArrowCursor);
    if (Form.BoardRevision() != ShownVersion) {
        ShownVersion = Form.BoardRevision();
        update();
    }
}

QPoint BoardView::ToImage(QPoint p) const {
    return p - QPoint(Inset, Inset);
}

void BoardView::DrawEmptyBoard(QPainter& p) const {
    const int w = BoardImageWidth;
    const int h = BoardImageHeight;
    const BoardCells cells = Form.Cells();
    const BoardGrid g = GridFor(w, h);
    p.fillRect(0, 0, w, h, FromWindowsColor(Form.Config().BoardBackground));
    p.setPen(QPen(Qt::black, 2));
    QFont numbers = SansFont(12, true);
    p.setFont(numbers);
    const QFontMetrics fm(numbers);
    for (int i = 0; i < 9; ++i) {
        const int x = static_cast<int>((i + 0.35) * cells.SquareWidth);
        p.drawText(x, cells.SquareHeight / 20 + fm.ascent(), QString::number(i + 1));
    }
    p.setFont(SongFont(12, true));
    const QFontMetrics song(p.font());
    for (int i = 0; i < 9; ++i) {
        const int x = static_cast<int>((i + 0.3) * cells.SquareWidth);
        const int y = static_cast<int>(1.5 * BoardMarginY + 9 * cells.SquareHeight);
        p.drawText(x, y + song.ascent(), Unicode(Form.ShowText(texts::BottomFileNumbers[i]), Big5));
    }
    const int right = w - BoardMarginX - g.ColumnRest;
    const int bottom = h - BoardMarginY - g.RowRest;
    for (int r = 0; r < 10; ++r) p.drawLine(BoardMarginX, g.At(0, r).Y, right, g.At(0, r).Y);
    for (int x : {BoardMarginX, BoardMarginX + 8 * g.ColumnSpacing})
        p.drawLine(x, g.At(0, 0).Y, x, bottom);
    for (int c = 1; c < 8; ++c) {
        const int x = g.At(c, 0).X;
        p.drawLine(x, g.At(c, 0).Y, x, g.At(c, 4).Y);
        p.drawLine(x, g.At(c, 5).Y, x, bottom);
    }
    auto line = [&](Point a, Point b) { p.drawLine(a.X, a.Y, b.X, b.Y); };
    line(g.At(3, 0), g.At(5, 2));
    line(g.At(5, 0), g.At(3, 2));
    line(g.At(3, 7), g.At(5, 9));
    line(g.At(5, 7), g.At(3, 9));
    auto mark = [&](int x, int y, bool left, bool rightSide) {
        for (int sx : {-1, 1}) {
            if ((sx < 0 && !left) || (sx > 0 && !rightSide)) continue;
            for (int sy : {-1, 1}) {
                p.drawLine(x + sx * g.ArmX, y + sy * g.OffsetY, x + sx * g.OffsetX,
                           y + sy * g.OffsetY);
                p.drawLine(x + sx * g.OffsetX, y + sy * g.ArmY, x + sx * g.OffsetX,
                           y + sy * g.OffsetY);
            }
        }
    };
    for (int r : {2, 7})
        for (int c : {1, 7}) mark(g.At(c, r).X, g.At(c, r).Y, true, true);
    for (int r : {3, 6}) {
        for (int c : {2, 4, 6}) mark(g.At(c, r).X, g.At(c, r).Y, true, true);
        mark(BoardMarginX, g.At(0, r).Y, false, true);
        mark(right, g.At(8, r).Y, true, false);
    }
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x50, 0x30, 0x10));
    p.translate(Inset, Inset);
    p.setClipRect(0, 0, BoardImageWidth, BoardImageHeight);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawEmptyBoard(p);
    p.setRenderHint(QPainter::Antialiasing);
    const Game& g = Form.Board();
    const auto& pictures = PiecePictures(Big5);
    const int lifted = Form.LiftedSquare();
    for (int s = 0; s < SquareCount; ++s) {
        if (g.IsEmpty(s) || s == lifted) continue;
        const int index = g.BoardColor[s] * 7 + g.BoardKind[s];
        if (index < 0 || index >= 14) continue;
        const Point at = PiecePlace(s, Form.Cells());
        p.drawPixmap(at.X, at.Y, pictures[index]);
    }
    if (Form.BoardMarked() && g.PlyCount > 0) {
        const HistoryEntry& last = g.MoveHistory[g.PlyCount - 1];
        for (int s : {static_cast<int>(last.From), static_cast<int>(last.To)}) {
            const Point at = PiecePlace(s, Form.Cells());
            p.drawPixmap(at.X, at.Y, pictures[14]);
        }
    }
    if (const int checked = Form.CheckedKing(); checked >= 0 && checked != lifted) {
        // The king in check: a red ring around its piece.
        const Point at = PiecePlace(checked, Form.Cells());
        const QRect piece = pictures[g.BoardColor[checked] * 7 + King].rect();
        p.setPen(QPen(QColor(0xE0, 0x10, 0x10), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(piece.translated(at.X, at.Y).adjusted(1, 1, -1, -1));
    }
    if (lifted >= 0 && Dragging && !g.IsEmpty(lifted)) {
        p.setClipping(false);
        const int index = g.BoardColor[lifted] * 7 + g.BoardKind[lifted];
        const BoardCells cells = Form.Cells();
        p.drawPixmap(DragPoint.x() - cells.SquareWidth / 2, DragPoint.y() - cells.SquareHeight / 2,
                     pictures[index]);
    }
}

void BoardView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = ToImage(e->position().toPoint());
    const MouseButton button = e->button() == Qt::RightButton  ? MouseButton::RightButton
                               : e->button() == Qt::LeftButton ? MouseButton::LeftButton
                                                               : MouseButton::MiddleButton;
    Form.ChessPanelMouseDown(at.x(), at.y(), button);
    if (!Dragging) {
        Dragging = Form.State().DragActive;
        DragPoint = at;
    }
    emit Changed();
}

void BoardView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = ToImage(e->position().toPoint());
    if (Dragging) {
        DragPoint = at;
        Form.ChessPanelDragOver(at.x(), at.y());
        update();
    } else {
        Form.ChessImageMouseMove(at.x(), at.y());
    }
    emit Changed();
}

void BoardView::mouseReleaseEvent(QMouseEvent* e) {
    // Only the button that lifts pieces puts them down.
    if (!Dragging || e->button() != Qt::LeftButton) return;
    Dragging = false;
    const QPoint at = ToImage(e->position().toPoint());
    const bool onBoard = rect().contains(e->position().toPoint());
    Form.ChessPanelEndDrag(at.x(), at.y(), onBoard);
    update();
    emit Changed();
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click may lift a piece, as any press does.
    mousePressEvent(e);
    if (e->button() == Qt::LeftButton) Form.ChessImageDblClick();
    emit Changed();
}

namespace {

// The set-up menu shows the pieces at a size one can tell them apart.
class PieceMenuStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) return 40;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void BoardView::FillArrangementMenu(QMenu& menu) {
    const FormControls& c = Form.Controls();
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
    };
    for (const auto& item : items)
        AddAction(menu, item.Caption, item.Run)->setEnabled(c.Menu(item.Item));
    menu.addSeparator();
    AddAction(menu, texts::CopyFenMenu, [](TChessForm& f) { f.CopyFenClick(); });
    AddAction(menu, texts::CopyPgnMenu, [](TChessForm& f) { f.CopyPgnClick(); });
    menu.addSeparator();
    AddAction(menu, texts::ZhanKuang, [](TChessForm& f) { f.ZhanKuangClick(); });
}

QAction* BoardView::AddAction(QMenu& menu, std::string_view caption, Handler run) {
    QAction* action = menu.addAction(Unicode(Form.ShowText(caption), Big5));
    connect(action, &QAction::triggered, this, [this, run] { run(Form); });
    return action;
}

void BoardView::FillSetupMenu(QMenu& menu) {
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
        QMenu* sub = menu.addMenu(Unicode(Form.ShowText(texts::SetupPieceMenus[i]), Big5));
        sub->setStyle(PieceStyle);
        for (i16 side : {Red, Black}) { // red first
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
}

void BoardView::contextMenuEvent(QContextMenuEvent* e) {
    if (Dragging) return; // a right press during a drag changes nothing
    QMenu menu(this);
    if (Form.State().SetupMode())
        FillSetupMenu(menu);
    else
        FillArrangementMenu(menu);
    menu.exec(e->globalPos());
    emit Changed();
}

} // namespace xq::ui
