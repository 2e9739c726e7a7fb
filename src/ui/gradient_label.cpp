#include "gradient_label.h"

#include "art.h"

#include <QLinearGradient>
#include <QMoveEvent>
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

void GradientLabel::KeepInsideParent() {
    if (InsideParent || !parentWidget()) return;
    InsideParent = true;
    parentWidget()->installEventFilter(this);
    Fit();
}

namespace {

int Widest(const QFont& font, const QStringList& lines) {
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line) + 6);
    return widest;
}

} // namespace

void GradientLabel::Fit() {
    const QFont base = font();
    DrawFont = base;
    Lines = QStringList{Caption};
    const int room = InsideParent && parentWidget() ? parentWidget()->width() - x() - 2 : 0;
    const bool tooLong = room > 8 && Widest(base, Lines) > room;
    if (tooLong) {
        // First a smaller size on one line, down to three quarters; then two
        // lines, broken before the last "(" or space, down to three fifths;
        // what still does not fit is cut short.
        const auto cut = std::max(Caption.lastIndexOf(QChar(u'(')), Caption.lastIndexOf(QChar(u' ')));
        const QStringList twoLines{Caption.left(cut).trimmed(), Caption.mid(cut).trimmed()};
        bool fits = false;
        for (int percent = 95; percent >= 75 && !fits; percent -= 5) {
            DrawFont = ScaledFont(base, percent / 100.0);
            fits = Widest(DrawFont, Lines) <= room;
        }
        for (int percent = 80; percent >= 60 && !fits && cut > 0; percent -= 5) {
            DrawFont = ScaledFont(base, percent / 100.0);
            Lines = twoLines;
            fits = Widest(DrawFont, Lines) <= room;
        }
        if (!fits) {
            DrawFont = ScaledFont(base, 0.75);
            Lines = QStringList{QFontMetrics(DrawFont).elidedText(Caption, Qt::ElideRight, room - 6)};
        }
    }
    // Always as escaped rich text: a name from a peer is shown, never read as markup.
    setToolTip(tooLong ? "<p style='white-space:pre'>" + Caption.toHtmlEscaped() + "</p>"
                       : QString());
    const QFontMetrics fm(DrawFont);
    // One line keeps the full size's height, so that a row of labels keeps its line.
    const int height = std::max(QFontMetrics(base).height(), fm.height() * int(Lines.size()));
    resize(std::max(Widest(DrawFont, Lines), 8), height + 4);
}

void GradientLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base = !isEnabled() ? QColor(0x90, 0x90, 0x90)
                               : (Clickable && Hover ? QColor(0xD0, 0x10, 0x10) : Colour);
    const QFontMetrics full(font()), fm(DrawFont);
    QPainterPath path;
    const int shift = Pressed ? 1 : 0;
    if (Lines.size() == 1) {
        // On the full size's baseline, whatever size it is drawn at.
        path.addText(QPointF(3 + shift, 2 + full.ascent() + shift), DrawFont, Lines.front());
    } else {
        for (int i = 0; i < Lines.size(); ++i)
            path.addText(QPointF(3 + shift, 2 + fm.ascent() + i * fm.height() + shift), DrawFont,
                         Lines[i]);
    }
    // Light and shadow edges: raised normally, sunken while pressed.
    const QColor light(255, 255, 255, 200), dark(0, 0, 0, 120);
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

void GradientLabel::moveEvent(QMoveEvent* e) {
    if (InsideParent) Fit();
    QWidget::moveEvent(e);
}

bool GradientLabel::eventFilter(QObject* watched, QEvent* e) {
    if (InsideParent && watched == parentWidget() && e->type() == QEvent::Resize) Fit();
    return QWidget::eventFilter(watched, e);
}

} // namespace xq::ui
