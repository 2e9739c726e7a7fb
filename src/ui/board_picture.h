#pragma once
// The empty board as both boards of the program paint it: lines, palaces,
// the marks of the cannons' and soldiers' points, the files' numbers and the
// river's words, in the design's picture coordinates (487 x 589).
#include <QColor>

class QPainter;

namespace xq::ui {

void PaintEmptyBoard(QPainter& p, QColor background, bool turned, bool big5);

} // namespace xq::ui
