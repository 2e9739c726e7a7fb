#pragma once
// An analyser for tests: it remembers what it was asked and answers only when
// the test says so, on the test's thread.
#include "engine/analyser.h"

#include <functional>
#include <utility>
#include <vector>

namespace xq::testing {

class ScriptedAnalyser : public Analyser {
  public:
    void Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                 std::function<void(const AnalysisUpdate&)> onUpdate) override {
        Pending = std::move(onUpdate);
        AskedPly = game.PlyCount;
        AskedSide = sideToMove;
        AskedLines = lines;
        AskedMs = timeMs;
        ++Calls;
    }
    void Stop() override {
        Pending = nullptr;
        ++Stops;
    }
    bool Waiting() const { return static_cast<bool>(Pending); }
    // Ends the position asked: its best line and score (Red's side).
    void Answer(int scoreRed, std::vector<BoardMove> line, int mateIn = 0) {
        AnalysisUpdate update;
        update.Lines.push_back({1, 10, scoreRed, mateIn, std::move(line)});
        update.Final = true;
        auto reply = std::move(Pending);
        Pending = nullptr;
        if (reply) reply(update);
    }

    std::function<void(const AnalysisUpdate&)> Pending;
    int AskedPly = -1, AskedSide = -1, AskedLines = 0, AskedMs = 0, Calls = 0, Stops = 0;
};

} // namespace xq::testing
