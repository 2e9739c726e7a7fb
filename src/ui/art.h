#pragma once
// Pictures the program draws itself: pieces, the last-move marker, the turn
// marker, chat bullets and the window's skin.
#include <QColor>
#include <QFont>
#include <QPixmap>

#include <vector>

namespace xq::ui {

// 15 pictures of 54 x 54: side * 7 + kind for the pieces, 14 the last-move marker;
// the pieces' names in traditional characters for a Big5 display.
const std::vector<QPixmap>& PiecePictures(bool big5 = false);
// The eye beside the name of the side to move, 33 x 33.
QPixmap TurnMarkerPicture();
// Chat bullets 0..5.
QPixmap ChatBullet(int index);
// The application's icon.
QPixmap AppIcon(int size);

// The Song-style face used where the window asks for 宋体, and a plain sans face.
QFont SongFont(int pointSize, bool bold = false);
QFont SansFont(int pointSize, bool bold = false);

// A Windows colour value (blue * 65536 + green * 256 + red).
inline QColor FromWindowsColor(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace xq::ui
