/*
 * Paints the pictures of the board and chat at run time with QPainter, so no image files are
 * loaded. Piece drawing starts from a transparent canvas measured in logical pixels, paints one of
 * two looks on it, and collects the results in a vector whose order is the index other code uses.
 * The set at density 1 in the carved look is drawn once and kept, and the application icon is
 * scaled from it; other scales and looks are painted anew on each call. The font helpers serve
 * both these pictures and other widgets.
 */
#include "art.h"

#include "bytes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace xq::ui {

namespace {

// Logical side of a piece picture. A disc of radius 24 around the centre 27 leaves room for its
// shadow: the carved one, shifted down by 2, ends at 27 + 2 + 24 = 53.
constexpr int Size = 54;

// Indexed by side, then kind. The order fixes the picture index side * 7 + kind, so moving a name
// moves its picture too.
const char* const PieceNames[2][7] = {
    {"卒", "士", "象", "马", "炮", "车", "将"}, // Black
    {"兵", "仕", "相", "马", "炮", "车", "帅"}, // Red
};

// A picture of Size x Size logical pixels with `density` device pixels to each.
QPixmap Canvas(double density) {
    // Rounded up so a fractional density doesn't cut the edge: 54 * 1.25 = 67.5 gives 68 device
    // pixels.
    const int side = static_cast<int>(std::ceil(Size * density));
    QPixmap pm(side, side);
    // With the ratio set before a painter opens, the drawing code keeps to 0..54 coordinates at
    // every density.
    pm.setDevicePixelRatio(density);
    pm.fill(Qt::transparent);
    return pm;
}

// Outlined characters on a pale wood: the character's strokes hollow, its edge in the side's ink.
void PaintOutlinedPiece(QPainter& p, int side, int kind, bool big5) {
    const QPointF c(Size / 2.0, Size / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(c + QPointF(1.2, 1.6), 24, 24);
    QRadialGradient wood(c - QPointF(6, 6), 32);
    wood.setColorAt(0, QColor(0xFF, 0xFA, 0xEC));
    wood.setColorAt(1, QColor(0xEE, 0xDC, 0xB4));
    p.setBrush(wood);
    const QColor ink = side == 1 ? QColor(0xB8, 0x14, 0x14) : QColor(0x20, 0x30, 0x40);
    p.setPen(QPen(ink, 2.2));
    p.drawEllipse(c, 24, 24);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 0.8));
    p.drawEllipse(c, 21, 21);
    QFont font = SongFont(21, true);
    QPainterPath glyph;
    const QString name = FixedGlyphs(PieceNames[side][kind], big5);
    const QFontMetricsF fm(font);
    const QRectF box = fm.boundingRect(name);
    // Subtracting box.left() centres the strokes themselves, not the pen's starting point.
    // Vertically the baseline is placed so that ascent and descent balance around the centre: with
    // 24 and 6 it lies at 27 + 9 = 36, and the text spans 12 to 42.
    glyph.addText(c.x() - box.width() / 2 - box.left(), c.y() + (fm.ascent() - fm.descent()) / 2,
                  font, name);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(QColor(0xFF, 0xFC, 0xF4));
    p.drawPath(glyph);
}

void PaintCarvedPiece(QPainter& p, int side, int kind, bool big5) {
    const QPointF c(Size / 2.0, Size / 2.0);
    // Shadow, then the wooden disc with a light from the upper left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(c + QPointF(1.5, 2), 24, 24);
    // The gradient's centre sits 8 up and left of the disc's, so the lower right rim, about 11.3 +
    // 24 = 35.3 away, lies past the radius 34 and gets the darkest colour.
    QRadialGradient wood(c - QPointF(8, 8), 34);
    wood.setColorAt(0, QColor(0xFF, 0xF1, 0xD0));
    wood.setColorAt(0.7, QColor(0xF0, 0xD2, 0x98));
    wood.setColorAt(1, QColor(0xC8, 0x9A, 0x58));
    p.setBrush(wood);
    p.setPen(QPen(QColor(0x7A, 0x4E, 0x1E), 1.2));
    p.drawEllipse(c, 24, 24);
    const QColor ink = side == 1 ? QColor(0xC0, 0x10, 0x10) : QColor(0x18, 0x18, 0x18);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 19.5, 19.5);
    p.setPen(ink);
    p.setFont(SongFont(20, true));
    p.drawText(QRectF(0, -1, Size, Size), Qt::AlignCenter,
               FixedGlyphs(PieceNames[side][kind], big5));
}

QPixmap DrawPiece(int side, int kind, bool big5, PieceLook look = PieceLook::Carved,
                  double density = 1) {
    QPixmap pm = Canvas(density);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (look == PieceLook::Outlined)
        PaintOutlinedPiece(p, side, kind, big5);
    else
        PaintCarvedPiece(p, side, kind, big5);
    return pm;
}

QPixmap DrawMarker(double density = 1) {
    QPixmap pm = Canvas(density);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x60, 0xE0), 3));
    const int a = 4, b = Size - 5, arm = 12;
    // Each corner pairs a coordinate with the direction pointing inward, so the arms run from 4 to
    // 16 and from 49 back to 37.
    for (auto [x, dx] : {std::pair{a, 1}, std::pair{b, -1}})
        for (auto [y, dy] : {std::pair{a, 1}, std::pair{b, -1}}) {
            p.drawLine(x, y, x + dx * arm, y);
            p.drawLine(x, y, x, y + dy * arm);
        }
    return pm;
}

} // namespace

QFont SongFont(int pointSize, bool bold) {
    QFont f;
    f.setFamilies({"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QFont ScaledFont(const QFont& font, double factor) {
    QFont f = font;
    // Qt reports -1 for the unit a font wasn't given in, which selects the branch. Pixel sizes are
    // whole and must be above zero, hence the rounding and the floor of 1.
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    return f;
}

QFont SansFont(int pointSize, bool bold) {
    QFont f;
    f.setFamilies({"DejaVu Sans", "Noto Sans CJK SC"});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

const std::vector<QPixmap>& PiecePictures(bool big5) {
    // The names on the pieces are texts like any other: traditional on a Big5 display.
    auto draw = [](bool traditional) {
        std::vector<QPixmap> v;
        for (int side = 0; side < 2; ++side)
            for (int kind = 0; kind < 7; ++kind) v.push_back(DrawPiece(side, kind, traditional));
        v.push_back(DrawMarker());
        return v;
    };
    // Both sets are drawn on the first call, whichever is asked for, and live until exit, so the
    // returned reference stays valid. QPixmap needs the GUI application to exist by then.
    static const std::vector<QPixmap> simplified = draw(false);
    static const std::vector<QPixmap> traditional = draw(true);
    return big5 ? traditional : simplified;
}

std::vector<QPixmap> PiecePicturesAt(double scale, bool big5, PieceLook look) {
    // At the design size on an ordinary screen, the very pictures the window always had.
    if (scale == 1 && look == PieceLook::Carved) return PiecePictures(big5);
    std::vector<QPixmap> v;
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < 7; ++kind) v.push_back(DrawPiece(side, kind, big5, look, scale));
    // Must come last: the pieces fill 0 to 13, which puts the marker at 14.
    v.push_back(DrawMarker(scale));
    return v;
}

QPixmap TurnMarkerPicture() {
    QPixmap pm(33, 33);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    PaintTurnMarker(p);
    return pm;
}

// Works in fixed 33 x 33 coordinates, and leaves its pen, brush and antialiasing set on the
// caller's painter.
void PaintTurnMarker(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath eye;
    eye.moveTo(2, 16.5);
    // A quadratic curve goes only halfway to its control point, so the lids peak at y 9.25 and
    // 23.75, just enough for the iris from 10.5 to 22.5.
    eye.quadTo(16.5, 2, 31, 16.5);
    eye.quadTo(16.5, 31, 2, 16.5);
    p.setPen(QPen(QColor(0x40, 0x20, 0x00), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(QColor(0x20, 0x60, 0xC0));
    p.drawEllipse(QPointF(16.5, 16.5), 6, 6);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16.5, 16.5), 2.5, 2.5);
}

QPixmap ChatBullet(int index, double density) {
    static const QColor colours[] = {Qt::gray,
                                     QColor(0x20, 0x90, 0x20),
                                     QColor(0x80, 0x50, 0x10),
                                     QColor(0x90, 0x10, 0x10),
                                     QColor(0x10, 0x70, 0x80),
                                     QColor(0x60, 0x30, 0x90)};
    const int side = static_cast<int>(std::ceil(14 * density));
    QPixmap pm(side, side);
    pm.setDevicePixelRatio(density);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Out-of-range indexes take the nearest colour: -3 gives the first, 9 the last.
    p.setBrush(colours[std::clamp(index, 0, 5)]);
    if (index == 1) {
        p.drawRoundedRect(QRectF(1, 1, 12, 12), 3, 3);
        p.setPen(Qt::white);
        p.setFont(SansFont(7, true));
        p.drawText(QRectF(1, 1, 12, 12), Qt::AlignCenter, "!");
    } else {
        p.drawEllipse(QPointF(7, 7), 5.5, 5.5);
    }
    return pm;
}

QPixmap AppIcon(int size) {
    // Index 13 is side 1, kind 6: the red 帅 from the simplified set.
    const QPixmap& piece = PiecePictures()[7 + 6];
    return piece.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace xq::ui
