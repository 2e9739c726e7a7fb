/*
 * Paints the still background of the board with the painter it is given: fill, file numbers, grid,
 * palaces, point marks and river words, in that order. All coordinates are those of a picture of
 * BoardImageWidth by BoardImageHeight, so a caller that wants another size scales the painter
 * first. Turning the board changes only the file numbers; the lines and the river's words are
 * drawn the same both ways.
 */
#include "board_picture.h"

#include "art.h"
#include "bytes.h"
#include "flow/board_geometry.h"
#include "flow/texts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace xq::ui {

namespace {

void DrawFileNumbers(QPainter& p, bool turned, bool big5) {
    // The numbers belong to the halves: turned, each row goes to the other edge,
    // read the other way.
    const BoardCells cells = CellsFor(BoardImageWidth, BoardImageHeight);
    const QFont numbers = SansFont(12, true);
    const QFont song = SongFont(12, true);
    // drawText takes a baseline, so each row adds its own font's ascent to the top it wants.
    const int topY = cells.SquareHeight / 20 + QFontMetrics(numbers).ascent();
    const int bottomY =
        static_cast<int>(1.5 * BoardMarginY + 9 * cells.SquareHeight) + QFontMetrics(song).ascent();
    for (int i = 0; i < 9; ++i) {
        // The label stays i + 1 and only its place is mirrored: turned, the 1 (i = 0) goes to
        // place 8 at the right end, and the 5 stays in the middle.
        const int place = turned ? 8 - i : i;
        p.setFont(numbers);
        p.drawText(static_cast<int>((place + 0.35) * cells.SquareWidth), turned ? bottomY : topY,
                   QString::number(i + 1));
        p.setFont(song);
        p.drawText(static_cast<int>((place + 0.3) * cells.SquareWidth), turned ? topY : bottomY,
                   FixedText(texts::BottomFileNumbers[i], big5));
    }
}

} // namespace

void PaintEmptyBoard(QPainter& p, QColor background, bool turned, bool big5) {
    const int w = BoardImageWidth;
    const int h = BoardImageHeight;
    const BoardGrid g = GridFor(w, h);
    p.fillRect(0, 0, w, h, background);
    // Set before the numbers are drawn, because drawText uses the painter's pen too.
    p.setPen(QPen(Qt::black, 2));
    DrawFileNumbers(p, turned, big5);
    const int right = w - BoardMarginX - g.ColumnRest;
    const int bottom = h - BoardMarginY - g.RowRest;
    for (int r = 0; r < 10; ++r) p.drawLine(BoardMarginX, g.At(0, r).Y, right, g.At(0, r).Y);
    // The two edge files run unbroken past the river; the inner ones below stop at row 4 and start
    // again at row 5.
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
    // Up to four corner brackets around a point, one for each pair of signs. The two strokes of a
    // bracket meet at (OffsetX, OffsetY), and a false flag leaves out both brackets of that side.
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
        // On the edge files only the inward side is marked, since the other would lie off the
        // grid.
        mark(BoardMarginX, g.At(0, r).Y, false, true);
        mark(right, g.At(8, r).Y, true, false);
    }
    // The river's words, upright for the viewer whichever way the board is turned.
    const QRect river(BoardMarginX, g.At(0, 4).Y, 8 * g.ColumnSpacing, g.RowSpacing);
    const QString leftWords = FixedText(texts::RiverLeft, big5);
    const QString rightWords = FixedText(texts::RiverRight, big5);
    QFont words = SongFont(17, true);
    // Two characters stand apart; translated words keep their letters together
    // and shrink to fit their half of the river.
    const bool characters = leftWords.size() <= 2 && rightWords.size() <= 2;
    if (characters) words.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    // Measured after the letter spacing is set, and over both texts, so that both halves get the
    // same font size.
    const int widest = std::max(QFontMetrics(words).horizontalAdvance(leftWords),
                                QFontMetrics(words).horizontalAdvance(rightWords));
    if (!characters && widest > river.width() / 2 - 16)
        words.setPointSizeF(words.pointSizeF() * (river.width() / 2 - 16) / double(widest));
    // The font, pen and hint of the river's words end with the restore and do not reach the
    // caller's drawing.
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(words);
    p.setPen(QColor(0x40, 0x28, 0x10, 190));
    p.drawText(river.adjusted(0, 0, -river.width() / 2, 0), Qt::AlignCenter, leftWords);
    p.drawText(river.adjusted(river.width() / 2, 0, 0, 0), Qt::AlignCenter, rightWords);
    p.restore();
}

} // namespace xq::ui
