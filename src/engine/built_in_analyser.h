#pragma once
// "中级" as an analyser: the principal-variation search on a worker thread of
// its own, reporting its best lines after every iteration. The search and its
// table live as long as the analyser, so that going back and forth over a
// game finds what it searched before.
#include "engine/analyser.h"
#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "engine/think_thread.h"

#include <memory>

namespace xq {

class BuiltInAnalyser : public Analyser {
  public:
    // `post` runs the updates on the UI thread; Analyse and Stop are called there too.
    explicit BuiltInAnalyser(Poster post, int threads = 1, int hashMegabytes = 16);
    ~BuiltInAnalyser() override;
    BuiltInAnalyser(const BuiltInAnalyser&) = delete;
    BuiltInAnalyser& operator=(const BuiltInAnalyser&) = delete;

    void Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                 std::function<void(const AnalysisUpdate&)> onUpdate) override;
    void Stop() override;

    // A line shown to the user with every update of the next analyses, such as
    // why this analyser stands in for another; empty for none.
    void SetNote(std::string note) { Note = std::move(note); }

  private:
    Poster Post;
    // Built and touched by the worker's jobs only.
    std::shared_ptr<std::unique_ptr<PvsSearch>> Search;
    int Threads;
    int TableBits;
    std::string Note;
    int Generation = 0; // UI thread only
    std::shared_ptr<BuiltInAnalyser*> Self;
    // Last, so that the worker has ended before the search it reads goes away.
    ThinkThread Worker;
};

// A report of the search (in the computer's frame, scores for the side it
// searched) as the analysis of the game it came from: squares of that game,
// scores from Red's side, mates in moves.
AnalysisUpdate AnalysisOfReport(const PvsReport& report, const ComputerFrame& frame,
                                i16 sideToMove);

} // namespace xq
