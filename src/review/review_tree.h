#pragma once
// A game under review: its record with variations, and the move the user is
// looking at. Playing a move other than the next one at any point adds a
// variation there; variations can be promoted and deleted; every move keeps
// its comment and its mark.
#include "records/game_record.h"
#include "records/move_notation.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xq {

// A move of the tree: the line is reached from the main line by taking, at
// each branch, an alternative in place of a move. Index -1 is the record's
// start (only with no branches).
struct TreeSpot {
    // (the move of the line that is replaced, which of its alternatives)
    std::vector<std::pair<int, int>> Branches;
    int Index = -1;
    bool AtStart() const { return Index < 0; }
    friend bool operator==(const TreeSpot&, const TreeSpot&) = default;
};

// One row of the move list.
struct TreeRow {
    TreeSpot Spot;
    int Depth = 0;  // 0 the main line, 1 a variation of it, ...
    int Ply = 0;    // 1 for the record's first move
    i16 Mover = Red;
    std::string Text;      // the move as the board shows it (GBK)
    bool LineStart = false; // the first move of a variation
};

// The marks a move can carry, as PGN numbers them.
enum MoveMark { NoMark = 0, GoodMove = 1, Mistake = 2, Brilliant = 3, Blunder = 4,
                Interesting = 5, Dubious = 6 };

class ReviewTree {
  public:
    explicit ReviewTree(GameRecord record);

    const GameRecord& Record() const { return Data; }
    const TreeSpot& Cursor() const { return Here; }
    // Goes to a spot; false (and nothing changes) when the tree has no such move.
    bool GoTo(const TreeSpot& spot);
    bool Next();     // the following move of the line shown
    bool Previous(); // back one move, out of a variation at its first move
    void Home();     // the start
    void End();      // the last move of the line shown

    // The moves played from the start to the spot.
    std::vector<BoardMove> MovesTo(const TreeSpot& spot) const;
    // The position at the cursor, its history played from the record's start.
    std::unique_ptr<Game> GameAtCursor() const;
    std::unique_ptr<Game> GameAt(const TreeSpot& spot) const;
    // Whose turn it is after the spot's move.
    i16 SideToMoveAt(const TreeSpot& spot) const;
    int PlyOf(const TreeSpot& spot) const;

    // Plays from -> to after the cursor: the next move if it is that move, the
    // variation that starts with it if there is one, else a new variation (or
    // the line goes on when the cursor is at its end). False for a move the
    // rules refuse; nothing changes then.
    bool Play(int from, int to);

    // The variation that holds the spot takes the place of the line it
    // branches from; the replaced moves become its alternative. False on the
    // main line.
    bool Promote(const TreeSpot& spot);
    // Removes the spot's move and what follows it in its line (a variation's
    // first move removes the variation). The cursor goes back before it when
    // it stood on what was removed.
    bool Delete(const TreeSpot& spot);

    // The move at a spot; null at the start or for no such move.
    const RecordMove* MoveAt(const TreeSpot& spot) const;
    RecordMove* MoveAt(const TreeSpot& spot);
    // Sets the mark (one of the six at a time); the same mark again clears it.
    void ToggleMark(const TreeSpot& spot, MoveMark mark);
    MoveMark MarkOf(const TreeSpot& spot) const;

    // Every move of the tree, in the order the list shows them: each move,
    // then its alternatives indented under it.
    std::vector<TreeRow> Rows(Notation notation = Notation::Chinese) const;

    // Changed since the last MarkSaved (the user's moves, comments, marks, and
    // the analysis' marks).
    bool Modified() const { return Dirty; }
    void MarkModified() { Dirty = true; }
    void MarkSaved() { Dirty = false; }

  private:
    const RecordLine* LineOf(const std::vector<std::pair<int, int>>& branches) const;
    RecordLine* LineOf(const std::vector<std::pair<int, int>>& branches);
    // The same place written without a line's -1: the move before the branch.
    TreeSpot Normal(TreeSpot spot) const;

    GameRecord Data;
    TreeSpot Here;
    bool Dirty = false;
};

// A mark's sign: "!", "?", "!!", "??", "!?", "?!"; empty for none.
std::string_view MarkSign(MoveMark mark);

} // namespace xq
