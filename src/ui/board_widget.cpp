/*
 * Draws a given position without taking any input. SetPosition keeps its own copy and asks for a
 * repaint, and paintEvent then draws the grid and a plain disc on each occupied square.
 */
#include "board_widget.h"

#include <QPainter>

namespace xq {

namespace {
// The margin is half a cell, so the outer lines leave room for half a disc: the last file is at 27
// + 8 * 54 = 459 of 486.
constexpr int Cell = 54;
constexpr int Margin = 27;
} // namespace

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(Columns * Cell, Rows * Cell);
}

void BoardWidget::SetPosition(const Position& position) {
    Shown = position;
    update();
}

void BoardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xE8, 0xC8, 0x8C));
    p.setPen(QPen(QColor(0x50, 0x30, 0x10), 1.5));
    auto at = [](int row, int column) {
        return QPointF(Margin + column * Cell, Margin + row * Cell);
    };
    for (int r = 0; r < Rows; ++r) p.drawLine(at(r, 0), at(r, 8));
    for (int c = 0; c < Columns; ++c) {
        // Only the edge files cross the river.
        if (c == 0 || c == 8) {
            p.drawLine(at(0, c), at(9, c));
        } else {
            p.drawLine(at(0, c), at(4, c));
            p.drawLine(at(5, c), at(9, c));
        }
    }
    for (int top : {0, 7}) {
        p.drawLine(at(top, 3), at(top + 2, 5));
        p.drawLine(at(top, 5), at(top + 2, 3));
    }
    for (int s = 0; s < SquareCount; ++s) {
        if (Shown.IsEmpty(s)) continue;
        const QPointF centre = at(RowOf(s), ColumnOf(s));
        p.setBrush(QColor(0xF5, 0xE6, 0xC4));
        // A radius of 27 - 3 = 24 leaves 6 pixels between neighbouring discs.
        p.drawEllipse(centre, Cell / 2 - 3, Cell / 2 - 3);
    }
}

} // namespace xq
