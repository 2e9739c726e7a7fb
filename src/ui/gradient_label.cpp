/*
 * Draws a caption as a filled glyph outline with light and dark edges, and turns a left press and
 * a release inside the widget into Clicked. The mouse handlers record Hover and Pressed and ask
 * for a repaint; paintEvent derives colours and offsets from them. The widget sizes itself to its
 * caption and font.
 */
#include "gradient_label.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace xq::ui {

GradientLabel::GradientLabel(QString text, QFont font, bool clickable, QWidget* parent)
    : QWidget(parent), Caption(std::move(text)), Colour(0x20, 0x30, 0x80), Clickable(clickable) {
    setFont(font);
    if (clickable) setCursor(Qt::PointingHandCursor);
    Fit();
}

void GradientLabel::SetText(const QString& text) {
    if (text == Caption) return;
    Caption = text;
    Fit();
    update();
}

void GradientLabel::SetColour(QColor colour) {
    if (colour == Colour) return;
    Colour = colour;
    update();
}

// The extra 6 by 4 pixels are the margins paintEvent starts from (3 at the left, 2 at the top),
// leaving room for the edges and the pressed shift. An empty caption would give 6, so the width is
// held at 8.
void GradientLabel::Fit() {
    const QFontMetrics fm(font());
    resize(std::max(fm.horizontalAdvance(Caption) + 6, 8), fm.height() + 4);
}

void GradientLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base = !isEnabled() ? QColor(0x90, 0x90, 0x90)
                               : (Clickable && Hover ? QColor(0xD0, 0x10, 0x10) : Colour);
    const QFontMetrics fm(font());
    QPainterPath path;
    // addText wants the baseline, hence the ascent: with an ascent of 12, y is 14, or 15 while
    // pressed.
    const QPointF origin(3 + (Pressed ? 1 : 0), 2 + fm.ascent() + (Pressed ? 1 : 0));
    path.addText(origin, font(), Caption);
    // Light and shadow edges: raised normally, sunken while pressed.
    const QColor light(255, 255, 255, 200), dark(0, 0, 0, 120);
    // The edges go first; the gradient body then covers all but their one-pixel rims.
    p.fillPath(path.translated(-1, -1), Pressed ? dark : light);
    p.fillPath(path.translated(1, 1), Pressed ? light : dark);
    QLinearGradient grad(0, 0, 0, height());
    grad.setColorAt(0, base.lighter(160));
    grad.setColorAt(0.55, base);
    grad.setColorAt(1, base.darker(140));
    p.fillPath(path, grad);
}

void GradientLabel::enterEvent(QEnterEvent*) {
    Hover = true;
    update();
}

void GradientLabel::leaveEvent(QEvent*) {
    Hover = false;
    update();
}

void GradientLabel::mousePressEvent(QMouseEvent* e) {
    if (!Clickable || e->button() != Qt::LeftButton) return;
    Pressed = true;
    update();
}

void GradientLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (!Clickable || !Pressed) return;
    Pressed = false;
    update();
    // A release outside the label emits nothing, so a press can be dropped by dragging off.
    if (rect().contains(e->position().toPoint()) && isEnabled()) emit Clicked();
}

void GradientLabel::changeEvent(QEvent* e) {
    // A larger window gives a larger font: the label fits it.
    if (e->type() == QEvent::FontChange) Fit();
    if (e->type() == QEvent::EnabledChange) {
        // A disabled widget gets no mouse release, so the label would otherwise stay sunken.
        Pressed = false;
        update();
    }
    QWidget::changeEvent(e);
}

} // namespace xq::ui
