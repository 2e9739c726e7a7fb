// Start-up of the main window at its design size: constructing it, showing it
// and painting it whole once, as a user's first look at it. Prints the first
// start (fonts and pictures made) and the median of the following ones.
#include "main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Ready at once and never moves: the bench measures the window, not a search.
class IdleEngine : public xq::Thinker {
  public:
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const xq::Game&, bool, xq::ThinkTicks&,
               std::function<void(xq::ComputerMove)> done) override {
        done({});
    }
    void Stop() override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    std::vector<double> ms;
    IdleEngine engine;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        {
            xq::ui::MainWindow window(xq::Settings{}, xq::Environment{"box", "", false, {}},
                                      engine);
            window.show();
            QApplication::processEvents();
            const QPixmap whole = window.grab(); // every widget painted once
            if (whole.width() != 807) std::fprintf(stderr, "unexpected width %d\n", whole.width());
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            window.Form().FormClose();
        }
        QApplication::processEvents();
    }
    const double first = ms.front();
    std::vector<double> rest(ms.begin() + 1, ms.end());
    std::sort(rest.begin(), rest.end());
    std::printf("window start-up at 807x674: first %.1f ms, median of %zu further %.1f ms\n", first,
                rest.size(), rest[rest.size() / 2]);
    return 0;
}
