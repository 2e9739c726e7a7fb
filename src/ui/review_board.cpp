/*
 * Paints a position in fixed design units of BoardImageWidth by BoardImageHeight, and turns
 * pointer positions back into squares through the same Zoom and Origin. The setters store what to
 * show and ask for a repaint; paintEvent then draws the board, the pieces, the last move, the
 * arrow and the lifted piece, in that order. A drag lives in Lifted and DragAt from press to
 * release and ends in MoveDragged. The widget never changes Board itself: a new position comes in
 * through SetPosition.
 */
#include "review_board.h"

#include "board_picture.h"
#include "flow/board_geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace xq::ui {

namespace {
constexpr QColor BoardWood(0xDE, 0xB8, 0x87);
constexpr QColor ArrowColour(0x10, 0x70, 0xE0, 170);
const BoardCells Cells = CellsFor(BoardImageWidth, BoardImageHeight);

// Gives the centre in design units, before zoom and origin. PiecePlace yields the picture's top
// left corner, so half a piece is added each way.
QPointF CellCentreShown(int square, bool turned) {
    const Point at = PiecePlace(ShownSquare(square, turned), Cells);
    return {at.X + PieceSize / 2.0, at.Y + PieceSize / 2.0};
}
} // namespace

ReviewBoard::ReviewBoard(bool big5, QWidget* parent) : QWidget(parent), Big5(big5) {
    setMinimumSize(BoardImageWidth / 2, BoardImageHeight / 2);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ReviewBoard::sizeHint() const { return {BoardImageWidth, BoardImageHeight}; }

// Keeps the design's proportions, rounded down by the integer division; twice the design width
// gives twice its height.
int ReviewBoard::heightForWidth(int width) const {
    return width * BoardImageHeight / BoardImageWidth;
}

void ReviewBoard::SetPosition(const Position& board, std::optional<BoardMove> last) {
    Board = board;
    Last = last;
    // A drag under way is dropped, as the lifted square may hold another piece, or none, in the
    // new position.
    Lifted = -1;
    update();
}

void ReviewBoard::SetArrow(std::optional<BoardMove> best) {
    Best = best;
    update();
}

void ReviewBoard::SetTurned(bool turned) {
    IsTurned = turned;
    update();
}

void ReviewBoard::SetLook(PieceLook look) {
    Look = look;
    update();
}

double ReviewBoard::Zoom() const {
    // The smaller ratio wins, so the whole board fits: a widget twice as wide as the design but
    // just as high gets zoom 1.
    return std::min(width() / double(BoardImageWidth), height() / double(BoardImageHeight));
}

QPointF ReviewBoard::Origin() const {
    const double z = Zoom();
    // Splits the room left over evenly. At twice the design width and its exact height, the left
    // margin is half a board and the top one 0.
    return {(width() - BoardImageWidth * z) / 2, (height() - BoardImageHeight * z) / 2};
}

QPointF ReviewBoard::SquareCentre(int square) const {
    return Origin() + CellCentreShown(square, IsTurned) * Zoom();
}

int ReviewBoard::SquareAt(QPointF at) const {
    const QPointF design = (at - Origin()) / Zoom();
    // Tested before the casts to int, which round towards zero: a point at -0.5 would otherwise
    // count as pixel 0 on the board.
    if (design.x() < 0 || design.y() < 0 || design.x() >= BoardImageWidth ||
        design.y() >= BoardImageHeight)
        return -1;
    // The pixel gives the square as shown, and ShownSquare leads back to the real one. This needs
    // ShownSquare to be its own inverse, since CellCentreShown uses it the other way.
    return ShownSquare(PixelToSquare(static_cast<int>(design.x()), static_cast<int>(design.y()), Cells),
                       IsTurned);
}

const std::vector<QPixmap>& ReviewBoard::Pictures() {
    // Physical pixels per design unit: zoom 2 on a screen of ratio 1.5 gives 3. The pictures are
    // rendered again when this or the look changes, and otherwise kept between paints.
    const double density = Zoom() * devicePixelRatioF();
    if (Rendered.empty() || density != RenderedDensity || Look != RenderedLook) {
        Rendered = PiecePicturesAt(density, Big5, Look);
        RenderedDensity = density;
        RenderedLook = Look;
    }
    return Rendered;
}

void ReviewBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The origin is in widget pixels, so it is applied before the scale; from here on everything
    // is drawn in design units.
    p.translate(Origin());
    p.scale(Zoom(), Zoom());
    p.setRenderHint(QPainter::Antialiasing);
    PaintEmptyBoard(p, BoardWood, IsTurned, Big5);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto& pictures = Pictures();
    auto draw = [&](QPointF centre, const QPixmap& picture) {
        p.drawPixmap(QRectF(centre.x() - PieceSize / 2.0, centre.y() - PieceSize / 2.0, PieceSize,
                            PieceSize),
                     picture, picture.rect());
    };
    for (int s = 0; s < SquareCount; ++s) {
        if (Board.IsEmpty(s) || s == Lifted) continue;
        // Seven kinds a colour: colour 1 with kind 3 gives picture 10. Pieces use pictures 0 to
        // 13, and 14 is the mark for the last move.
        const int index = Board.BoardColor[s] * 7 + Board.BoardKind[s];
        if (index < 0 || index >= 14) continue;
        draw(CellCentreShown(s, IsTurned), pictures[static_cast<std::size_t>(index)]);
    }
    if (Last)
        for (int s : {static_cast<int>(Last->From), static_cast<int>(Last->To)})
            draw(CellCentreShown(s, IsTurned), pictures[14]);
    if (Best && Best->From >= 0 && Best->From < SquareCount && Best->To >= 0 &&
        Best->To < SquareCount) {
        // A shaft and a head from the piece's centre to its square.
        const QPointF a = CellCentreShown(Best->From, IsTurned);
        const QPointF b = CellCentreShown(Best->To, IsTurned);
        const QLineF line(a, b);
        const double head = 18;
        // The floor of 1 avoids a division by zero when both ends are the same square.
        const QPointF unit = (b - a) / std::max(1.0, line.length());
        const QPointF normal(-unit.y(), unit.x());
        // The head is 18 units long and reaches 10.8 to each side of the shaft, which ends at the
        // head's base.
        const QPointF base = b - unit * head;
        p.setPen(QPen(ArrowColour, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, base);
        QPainterPath tip;
        tip.moveTo(b);
        tip.lineTo(base + normal * head * 0.6);
        tip.lineTo(base - normal * head * 0.6);
        tip.closeSubpath();
        p.fillPath(tip, ArrowColour);
    }
    // Drawn last, so the lifted piece passes over everything else. DragAt is in widget pixels and
    // is brought to design units here.
    if (Lifted >= 0 && !Board.IsEmpty(Lifted)) {
        const int index = Board.BoardColor[Lifted] * 7 + Board.BoardKind[Lifted];
        if (index >= 0 && index < 14) draw((DragAt - Origin()) / Zoom(), pictures[static_cast<std::size_t>(index)]);
    }
}

void ReviewBoard::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int square = SquareAt(e->position());
    if (square < 0 || Board.IsEmpty(square)) return;
    Lifted = square;
    DragAt = e->position();
    update();
}

void ReviewBoard::mouseMoveEvent(QMouseEvent* e) {
    if (Lifted < 0) return;
    DragAt = e->position();
    update();
}

void ReviewBoard::mouseReleaseEvent(QMouseEvent* e) {
    if (Lifted < 0 || e->button() != Qt::LeftButton) return;
    const int from = Lifted;
    const int to = SquareAt(e->position());
    // Cleared before the signal, so that a handler calling SetPosition finds no drag in progress.
    // A drop off the board or on its own square sends nothing, and the repaint shows the piece
    // back in its place.
    Lifted = -1;
    update();
    if (to >= 0 && to != from) emit MoveDragged(from, to);
}

} // namespace xq::ui
