/*
 * Wraps the application's current style and enlarges a few measurements by the zoom factor.
 * pixelMetric scales the scroll bar's thickness and least slider length, while subControlRect
 * moves the border between a combo box's text and its arrow. Everything else passes through with
 * the base style's numbers.
 */
#include "zoom_style.h"

#include <QApplication>
#include <QStyleOptionComplex>

#include <cmath>

namespace xq::ui {

namespace {

int Times(int v, double zoom) {
    return static_cast<int>(std::lround(v * zoom));
}

} // namespace

// The application's style underneath, whichever it is.
ZoomStyle::ZoomStyle() : QProxyStyle(QApplication::style()->name()) {}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
        return Times(base, Zoom);
    default:
        return base;
    }
}

QRect ZoomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl part, const QWidget* widget) const {
    const QRect base = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_ComboBox || Zoom == 1 || !option) return base;
    // The arrow's button widens on the right; the text field gives up what it takes.
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    // The arrow may take at most a third of the box: a 20-pixel arrow at zoom 2 in a box 90 wide
    // gets min(40, 30) = 30, so the border moves left by 10.
    const int grown = std::min(Times(arrow.width(), Zoom), option->rect.width() / 3);
    const int extra = grown - arrow.width();
    if (part == SC_ComboBoxArrow) return base.adjusted(-extra, 0, 0, 0);
    if (part == SC_ComboBoxEditField) return base.adjusted(0, 0, -extra, 0);
    return base;
}

} // namespace xq::ui
