/*
 * Puts up a fixed-size strip that waits for something to end and reports once how it ended. Show
 * stores the callback and displays the strip; Close and the Escape key both go through Finish,
 * which hides it and passes on whether the user ended it. On Escape the AfterClose hook follows
 * once the callback has run. The window has no frame, so paintEvent draws the border and the
 * lettering itself.
 */
#include "waiting_form.h"

#include "art.h"
#include "bytes.h"
#include "flow/texts.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace xq::ui {

// Owner is not the Qt parent: the strip is a window of its own and uses Owner just for its
// position.
TWaitingForm::TWaitingForm(QWidget* owner, bool big5)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), Owner(owner), Big5(big5) {
    setFixedSize(322, 35);
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
}

void TWaitingForm::Show(std::function<void(bool)> closed) {
    Closed = std::move(closed);
    // The texts are converted anew at every showing.
    setWindowTitle(FixedText(texts::WaitingTitle, Big5));
    Text = FixedText(texts::WaitingText, Big5);
    if (Owner) move(Owner->pos() + QPoint(90, 263));
    show();
    raise();
    activateWindow();
    setFocus();
}

void TWaitingForm::Finish(bool byUser) {
    if (!isVisible() && !Closed) return;
    hide();
    // The callback is taken out before it runs, so one that calls Show again can store its
    // successor, and a nested Close does not run it twice.
    auto closed = std::move(Closed);
    Closed = nullptr;
    if (closed) closed(byUser);
}

void TWaitingForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return;
    Finish(true);
    if (AfterClose) AfterClose();
}

void TWaitingForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel: light face with a lowered inner bevel of one pixel.
    p.fillRect(rect(), QColor(0xEC, 0xE9, 0xD8));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    // The label: olive gradient with raised maroon lettering.
    const QRect inside = rect().adjusted(2, 2, -2, -2);
    QLinearGradient bg(inside.topLeft(), inside.bottomLeft());
    bg.setColorAt(0, QColor(0xC8, 0xC8, 0x50));
    bg.setColorAt(1, QColor(0x80, 0x80, 0x00));
    p.fillRect(inside, bg);
    QFont font = SansFont(12, true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0xF0, 0xC0));
    p.drawText(inside.translated(-1, -1), Qt::AlignCenter, Text);
    p.setPen(QColor(0x30, 0x10, 0x00));
    p.drawText(inside.translated(1, 1), Qt::AlignCenter, Text);
    p.setPen(QColor(0x80, 0x00, 0x00));
    p.drawText(inside, Qt::AlignCenter, Text);
}

} // namespace xq::ui
