#pragma once
// The "关于" page: the title, the author line, the home-page and mail links
// and a text that scrolls by itself, its bulleted lines drawn with pictures.
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

namespace xq::ui {

class AboutScroller;

// One line of the scrolling text; texts are UTF-8 and shown through ShowText.
struct AboutLine {
    std::string_view Text;
    bool Centred = false;
    bool Bullet = false;
};

// The text filled in at start-up: four blank lines, the greeting, the thanks,
// five blank lines.
const std::vector<AboutLine>& AboutLines();

// The link targets: our home page and our address.
QUrl HomePageUrl();
QUrl MailUrl();

class AboutView : public QWidget {
    Q_OBJECT
  public:
    // open is asked to open a link (the desktop's browser or mail program).
    AboutView(bool big5, std::function<void(const QUrl&)> open, QWidget* parent);
    // One scrolling step down, from the bottom back to the top.
    void Step();
    int ScrollPosition() const;
    int ScrollRange() const;

  private:
    AboutScroller* Text;
};

} // namespace xq::ui
