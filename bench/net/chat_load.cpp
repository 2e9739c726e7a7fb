// Load run: a host, a challenger and nine watchers on loopback, each saying
// LINES chat lines as fast as it can, a thousand at a time. Every line must
// arrive on every other machine, in its speaker's order (the panes keep only
// their last lines, so the lines go in rounds of fifty, each checked once it has
// arrived everywhere). The run prints, for each
// thousand, the time taken and the process's memory, with the host's pane
// laid out in a chat view after every event as the window does.
//
//   bench_net_chat [LINES]      (default 1000)
#include "chat_view.h"
#include "fakes.h"
#include "qt_transport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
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

// The numbers of each speaker's lines from `from` on, as the pane shows them.
std::vector<std::vector<int>> LinesFrom(const xq::ChatPane& pane, int machines, int from) {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(machines));
    for (const xq::ChatItem& item : pane.Items()) {
        if (item.Style != xq::ChatStyle::Body || item.Bytes.size() < 2 || item.Bytes[0] != 'S')
            continue;
        const auto dash = item.Bytes.find('-');
        if (dash == std::string::npos) continue;
        const int speaker = std::atoi(item.Bytes.substr(1, dash - 1).c_str());
        const int number = std::atoi(item.Bytes.substr(dash + 1).c_str());
        if (speaker >= 0 && speaker < machines && number >= from)
            out[static_cast<std::size_t>(speaker)].push_back(number);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    constexpr int Machines = 11;
    constexpr int Chunk = 1000;

    std::vector<std::unique_ptr<Machine>> m;
    m.push_back(std::make_unique<Machine>(0));
    m[0]->F.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, xq::NetChoice::Server, "H"};
    m[0]->F.Form->NewLabelClick();
    const int port = m[0]->Net.ListeningPort();
    // The host's pane is shown and laid out after every event, as in the window.
    xq::ui::ChatView view(m[0]->F.Form->Chat(), false, nullptr);
    view.resize(xq::ChatPaneWidth, 253);
    view.show();
    m[0]->Net.SetAfterEvent([&] { view.Sync(); });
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
    std::printf("machines %d (host, challenger, %d watchers), lines each %d; the host's pane "
                "in a chat view\n",
                Machines, Machines - 2, lines);
    std::printf("memory before: RSS %ld KiB\n", before.first);
    std::printf("%10s %12s %12s %14s\n", "lines each", "s per 1000", "RSS KiB", "host pane items");

    // The machines say their lines in rounds of Burst each, as fast as they can;
    // a round ends when every pane shows it whole, so that the panes, which keep
    // only their last lines, still hold it to be checked.
    constexpr int Burst = 50;
    QElapsedTimer total;
    total.start();
    bool complete = true;
    int wrong = 0;
    QElapsedTimer clock;
    clock.start();
    for (int done = 0; done < lines && complete;) {
        const int from = done;
        const int n = std::min(Burst, lines - done);
        for (int k = done; k < done + n; ++k)
            for (int i = 0; i < Machines; ++i)
                m[i]->F.Form->TalkComboKeyDown("S" + std::to_string(i) + "-" + std::to_string(k));
        done += n;
        complete = RunUntil(
            [&] {
                for (int i = 0; i < Machines; ++i)
                    for (const auto& numbers : LinesFrom(m[i]->F.Form->Chat(), Machines, from))
                        if (numbers.empty() || numbers.back() != done - 1) return false;
                return true;
            },
            120);
        // In order and none lost: from, from + 1, ..., done - 1 from every speaker.
        for (int i = 0; i < Machines; ++i)
            for (const auto& numbers : LinesFrom(m[i]->F.Form->Chat(), Machines, from)) {
                bool whole = static_cast<int>(numbers.size()) == n;
                for (std::size_t j = 0; whole && j < numbers.size(); ++j)
                    whole = numbers[j] == from + static_cast<int>(j);
                wrong += !whole;
            }
        if (done % Chunk == 0 || done == lines) {
            const double seconds = static_cast<double>(clock.restart()) / 1000.0;
            const int inChunk = done % Chunk == 0 ? Chunk : done % Chunk;
            std::printf("%10d %12.2f %12ld %14zu\n", done, seconds * Chunk / inChunk,
                        Memory().first, m[0]->F.Form->Chat().Items().size());
            std::fflush(stdout);
        }
    }
    const double seconds = static_cast<double>(total.elapsed()) / 1000.0;
    const auto after = Memory();
    const long shown = static_cast<long>(Machines) * Machines * lines;
    std::printf("lines shown in all panes: %ld, %s, out of order or missing: %d\n", shown,
                complete ? "all arrived" : "NOT all arrived", wrong);
    std::printf("time %.2f s, %.0f lines shown per second\n", seconds,
                static_cast<double>(shown) / seconds);
    std::printf("memory of the process: RSS %ld KiB before, %ld KiB after, peak %ld KiB\n",
                before.first, after.first, after.second);
    std::printf("host still serving %zu connections\n", m[0]->Net.Connections().size());
    return complete && wrong == 0 ? 0 : 1;
}
