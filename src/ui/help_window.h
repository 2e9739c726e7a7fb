#pragma once
// The program's own help window: our HTML pages in a text browser, with their
// pictures and the links between their parts, so that help needs no web
// browser on the machine.
#include <QTextBrowser>
#include <QWidget>

class QToolButton;

namespace xq::ui {

// A text browser that draws the pages' SVG pictures itself.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // page: the help file to show; a missing file is said in the window.
    HelpWindow(const QString& page, bool big5, QWidget* owner);
    HelpBrowser& Browser() { return *View; }
    // Shows the window in front, at the page's top the first time.
    void Present();

  private:
    HelpBrowser* View;
    QToolButton *Back, *Forward, *Contents;
    bool Big5;
};

} // namespace xq::ui
