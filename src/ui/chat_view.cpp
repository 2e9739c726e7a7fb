#include "chat_view.h"

#include "art.h"
#include "bytes.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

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
        : QWidget(parent), Pane(pane), Big5(big5) {
        const bool largeFonts = logicalDpiY() > 108;
        for (int i = 0; i < StyleCount; ++i) {
            Styles[i] = StyleOf(i, largeFonts);
            Metrics.emplace_back(Styles[i].Font);
        }
    }

    // Brings the layout up to the pane: everything anew after a clear, a
    // shift when old lines were dropped, and only the new items otherwise.
    // Returns the height needed.
    int Update() {
        if (Pane.Clears() != LaidClears) Restart();
        const std::size_t dropped = Pane.Dropped() - LaidDropped;
        if (dropped > 0) {
            if (dropped >= Placed.size()) {
                Restart();
            } else {
                // The first item kept begins a line; it goes to the top.
                const int shift = Placed[dropped].Y - Top;
                Placed.erase(Placed.begin(), Placed.begin() + static_cast<std::ptrdiff_t>(dropped));
                for (Place& p : Placed) p.Y -= shift;
                At.Y -= shift;
                At.First = Placed.empty();
            }
            LaidDropped = Pane.Dropped();
        }
        const auto& items = Pane.Items();
        for (std::size_t i = Placed.size(); i < items.size(); ++i) Lay(items[i]);
        return At.Y + At.LineHeight + 4;
    }

    void SetScale(double scale) {
        Zoom = scale;
        update();
    }
    double Scale() const { return Zoom; }

    // Whether a button was laid out since the last call.
    bool TakeNewButton() { return std::exchange(NewButton, false); }

    // The places of the choice buttons, in the pane's order.
    std::vector<QRect> ButtonPlaces() const {
        std::vector<QRect> out;
        const auto& items = Pane.Items();
        for (std::size_t i = 0; i < Placed.size() && i < items.size(); ++i)
            if (items[i].What == ChatItem::Type::Button)
                out.emplace_back(Scaled(Placed[i].X), Scaled(Placed[i].Y + 1),
                                 Scaled(ChoiceButtonWidth), Scaled(ChoiceButtonHeight));
        return out;
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), Qt::white);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Laid out at the design's size, drawn at the window's.
        p.scale(Zoom, Zoom);
        const QRect area(static_cast<int>(e->rect().x() / Zoom),
                         static_cast<int>(e->rect().y() / Zoom),
                         static_cast<int>(std::ceil(e->rect().width() / Zoom)) + 1,
                         static_cast<int>(std::ceil(e->rect().height() / Zoom)) + 1);
        const auto& items = Pane.Items();
        // Only the lines in the area: a line is at most a button high.
        const int from = area.top() - ChoiceButtonHeight - 8;
        auto it = std::lower_bound(Placed.begin(), Placed.end(), from,
                                   [](const Place& place, int y) { return place.Y < y; });
        for (; it != Placed.end() && it->Y <= area.bottom(); ++it) {
            const auto i = static_cast<std::size_t>(it - Placed.begin());
            if (i >= items.size()) break;
            const ChatItem& item = items[i];
            if (item.What == ChatItem::Type::Picture) {
                p.drawPixmap(QRectF(it->X, it->Y + 1, 14, 14),
                             ChatBullet(static_cast<int>(item.Picture), Zoom * devicePixelRatioF()),
                             QRectF());
            } else if (item.What == ChatItem::Type::Text) {
                const int n = static_cast<int>(item.Style);
                p.setFont(Styles[n].Font);
                p.setPen(Styles[n].Colour);
                p.drawText(it->X, it->Y + Metrics[n].ascent() + 1, Unicode(item.Bytes, Big5));
            }
        }
    }

  private:
    static constexpr int StyleCount = ChatStyleCount;
    static constexpr int Top = 2;
    struct Place {
        int X = 0;
        int Y = 0; // the top of the item's line
    };
    struct Cursor {
        int X = 5;
        int Y = Top;
        int LineHeight = 0;
        bool First = true;
    };

    void Restart() {
        Placed.clear();
        At = {};
        LaidClears = Pane.Clears();
        LaidDropped = Pane.Dropped();
    }

    void Lay(const ChatItem& item) {
        auto newLine = [&] {
            At.Y += std::max(At.LineHeight, 14);
            At.X = 5;
            At.LineHeight = 0;
        };
        if (item.NewLine && !At.First) newLine();
        At.First = false;
        if (item.What == ChatItem::Type::Button) {
            NewButton = true;
            // Buttons stand side by side while the line has room for them.
            if (At.X > 5 && At.X + ChoiceButtonWidth > ChatPaneWidth - 22) newLine();
            Placed.push_back({At.X, At.Y});
            At.X += ChoiceButtonWidth + 2;
            At.LineHeight = std::max(At.LineHeight, ChoiceButtonHeight + 3);
            return;
        }
        Placed.push_back({At.X, At.Y});
        if (item.What == ChatItem::Type::Picture) {
            At.X += 16;
            At.LineHeight = std::max(At.LineHeight, 16);
            return;
        }
        const int n = static_cast<int>(item.Style);
        const QFontMetrics& fm = Metrics[n];
        At.X += fm.horizontalAdvance(Unicode(item.Bytes, Big5));
        At.LineHeight =
            std::max(At.LineHeight, item.Style == ChatStyle::Spacer ? 8 : fm.height() + 2);
    }

    int Scaled(int v) const { return static_cast<int>(std::lround(v * Zoom)); }

    const ChatPane& Pane;
    bool Big5;
    double Zoom = 1;
    Style Styles[StyleCount];
    std::vector<QFontMetrics> Metrics;
    std::vector<Place> Placed; // one for each item laid out, in the pane's order
    Cursor At;                 // where the next item goes
    int LaidClears = -1;
    std::size_t LaidDropped = 0;
    bool NewButton = false;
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
    // A refill shorter than before keeps its top in view; anything else scrolls down.
    const bool grew =
        ShownRevision < 0 || Pane.Clears() == ShownClears || Pane.Items().size() >= ShownItems;
    const bool hadButtons = !Buttons.empty();
    ShownRevision = Pane.Revision();
    ShownClears = Pane.Clears();
    ShownItems = Pane.Items().size();
    const int height =
        std::max(static_cast<int>(std::ceil(Canvas->Update() * Zoom)), viewport()->height());
    // The pane's width is fixed by the window's design; the scroll bar takes its share.
    Canvas->resize(static_cast<int>(std::lround(ChatPaneWidth * Zoom)) -
                       verticalScrollBar()->sizeHint().width() - 2,
                   height);
    Canvas->update();
    if (Canvas->TakeNewButton() || hadButtons) PlaceButtons();
    if (grew) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ChatView::SetScale(double scale) {
    if (scale == Zoom) return;
    Zoom = scale;
    Canvas->SetScale(scale);
    // Everything again at the new size, buttons included.
    ShownRevision = -1;
    Sync();
}

void ChatView::PlaceButtons() {
    // A click may be what changed the pane: its button goes once the click is over.
    for (auto& button : Buttons)
        if (button) button->deleteLater();
    Buttons.clear();
    const std::vector<QRect> places = Canvas->ButtonPlaces();
    std::size_t next = 0;
    for (const ChatItem& item : Pane.Items()) {
        if (item.What != ChatItem::Type::Button || next >= places.size()) continue;
        auto* button = new QPushButton(Unicode(item.Bytes, Big5), Canvas);
        button->setObjectName("btn" + QString::number(item.Choice));
        button->setFont(ScaledFont(SongFont(10), Zoom));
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
