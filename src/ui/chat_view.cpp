#include "chat_view.h"

#include "art.h"
#include "bytes.h"

#include <QPainter>
#include <QScrollBar>

namespace xq::ui {

namespace {

struct Style {
    QFont Font;
    QColor Colour;
};

// On screens of more than 108 dots per inch styles 0, 2, 3, 6 and 7 are drawn smaller.
Style StyleOf(int number, bool largeFonts) {
    if (largeFonts && (number == 0 || number == 2 || number == 3 || number == 6 || number == 7)) {
        Style s = StyleOf(number, false);
        s.Font.setPointSize(std::min(8, s.Font.pointSize()));
        return s;
    }
    switch (number) {
    case 0: {
        QFont f = SongFont(9, true);
        f.setItalic(true);
        return {f, Qt::black};
    }
    case 1:
        return {SongFont(11, true), Qt::red};
    case 3: {
        QFont f = SansFont(7, true);
        f.setUnderline(true);
        return {f, QColor(0, 0x80, 0)};
    }
    case 4: {
        QFont f = SansFont(7, true);
        f.setItalic(true);
        f.setUnderline(true);
        return {f, QColor(0, 0x80, 0)};
    }
    case 5: {
        QFont f = SansFont(7);
        f.setUnderline(true);
        return {f, QColor(0, 0x80, 0)};
    }
    case 6:
        return {SansFont(7, true), QColor(0x80, 0, 0)};
    case 7:
        return {SansFont(8, true), QColor(0, 0x80, 0x80)};
    default:
        return {SongFont(8, true), QColor(0, 0, 0x80)};
    }
}

} // namespace

class ChatCanvas : public QWidget {
  public:
    ChatCanvas(const ChatPane& pane, bool big5, QWidget* parent)
        : QWidget(parent), Pane(pane), Big5(big5), LargeFonts(logicalDpiY() > 108) {}

    // Lays the items out into lines; returns the height needed. The places of
    // the choice buttons go to buttons when given.
    int Layout(bool paint, QPainter* p = nullptr, std::vector<QRect>* buttons = nullptr) {
        int y = 2;
        int x = 5;
        int lineHeight = 0;
        auto newLine = [&] {
            y += std::max(lineHeight, 14);
            x = 5;
            lineHeight = 0;
        };
        bool first = true;
        for (const ChatItem& item : Pane.Items()) {
            if (item.NewLine && !first) newLine();
            first = false;
            if (item.What == ChatItem::Type::Button) {
                // Buttons stand side by side while the line has room for them.
                if (x > 5 && x + ChoiceButtonWidth > ChatPaneWidth - 22) newLine();
                if (buttons) buttons->emplace_back(x, y + 1, ChoiceButtonWidth, ChoiceButtonHeight);
                x += ChoiceButtonWidth + 2;
                lineHeight = std::max(lineHeight, ChoiceButtonHeight + 3);
                continue;
            }
            if (item.What == ChatItem::Type::Picture) {
                if (paint) p->drawPixmap(x, y + 1, ChatBullet(item.Picture));
                x += 16;
                lineHeight = std::max(lineHeight, 16);
                continue;
            }
            const Style style = StyleOf(item.Style, LargeFonts);
            const QFontMetrics fm(style.Font);
            const QString text = Unicode(item.Bytes, Big5);
            if (paint) {
                p->setFont(style.Font);
                p->setPen(style.Colour);
                p->drawText(x, y + fm.ascent() + 1, text);
            }
            x += fm.horizontalAdvance(text);
            lineHeight = std::max(lineHeight, item.Style == 0 ? 8 : fm.height() + 2);
        }
        return y + lineHeight + 4;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::TextAntialiasing);
        Layout(true, &p);
    }

  private:
    const ChatPane& Pane;
    bool Big5;
    bool LargeFonts;
};

ChatView::ChatView(const ChatPane& pane, bool big5, QWidget* parent,
                   std::function<void(int)> choose)
    : QScrollArea(parent), Choose(std::move(choose)), Big5(big5), Pane(pane) {
    Canvas = new ChatCanvas(pane, big5, this);
    setWidget(Canvas);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setStyleSheet("QScrollArea { background: white; }");
}

void ChatView::Sync() {
    if (Pane.Revision() == ShownRevision) return;
    const bool grew = ShownRevision < 0 || Pane.Items().size() >= ShownItems;
    ShownRevision = Pane.Revision();
    ShownItems = Pane.Items().size();
    const int height = std::max(Canvas->Layout(false), viewport()->height());
    // The pane's width is fixed by the window's design; the scroll bar takes its share.
    Canvas->resize(ChatPaneWidth - verticalScrollBar()->sizeHint().width() - 2, height);
    Canvas->update();
    PlaceButtons();
    if (grew) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ChatView::PlaceButtons() {
    // A click may be what changed the pane: its button goes once the click is over.
    for (auto& button : Buttons)
        if (button) button->deleteLater();
    Buttons.clear();
    std::vector<QRect> places;
    Canvas->Layout(false, nullptr, &places);
    std::size_t next = 0;
    for (const ChatItem& item : Pane.Items()) {
        if (item.What != ChatItem::Type::Button || next >= places.size()) continue;
        auto* button = new QPushButton(Unicode(item.Bytes, Big5), Canvas);
        button->setObjectName("btn" + QString::number(item.Choice));
        button->setFont(SongFont(10));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(places[next++]);
        const int choice = item.Choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            if (Choose) Choose(choice);
        });
        button->show();
        Buttons.emplace_back(button);
    }
}

} // namespace xq::ui
