#pragma once
// The Asian rules' rulings: a position repeated three times is judged by what
// each side did with every move of the cycle (a perpetual check loses, a
// perpetual chase of one piece loses, the checking side loses against a
// chasing one, anything else is drawn); 60 moves without a capture are drawn,
// checks beyond a side's tenth not counted; a board where neither side has a
// piece that can cross the river is drawn. A side without a legal move loses
// under either rule set.
#include "game/game.h"

#include <bitset>
#include <cstdint>

namespace xq {

enum class Verdict : std::uint8_t { None, RedWins, BlackWins, Draw };

enum class RulingReason : std::uint8_t {
    None,
    NoMove,         // the side to move has no legal move: mated or stalemated
    PerpetualCheck, // checked with every move of the repeated cycle
    PerpetualChase, // chased the same piece with every move
    CheckAndChase,  // checked or chased that piece with every move
    Repetition,     // a repeated cycle with nobody (or both) to blame
    MoveLimit,      // 60 moves without a capture
    NoAttackers,    // neither side has a piece that can give mate
};

struct Ruling {
    Verdict Outcome = Verdict::None;
    RulingReason Reason = RulingReason::None;
    i16 Culprit = NoSide;   // the side a repetition ruling goes against
    i16 ChasedKind = Empty; // the piece a perpetual chase went after
    friend bool operator==(const Ruling&, const Ruling&) = default;
};

inline constexpr int MoveLimitPlies = 120;
// Checks beyond this many a side, since the last capture, do not count towards the limit.
inline constexpr int CountedChecks = 10;

// What one side did with every one of its moves in a cycle, from the most
// innocent to the most forbidden; Chasing and CheckingAndChasing weigh the same.
enum class Conduct : std::uint8_t { Idle, Chasing, CheckingAndChasing, Checking };

struct CycleConduct {
    std::array<Conduct, 2> Of{Conduct::Idle, Conduct::Idle}; // by side code
    std::array<i16, 2> ChasedKind{Empty, Empty};
};

// The functions below work on a board where side code s has its home in half
// s: the engine's frame, or a board with Red at the bottom. They leave the
// game as they found it and allocate nothing, so that a search may ask them.

// Whether the piece on `from` can take the enemy piece on `to` by its
// movement alone (its own king's safety aside).
bool CanTake(const Position& board, int from, int to);
// Whether that capture is legal: it also leaves the taker's king safe.
bool TakesLegally(Game& game, int from, int to);
// The squares of `side`'s opponent pieces that `side` attacks in a way that
// chases them: not a king or an uncrossed soldier attacking, not an uncrossed
// soldier attacked, not a piece that can take its attacker of the same kind
// back, and the piece unprotected, or a chariot attacked by a horse or cannon.
// With `ownKingAside` the taker's king is not looked at: a side in check still
// attacks what it attacks, it only has to answer the check first.
std::bitset<SquareCount> ChaseTargets(Game& game, int side, bool ownKingAside = false);
// Each side's conduct over the game's last `plies` moves, which must be
// moves without a capture.
CycleConduct JudgeCycle(Game& game, int plies);
// The ruling on a cycle; a draw when both sides weigh the same.
Ruling RuleCycle(const CycleConduct& cycle);
// Whether either side has a chariot, horse, cannon or soldier.
bool AnyAttacker(const Position& board);

// The ruling on a game as it stands, under game.Rules: `game` holds the board
// after its last move (either side at the bottom) and the history that led
// there; `toMove` is the side to move. The program's own rule rules only a
// side without a move; its repetitions never get that far.
Ruling JudgeGame(const Game& game, i16 toMove);

} // namespace xq
