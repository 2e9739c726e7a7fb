#pragma once
// One game: its position, the history of played moves, and the move generator
// with the referee built on it. Several games may live in one process; they
// share only the read-only move tables.
#include "game/move_tables.h"
#include "game/position.h"
#include "game/rules.h"

#include <array>

namespace xq {

inline constexpr int MoveListSize = 4096;
// The deepest ply a search may reach: simple endings and long mates need far
// more plies than the middle game.
inline constexpr int MaxPly = 100;
inline constexpr int HistorySize = 3000;

struct GeneratedMove : BoardMove {
    i32 Score = 0;
};

// Why the referee refuses a move, told apart so the player can be told.
enum class MoveRefusal {
    None,         // the move is legal
    NotAMove,     // the piece cannot go there, or nothing of the side stands on from
    ExposesKing,  // the mover's king would stand in check
    IgnoresCheck, // the mover is in check and the move does not answer it
    Repetition,   // the shuttle the repetition rule forbids
};

struct HistoryEntry : BoardMove {
    i32 Captured;       // kind that stood on To before the move, Empty when none
    i32 RecordPosition; // where a replayed move came from in its record; -1 in a game
};

class Game : public Position {
  public:
    Game();

    // The program's rule refuses the forbidden shuttle in the generator; the
    // Asian rules refuse no legal move and judge the game afterwards.
    RuleSet Rules = RuleSet::Program;

    // Engine state. The generator moves pieces of SideToMove in the engine's
    // frame (side code 0 in the top half).
    i16 SideToMove = Red;
    i16 SideJustMoved = Black;
    i16 Ply = 0;

    // Moves generated at ply p are MoveList[PlyStart[p] .. PlyEnd[p]).
    std::array<GeneratedMove, MoveListSize> MoveList{};
    std::array<i16, MaxPly + 1> PlyStart{};
    std::array<i16, MaxPly + 1> PlyEnd{};

    std::array<HistoryEntry, HistorySize> MoveHistory{};
    i16 PlyCount = 0;

    // Order scores of quiet moves, [from][to]; the search fills it.
    std::array<std::array<i32, SquareCount>, SquareCount> HistoryScore{};

    // Generator. Both return true when at least one move was generated.
    // Nothing is generated when the history or the move list is full.
    bool GenerateMoves();
    bool GenerateCaptures();
    // Engine make and take-back. MakeMove returns false, and changes nothing,
    // when the history has no room left.
    bool MakeMove(int from, int to);
    void UnmakeMove();
    bool KingAttacked(int side) const;

    // Moves of the current ply.
    int MovesBegin() const { return PlyStart[Ply]; }
    int MovesEnd() const { return PlyEnd[Ply]; }

    // The game's own history, used by move input, take-back and replay.
    // PushHistory is called before the piece moves; false when the history is full.
    bool PushHistory(int from, int to, int recordPosition);
    void PopHistory();

    // Referee questions; they work with either side at the bottom and ask a
    // working copy of the thread's, never this game's own generator.
    bool IsLegalMove(int from, int to, int side) const;
    bool IsInCheck(int side) const;
    bool HasNoMove(int topSide) const;
    // Why IsLegalMove(from, to, side) is false; None when it is true.
    MoveRefusal RefusalOf(int from, int to, int side) const;

    // Starts a fresh game record: empty history, ply 0.
    void ClearHistory() {
        PlyCount = 0;
        Ply = 0;
    }

  private:
    // Which refusals the generator applies; RefusalOf lifts them one by one
    // to find the one that removed a move.
    enum class Screening { Full, CheckOnly, Off };
    Screening Screen = Screening::Full;

    // The working copy loaded with this position and history, turned round
    // when rotated.
    Game& InEngineFrame(bool rotated) const;
    MoveRefusal RefusalUnder(int from, int to, int side, Screening screen) const;

    // The mover's king as the generator finds it before trying any move.
    struct KingWatch {
        int Square = -1;     // -1 when the mover has no king square
        bool InCheck = true; // attacked already, or not looked at: every move is tried
        // Bit d (a Ray index) when an enemy chariot, cannon or king stands on
        // that line, bit OnDiagonal when an enemy horse waits behind a leg.
        unsigned Danger = 0;
    };
    KingWatch WatchKing() const;
    unsigned KingRisk(int from, int to, const KingWatch& king) const;
    bool LeavesKingAttacked(int from, int to, unsigned risk);
    template <bool CapturesOnly> bool Generate();
    void Offer(int from, int to, int type, const KingWatch& king);
    bool LineAttacks(int square, int dir, int enemy) const;
    bool HorseAttacksThrough(int square, int leg, int enemy) const;
    bool IsForbiddenRepetition(int from, int to, i16 moving) const;
    bool MoverHasAttackers() const;

    const MoveTables* Tables;
};

} // namespace xq
