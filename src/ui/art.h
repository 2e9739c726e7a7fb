#pragma once
// Pictures the program draws itself: pieces, the last-move marker, the turn
// marker, chat bullets and the window's skin.
#include <QColor>
#include <QFont>
#include <QPixmap>

#include <vector>

class QPainter;

namespace xq::ui {

// The pieces' looks: carved wood, or outlined characters on a lighter wood.
enum class PieceLook { Carved = 0, Outlined = 1 };

// 15 pictures of 54 x 54: side * 7 + kind for the pieces, 14 the last-move marker;
// the pieces' names in traditional characters for a Big5 display.
const std::vector<QPixmap>& PiecePictures(bool big5 = false);
// The same pictures rendered for a board shown `scale` times its design size on a
// screen of the given device pixel ratio: 54 x 54 logical pixels each, drawn
// sharp at every size because they are painted anew for it (vectors, not a
// blown-up bitmap).
std::vector<QPixmap> PiecePicturesAt(double scale, bool big5, PieceLook look);
// Paints the eye beside the name of the side to move into a 33 x 33 box.
void PaintTurnMarker(QPainter& p);
// The eye, 33 x 33.
QPixmap TurnMarkerPicture();
// Chat bullets 0..5, 14 x 14 logical pixels with `density` device pixels to each.
QPixmap ChatBullet(int index, double density = 1);
// The application's icon.
QPixmap AppIcon(int size);

// The Song-style face used where the window asks for 宋体, and a plain sans face.
QFont SongFont(int pointSize, bool bold = false);
QFont SansFont(int pointSize, bool bold = false);
// `font` at `factor` times its size, whether it is given in points or pixels.
QFont ScaledFont(const QFont& font, double factor);

// A Windows colour value (blue * 65536 + green * 256 + red).
inline QColor FromWindowsColor(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace xq::ui
