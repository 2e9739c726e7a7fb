/*
 * Builds the page that credits the program, with a title, an author line, two clickable links and
 * a pane of text that rolls upwards. AboutLines supplies the pane's text, which the scroller
 * converts for display once, when it is constructed. The scroll position lives in the scroller; an
 * outside caller moves it by calling Step repeatedly, and paintEvent draws the lines shifted up by
 * that amount. Measuring and painting share LineHeight, so the scroll range agrees with what is
 * drawn. Link clicks are handed to the callback given to the constructor.
 */
#include "about_view.h"

#include "art.h"
#include "bytes.h"
#include "flow/texts.h"
#include "gradient_label.h"
#include "records/book_notice.h"

#include <QLabel>
#include <QPainter>

namespace xq::ui {

namespace {

QString LinkHtml(const QUrl& url, const QString& shown) {
    // Both values go in through one arg call, which fills the two places in a single pass. With
    // two chained calls, an encoded slash "%2F" in the address would be taken for the second
    // place.
    return QStringLiteral("<a href=\"%1\" style=\"color:#1040a0;\">%2</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped());
}

} // namespace

const std::vector<AboutLine>& AboutLines() {
    // Built on the first call and kept until exit. A line holds a view of its text, not a copy, so
    // the texts must live as long.
    static const std::vector<AboutLine> lines = [] {
        std::vector<AboutLine> v(4, AboutLine{});
        v.push_back({texts::AboutGreeting, true, false});
        for (std::string_view thanks : texts::AboutThanks) v.push_back({thanks, false, true});
        v.push_back({BookDataNotice, false, true}); // the books' data licence asks for it
        v.insert(v.end(), 5, AboutLine{});
        return v;
    }();
    return lines;
}

QUrl HomePageUrl() {
    return QUrl(QStringLiteral(QARVEL_HOME_PAGE));
}

QUrl MailUrl() {
    return QUrl(QStringLiteral("mailto:" QARVEL_MAIL));
}

// The scrolling pane: lines laid out once, drawn shifted by the position.
class AboutScroller : public QWidget {
  public:
    AboutScroller(bool big5, QWidget* parent) : QWidget(parent) {
        // Smaller text on screens of more than 108 dots per inch.
        const bool large = logicalDpiY() > 108;
        TextFont = SongFont(large ? 8 : 9);
        GreetingFont = SongFont(large ? 10 : 12, true);
        for (const AboutLine& line : AboutLines())
            Lines.push_back({FixedText(line.Text, big5), line.Centred, line.Bullet});
    }

    int ContentHeight() const {
        int h = 0;
        for (const Line& l : Lines) h += LineHeight(l);
        return h;
    }
    // How far the text can move: 400 pixels of text in a pane 158 high give 242. Text that fits
    // gives 0, which keeps Step at the top.
    int Range() const { return std::max(0, ContentHeight() - height()); }
    int Position = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF, 0xFB, 0xEE));
        p.setRenderHint(QPainter::Antialiasing);
        int y = -Position;
        const int width = this->width() - 8;
        for (const Line& l : Lines) {
            const int h = LineHeight(l);
            // Lines wholly above or below the pane are skipped, but y still advances by their
            // height so that later lines land in the right place.
            if (y + h > 0 && y < height()) {
                p.setFont(l.Centred ? GreetingFont : TextFont);
                p.setPen(l.Centred ? QColor(0xA0, 0x10, 0x10) : QColor(0x20, 0x20, 0x60));
                int x = 6;
                if (l.Bullet) {
                    p.drawPixmap(x, y + 3, ChatBullet(2));
                    x += 18;
                }
                const QRect box(x, y, width - x, h);
                p.drawText(box,
                           (l.Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop |
                               Qt::TextWordWrap,
                           l.Text);
            }
            y += h;
        }
    }

  private:
    struct Line {
        QString Text;
        bool Centred;
        bool Bullet;
    };
    // The wrapping width must match paintEvent's box. In a pane 249 wide, a bulleted line wraps at
    // 249 - 8 - 24 = 217 and others at 235; changing one place alone would make lines overlap or
    // leave gaps.
    int LineHeight(const Line& l) const {
        const QFontMetrics fm(l.Centred ? GreetingFont : TextFont);
        if (l.Text.isEmpty()) return fm.height();
        const int x = l.Bullet ? 24 : 6;
        const QRect r =
            fm.boundingRect(QRect(0, 0, width() - 8 - x, 10000), Qt::TextWordWrap, l.Text);
        return r.height() + 4;
    }

    std::vector<Line> Lines;
    QFont TextFont;
    QFont GreetingFont;
};

AboutView::AboutView(bool big5, std::function<void(const QUrl&)> open, QWidget* parent)
    : QWidget(parent) {
    resize(265, 257);
    auto* title = new GradientLabel(FixedText(texts::Title, big5), SongFont(12, true), false, this);
    title->move(20, 6);
    auto* author = new QLabel(FixedText(texts::AuthorLine, big5), this);
    author->setFont(SongFont(9));
    author->setGeometry(20, 32, 230, 16);

    auto link = [&](std::string_view caption, const QUrl& url, const QString& shown, int y) {
        auto* label = new QLabel(FixedText(caption, big5), this);
        label->setFont(SongFont(9));
        label->setGeometry(8, y, 72, 16);
        auto* target = new QLabel(LinkHtml(url, shown), this);
        target->setFont(SansFont(8));
        target->setGeometry(80, y, 180, 16);
        target->setTextFormat(Qt::RichText);
        target->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        target->setCursor(Qt::PointingHandCursor);
        target->setToolTip(url.toString());
        // The inner function outlives the constructor, so it copies open and url; a reference to
        // either would dangle by the time of a click.
        connect(target, &QLabel::linkActivated, this, [open, url](const QString&) { open(url); });
    };
    link(texts::HomePageLabel, HomePageUrl(), HomePageUrl().toString(), 52);
    link(texts::MailLabel, MailUrl(), MailUrl().path(), 70);

    Text = new AboutScroller(big5, this);
    Text->setGeometry(8, 92, 249, 158);
}

void AboutView::Step() {
    // With a range of 242 the position runs 0 to 242 and then starts again at 0.
    Text->Position = Text->Position >= Text->Range() ? 0 : Text->Position + 1;
    Text->update();
}

int AboutView::ScrollPosition() const {
    return Text->Position;
}

int AboutView::ScrollRange() const {
    return Text->Range();
}

} // namespace xq::ui
