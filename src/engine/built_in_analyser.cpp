/*
 * Runs a principal-variation search on a worker thread and turns its reports into analysis
 * updates. Analyse takes a new generation number, builds a frame from the game and gives the
 * worker a job; the report of an iteration passes through AnalysisOfReport and is posted to the UI
 * thread. There the generation is compared again, so updates of a replaced or stopped analysis are
 * dropped. Jobs share one search object, so each sets its limits and callbacks anew.
 */
#include "engine/built_in_analyser.h"

#include <algorithm>

namespace xq {

AnalysisUpdate AnalysisOfReport(const PvsReport& report, const ComputerFrame& frame,
                                i16 sideToMove) {
    AnalysisUpdate update;
    const int sign = sideToMove == Red ? 1 : -1;
    int rank = 0;
    for (const PvsLine& l : report.Lines) {
        AnalysisLine& line = update.Lines.emplace_back();
        line.Rank = ++rank;
        line.Depth = report.Depth;
        // The sign turns the searching side's view into Red's: with Black to move, a score of 150
        // becomes -150.
        line.MateIn = sign * MateMoves(l.Score);
        line.ScoreRed = line.MateIn != 0 ? 0 : sign * l.Score;
        line.Line.reserve(l.Moves.size());
        for (const BoardMove& m : l.Moves)
            line.Line.push_back(MoveBetween(frame.ToShown(m.From), frame.ToShown(m.To)));
    }
    update.Nodes = report.Nodes;
    update.ElapsedMs = report.ElapsedMs;
    // At least 1 ms is assumed, so an instant report cannot divide by zero; 50,000 nodes in 20 ms
    // give 2,500,000 a second. The cap below keeps the result within an int.
    const std::uint64_t perSecond = report.Nodes * 1000 / std::max(1, report.ElapsedMs);
    update.NodesPerSecond = static_cast<int>(std::min<std::uint64_t>(perSecond, 2'000'000'000));
    return update;
}

BuiltInAnalyser::BuiltInAnalyser(Poster post, int threads, int hashMegabytes)
    : Post(std::move(post)), Search(std::make_shared<std::unique_ptr<PvsSearch>>()),
      Threads(threads), TableBits(TableBitsForMegabytes(hashMegabytes)),
      Self(std::make_shared<BuiltInAnalyser*>(this)) {}

BuiltInAnalyser::~BuiltInAnalyser() {
    *Self = nullptr;
    // Self is cleared first, so an update still queued finds no analyser and returns.
    Worker.Stop();
}

void BuiltInAnalyser::Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                              std::function<void(const AnalysisUpdate&)> onUpdate) {
    const int generation = ++Generation;
    // Updates run on the UI thread, and only while no Analyse or Stop came after them.
    auto deliver = [post = Post, self = std::weak_ptr<BuiltInAnalyser*>(Self), generation,
                    onUpdate = std::move(onUpdate)](AnalysisUpdate update) {
        post([self, generation, onUpdate, update = std::move(update)] {
            const auto alive = self.lock();
            if (!alive || !*alive || (*alive)->Generation != generation) return;
            if (onUpdate) onUpdate(update);
        });
    };
    auto frame = std::make_shared<ComputerFrame>(MakeComputerFrame(game, sideToMove));
    Worker.Run([search = Search, threads = Threads, bits = TableBits, frame, sideToMove,
                lines = std::clamp(lines, 1, PvsSearch::MaxLines), timeMs = std::max(timeMs, 0),
                note = Note, deliver](const std::atomic<bool>& stop) {
        // Built by the first job, on the worker: clearing its table takes a while.
        if (!*search) {
            *search = std::make_unique<PvsSearch>(bits);
            (*search)->SetThreads(threads);
        }
        PvsSearch& s = **search;
        s.Limits = {};
        s.Limits.BudgetMs = timeMs;
        s.MultiPv = lines;
        s.StopRequest = &stop;
        // Outlives the iterations so that the final update can repeat their lines; it stays
        // without lines if no iteration reports.
        AnalysisUpdate last;
        s.OnIteration = [&](const PvsReport& r) {
            last = AnalysisOfReport(r, *frame, sideToMove);
            last.Note = note;
            deliver(last);
        };
        s.Think(*frame->View, false);
        // The callback refers to locals of this job and the search outlives them, so it must not
        // stay set.
        s.OnIteration = nullptr;
        s.StopRequest = nullptr;
        s.MultiPv = 1;
        if (stop.load()) return;
        // The search ended by itself: its last lines once more, as the final word.
        last.Nodes = s.Report.Nodes;
        last.ElapsedMs = s.Report.ElapsedMs;
        last.Final = true;
        last.Note = note;
        deliver(last);
    });
}

void BuiltInAnalyser::Stop() {
    ++Generation;
    Worker.Stop();
}

} // namespace xq
