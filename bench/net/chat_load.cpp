// Load run: a host, a challenger and nine watchers on loopback, each saying
// LINES chat lines as fast as it can. Every line must arrive on every other
// machine, in its speaker's order; the run prints the time taken and the
// process's memory before and after.
//
//   bench_net_chat [LINES]      (default 1000)
#include "fakes.h"
#include "qt_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Machine {
    xq::ui::QtTransport Net{false, QHostAddress::LocalHost};
    xq::testing::FormFixture F;
    explicit Machine(int port) : F({}, &Net, port) {}
};

// Resident and peak memory of this process, in KiB.
std::pair<long, long> Memory() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long rss = 0, peak = 0;
    while (status >> key) {
        if (key == "VmRSS:")
            status >> rss;
        else if (key == "VmHWM:")
            status >> peak;
    }
    return {rss, peak};
}

bool RunUntil(const std::function<bool()>& done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    constexpr int Machines = 11;

    std::vector<std::unique_ptr<Machine>> m;
    m.push_back(std::make_unique<Machine>(0));
    m[0]->F.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, xq::NetChoice::Server, "H"};
    m[0]->F.Form->NewLabelClick();
    const int port = m[0]->Net.ListeningPort();
    for (int i = 1; i < Machines; ++i) {
        m.push_back(std::make_unique<Machine>(port));
        auto& f = m.back()->F;
        f.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network,
                                       i == 1 ? xq::NetChoice::Client : xq::NetChoice::Watcher,
                                       "M" + std::to_string(i)};
        f.Dialog.Inputs.push_back(std::string("127.0.0.1"));
        f.Form->NewLabelClick();
        if (!RunUntil([&] { return f.Form->State().PeerConnected; }, 10)) {
            std::fprintf(stderr, "machine %d was not admitted\n", i);
            return 1;
        }
    }
    const auto before = Memory();

    QElapsedTimer clock;
    clock.start();
    // Everybody at once: each machine says its lines in turn, one per round.
    for (int n = 0; n < lines; ++n)
        for (int i = 0; i < Machines; ++i)
            m[i]->F.Form->TalkComboKeyDown("S" + std::to_string(i) + "-" + std::to_string(n));

    // Each pane should end up with every line of every machine, its own included.
    auto countLines = [&](int machine) {
        int n = 0;
        for (const xq::ChatItem& item : m[machine]->F.Form->Chat().Items())
            n += item.Style == 2 && item.Bytes.size() > 1 && item.Bytes[0] == 'S';
        return n;
    };
    const bool complete = RunUntil(
        [&] {
            for (int i = 0; i < Machines; ++i)
                if (countLines(i) < Machines * lines) return false;
            return true;
        },
        120);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    const auto after = Memory();

    // In order and none lost: per machine and speaker, 0, 1, 2, ...
    int wrong = 0;
    for (int i = 0; i < Machines; ++i) {
        std::vector<int> next(Machines, 0);
        for (const xq::ChatItem& item : m[i]->F.Form->Chat().Items()) {
            if (item.Style != 2 || item.Bytes.size() < 2 || item.Bytes[0] != 'S') continue;
            const auto dash = item.Bytes.find('-');
            const int speaker = std::atoi(item.Bytes.substr(1, dash - 1).c_str());
            const int number = std::atoi(item.Bytes.substr(dash + 1).c_str());
            if (speaker < 0 || speaker >= Machines || number != next[speaker])
                ++wrong;
            else
                ++next[speaker];
        }
        for (int s = 0; s < Machines; ++s) wrong += next[s] != lines;
    }
    const long total = static_cast<long>(Machines) * Machines * lines;
    std::printf("machines %d (host, challenger, %d watchers), lines each %d\n", Machines,
                Machines - 2, lines);
    std::printf("lines shown in all panes: %ld expected, %s, out of order or missing: %d\n", total,
                complete ? "all arrived" : "NOT all arrived", wrong);
    std::printf("time %.2f s, %.0f lines shown per second\n", seconds,
                static_cast<double>(total) / seconds);
    std::printf("memory of the process: RSS %ld KiB before, %ld KiB after, peak %ld KiB\n",
                before.first, after.first, after.second);
    std::printf("host still serving %zu connections, host pane items %zu\n",
                m[0]->Net.Connections().size(), m[0]->F.Form->Chat().Items().size());
    return complete && wrong == 0 ? 0 : 1;
}
