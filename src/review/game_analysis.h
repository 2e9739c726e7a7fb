#pragma once
// The whole game's analysis: every position of the main line searched in
// turn for a set time through an Analyser. Nothing waits: each position's
// final update starts the next. Each move is judged as soon as the position
// after it has its score, so a cancelled run keeps what it marked.
#include "engine/analyser.h"
#include "review/review_tree.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xq {

class GameAnalysis {
  public:
    // changed runs after every position analysed and when the run ends;
    // betterWords open the comment on a better move ("更好的是").
    GameAnalysis(ReviewTree& tree, Analyser& analyser, std::string betterWords,
                 std::function<void()> changed);
    ~GameAnalysis();
    GameAnalysis(const GameAnalysis&) = delete;
    GameAnalysis& operator=(const GameAnalysis&) = delete;

    void Start(int msPerPosition);
    void Cancel();
    bool Running() const { return Active; }
    // Positions analysed, of how many (the start and one after every move).
    int Done() const { return Next; }
    int Total() const { return static_cast<int>(Moves.size()) + 1; }
    // The comparable score (Red's side) of each position analysed so far.
    const std::vector<std::optional<int>>& Scores() const { return Score; }
    // Moves marked ? or ?? by this run.
    int Marked() const { return MarkedMoves; }

  private:
    void AnalyseNext();
    void Take(int index, const AnalysisUpdate& update);
    void Judge(int move);
    void Finish();

    ReviewTree& Tree;
    Analyser& Engine;
    std::string BetterWords;
    std::function<void()> Changed;
    std::vector<BoardMove> Moves; // the main line when the run started
    std::vector<std::optional<int>> Score;
    std::vector<AnalysisLine> Best; // the best line of each position
    AnalysisUpdate Latest;
    int Next = 0;
    int TimeMs = 1000;
    int MarkedMoves = 0;
    bool Active = false;
};

} // namespace xq
