#pragma once
// How a move is judged against the engine's best, and how scores are written:
// in pawns from Red's side for the window, and as "[%eval ...]" in a move's
// comment so that a saved record keeps them.
#include "engine/analyser.h"

#include <optional>
#include <string>
#include <string_view>

namespace xq {

// A score on one scale from Red's side: centipawns, and mates far beyond any
// material (a nearer mate scores higher).
inline constexpr int MateScale = 20000;
int ComparableScore(int centipawnsRed, int mateIn);
inline int ComparableScore(const AnalysisLine& line) {
    return ComparableScore(line.ScoreRed, line.MateIn);
}
// The score when the side to move has no move left: the other side has won.
int NoMoveLeftScore(i16 sideToMove);

// The mark a move deserves: ?? when it gives away at least 1.5 pawns against
// the best move of the position before it, ? at least 0.7, else none (0).
// Scores are comparable ones from Red's side; mover is the side that moved.
inline constexpr int BlunderLoss = 150, MistakeLoss = 70;
int MistakeNag(int bestBeforeRed, int afterRed, i16 mover);

// "+1.35", "-0.40", "0.00"; a mate as the mate word and the moves, "杀3"
// when Red mates in 3, "-杀2" when Black mates in 2.
std::string PawnText(int centipawnsRed, int mateIn, std::string_view mateWord);

// The score kept in a comment: "[%eval 1.35]", "[%eval #3]", "[%eval #-2]".
std::string ScoreTag(int centipawnsRed, int mateIn);
// The comparable score of a comment's tag, when it has one.
std::optional<int> ScoreOfComment(std::string_view comment);
// The score tag of a comment, or empty.
std::string ScoreTagIn(std::string_view comment);
// The comment without its score tag, and the comment with the tag replaced.
std::string CommentText(std::string_view comment);
std::string WithScoreTag(std::string_view comment, std::string_view tag);

} // namespace xq
