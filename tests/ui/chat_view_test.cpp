// The chat view over a pane that keeps only its last lines: laid out piece by
// piece as lines come and go, it looks exactly like a view laid out at once.
#include "chat_view.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <QtTest>
#include <algorithm>

namespace {

class Measure : public xq::TextMeasure {
  public:
    int Width(std::string_view bytes) const override { return 6 * static_cast<int>(bytes.size()); }
};

} // namespace

class ChatViewTest : public QObject {
    Q_OBJECT
  private slots:
    void APaneThatDropsLinesIsShownAsIfLaidOutAtOnce() {
        xq::ChatPane pane;
        Measure measure;
        xq::ui::ChatView growing(pane, false, nullptr);
        growing.resize(xq::ChatPaneWidth, 253);
        growing.show();
        int tallest = 0;
        for (int i = 0; i < 12000; ++i) {
            pane.Add("line " + std::to_string(i) + (i % 7 ? "" : " with some more words to wrap"),
                     i % 3 ? xq::ChatKind::Own : xq::ChatKind::Hint, "me>:", measure);
            growing.Sync();
            tallest = std::max(tallest, growing.widget()->height());
        }
        QVERIFY(pane.Dropped() > 0);
        // The canvas holds only what the pane keeps.
        QVERIFY2(tallest < 30 * static_cast<int>(xq::ChatPane::KeepItems + xq::ChatPane::TrimStep),
                 "bounded height");
        xq::ui::ChatView fresh(pane, false, nullptr);
        fresh.resize(xq::ChatPaneWidth, 253);
        fresh.show();
        fresh.Sync();
        QCOMPARE(growing.widget()->size(), fresh.widget()->size());
        // The newest lines at the bottom, drawn the same.
        QCOMPARE(growing.verticalScrollBar()->value(), fresh.verticalScrollBar()->value());
        const QImage a = growing.widget()->grab().toImage();
        const QImage b = fresh.widget()->grab().toImage();
        QCOMPARE(a, b);
    }
};

QTEST_MAIN(ChatViewTest)
#include "chat_view_test.moc"
