#pragma once
// An analyser for window tests and screenshots: no search, but it answers the
// way an engine does, through the event loop and in its own time: a first
// update soon, the final one when the time asked has passed. Its lines are
// legal moves of the position; its scores follow a fixed pattern over the
// plies, so that some moves of a game come out as mistakes.
#include "engine/analyser.h"

#include <QObject>
#include <QTimer>

#include <memory>

#include <vector>

namespace xq::ui {

// Up to `count` legal moves of side in game, looked for from square `first` on.
inline std::vector<BoardMove> LegalMoves(const Game& game, i16 side, std::size_t count = 200,
                                         int first = 0) {
    std::vector<BoardMove> out;
    for (int i = 0; i < SquareCount && out.size() < count; ++i) {
        const int from = (first + i) % SquareCount;
        if (game.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount && out.size() < count; ++to)
            if (to != from && game.IsLegalMove(from, to, side))
                out.push_back({static_cast<i16>(from), static_cast<i16>(to)});
    }
    return out;
}

class TimedAnalyser : public Analyser {
  public:
    void Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                 std::function<void(const AnalysisUpdate&)> onUpdate) override {
        ++Generation;
        ++Calls;
        AskedPly = game.PlyCount;
        // What the engine would find, worked out now on a copy of the game.
        AnalysisUpdate update;
        const auto moves = LegalMoves(game, sideToMove, static_cast<std::size_t>(lines),
                                      game.PlyCount * 7);
        const int base = ((game.PlyCount * 53) % 360) - 140;
        for (int rank = 1; rank <= lines && rank <= static_cast<int>(moves.size()); ++rank) {
            const BoardMove first = moves[static_cast<std::size_t>(rank - 1)];
            AnalysisLine line;
            line.Rank = rank;
            line.Depth = 9;
            line.ScoreRed = base - (rank - 1) * 25;
            line.Line.push_back(first);
            auto next = std::make_unique<Game>(game);
            next->PushHistory(first.From, first.To, -1);
            next->MovePiece(first.From, first.To);
            next->FindKings();
            const auto replies = LegalMoves(*next, sideToMove == Red ? Black : Red, 1);
            if (!replies.empty()) line.Line.push_back(replies.front());
            update.Lines.push_back(std::move(line));
        }
        update.Nodes = 123456;
        update.NodesPerSecond = 654321;
        const int generation = Generation;
        QTimer::singleShot(5, &Context, [this, generation, update, onUpdate] {
            if (generation == Generation) onUpdate(update);
        });
        if (timeMs > 0)
            QTimer::singleShot(timeMs, &Context, [this, generation, update, onUpdate]() mutable {
                if (generation != Generation) return;
                ++Generation; // ended: nothing more of it
                update.Final = true;
                update.ElapsedMs = 0;
                onUpdate(update);
            });
    }
    void Stop() override {
        ++Generation;
        ++Stops;
        if (StopTally) ++*StopTally;
    }
    // Counts the stops where the test can still read them after the window
    // (and this analyser with it) is gone.
    std::shared_ptr<int> StopTally;

    QObject Context; // the answers die with the analyser
    int Generation = 0;
    int Calls = 0, Stops = 0, AskedPly = -1;
};

} // namespace xq::ui
