/*
 * Edits a game record as a tree and keeps a cursor in it. A spot is a path of (move, alternative)
 * pairs leading to a line, plus an index in that line; LineOf and MoveAt resolve it, and a
 * position is rebuilt by replaying MovesTo from the start. Play, Promote and Delete change the
 * lines and then adjust the cursor, whose path would otherwise describe the old layout. Dirty
 * records that the tree was changed.
 */
#include "review/review_tree.h"

#include "records/move_notation.h"

#include <algorithm>
#include <functional>

namespace xq {

namespace {

// Only codes in this range are marks; ToggleMark leaves a move's other Nags alone.
constexpr int FirstMark = GoodMove, LastMark = Dubious;

i16 Other(i16 side) { return static_cast<i16>(side == Red ? Black : Red); }

bool SameMove(const BoardMove& a, int from, int to) { return a.From == from && a.To == to; }

} // namespace

std::string_view MarkSign(MoveMark mark) {
    switch (mark) {
    case GoodMove: return "!";
    case Mistake: return "?";
    case Brilliant: return "!!";
    case Blunder: return "??";
    case Interesting: return "!?";
    case Dubious: return "?!";
    default: return "";
    }
}

ReviewTree::ReviewTree(GameRecord record) : Data(std::move(record)) {}

// Follows each pair down one level and gives null as soon as one does not exist. {{3, 0}, {2, 1}}
// is the second alternative to the third move of the first alternative to the main line's fourth
// move.
const RecordLine* ReviewTree::LineOf(const std::vector<std::pair<int, int>>& branches) const {
    const RecordLine* line = &Data.Main;
    for (auto [move, alternative] : branches) {
        if (move < 0 || move >= static_cast<int>(line->Moves.size())) return nullptr;
        const auto& alternatives = line->Moves[static_cast<std::size_t>(move)].Alternatives;
        if (alternative < 0 || alternative >= static_cast<int>(alternatives.size())) return nullptr;
        line = &alternatives[static_cast<std::size_t>(alternative)];
    }
    return line;
}

RecordLine* ReviewTree::LineOf(const std::vector<std::pair<int, int>>& branches) {
    return const_cast<RecordLine*>(std::as_const(*this).LineOf(branches));
}

const RecordMove* ReviewTree::MoveAt(const TreeSpot& spot) const {
    const RecordLine* line = LineOf(spot.Branches);
    if (!line || spot.Index < 0 || spot.Index >= static_cast<int>(line->Moves.size()))
        return nullptr;
    return &line->Moves[static_cast<std::size_t>(spot.Index)];
}

// The pointer holds until moves or alternatives are added or removed, which can shift the vectors
// it points into.
RecordMove* ReviewTree::MoveAt(const TreeSpot& spot) {
    return const_cast<RecordMove*>(std::as_const(*this).MoveAt(spot));
}

TreeSpot ReviewTree::Normal(TreeSpot spot) const {
    // Before a variation's first move stands the move before the one it replaces.
    while (spot.Index < 0 && !spot.Branches.empty()) {
        // With Branches {{3, 0}} and Index -1 this gives index 2 of the main line. A branch at
        // move 0 gives -1 again, so the loop goes up another level.
        spot.Index = spot.Branches.back().first - 1;
        spot.Branches.pop_back();
    }
    if (spot.Index < 0) spot.Index = -1;
    return spot;
}

bool ReviewTree::GoTo(const TreeSpot& spot) {
    const TreeSpot normal = Normal(spot);
    if (!normal.AtStart() && !MoveAt(normal)) return false;
    if (normal.AtStart() && !normal.Branches.empty()) return false;
    Here = normal;
    return true;
}

bool ReviewTree::Next() {
    const RecordLine* line = LineOf(Here.Branches);
    // Stays in the cursor's own line; variations are entered by GoTo or Play.
    if (!line || Here.Index + 1 >= static_cast<int>(line->Moves.size())) return false;
    ++Here.Index;
    return true;
}

bool ReviewTree::Previous() {
    if (Here.AtStart()) return false;
    --Here.Index;
    // From a variation's first move the index falls to -1, and Normal steps out to the parent
    // line.
    Here = Normal(Here);
    return true;
}

void ReviewTree::Home() { Here = {}; }

void ReviewTree::End() {
    const RecordLine* line = LineOf(Here.Branches);
    if (line && !line->Moves.empty()) Here.Index = static_cast<int>(line->Moves.size()) - 1;
}

// Takes each line up to, but not including, the move its branch replaces, then the last line
// through Index. The branches must exist: they are indexed here without the checks LineOf makes.
std::vector<BoardMove> ReviewTree::MovesTo(const TreeSpot& spot) const {
    std::vector<BoardMove> out;
    const RecordLine* line = &Data.Main;
    for (auto [move, alternative] : spot.Branches) {
        for (int i = 0; i < move && i < static_cast<int>(line->Moves.size()); ++i)
            out.push_back(line->Moves[static_cast<std::size_t>(i)]);
        line = &line->Moves[static_cast<std::size_t>(move)]
                    .Alternatives[static_cast<std::size_t>(alternative)];
    }
    for (int i = 0; i <= spot.Index && i < static_cast<int>(line->Moves.size()); ++i)
        out.push_back(line->Moves[static_cast<std::size_t>(i)]);
    return out;
}

std::unique_ptr<Game> ReviewTree::GameAt(const TreeSpot& spot) const {
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = Data.Start;
    game->ClearHistory();
    for (const BoardMove& m : MovesTo(spot)) {
        // Pushed while the board still shows the position before the move. When the push is
        // refused, the game stays at the last position reached.
        if (!game->PushHistory(m.From, m.To, -1)) break;
        game->MovePiece(m.From, m.To);
    }
    game->FindKings();
    game->CountPieces();
    return game;
}

std::unique_ptr<Game> ReviewTree::GameAtCursor() const { return GameAt(Here); }

int ReviewTree::PlyOf(const TreeSpot& spot) const {
    // Index 1 in a variation at move 3 is ply 5: three moves before the branch and two in the
    // variation.
    int ply = spot.Index + 1;
    for (const auto& branch : spot.Branches) ply += branch.first;
    return ply;
}

i16 ReviewTree::SideToMoveAt(const TreeSpot& spot) const {
    return PlyOf(spot) % 2 == 0 ? Data.FirstSide : Other(Data.FirstSide);
}

// Steps onto the move if the line or an alternative at this point already has it, else adds it: at
// the line's end as its next move, elsewhere as a new variation. Dirty is set only when something
// was added.
bool ReviewTree::Play(int from, int to) {
    const auto game = GameAtCursor();
    if (!game->IsLegalMove(from, to, SideToMoveAt(Here))) return false;
    RecordLine* line = LineOf(Here.Branches);
    const int next = Here.Index + 1;
    if (next >= static_cast<int>(line->Moves.size())) {
        RecordMove& m = line->Moves.emplace_back();
        m.From = static_cast<i16>(from);
        m.To = static_cast<i16>(to);
        Here.Index = next;
        Dirty = true;
        return true;
    }
    RecordMove& replaced = line->Moves[static_cast<std::size_t>(next)];
    if (SameMove(replaced, from, to)) {
        Here.Index = next;
        return true;
    }
    for (std::size_t a = 0; a < replaced.Alternatives.size(); ++a) {
        const auto& moves = replaced.Alternatives[a].Moves;
        if (!moves.empty() && SameMove(moves.front(), from, to)) {
            Here.Branches.emplace_back(next, static_cast<int>(a));
            Here.Index = 0;
            return true;
        }
    }
    RecordLine& variation = replaced.Alternatives.emplace_back();
    RecordMove& m = variation.Moves.emplace_back();
    m.From = static_cast<i16>(from);
    m.To = static_cast<i16>(to);
    Here.Branches.emplace_back(next, static_cast<int>(replaced.Alternatives.size()) - 1);
    Here.Index = 0;
    Dirty = true;
    return true;
}

// Swaps a variation with the moves it replaces. From A B C D with X Y in place of B, the line
// becomes A X Y, and B C D is X's first alternative; the other alternatives to B are put at the
// end of X's list.
bool ReviewTree::Promote(const TreeSpot& spot) {
    if (spot.Branches.empty() || !MoveAt(spot)) return false;
    std::vector<std::pair<int, int>> parentPath(spot.Branches.begin(), spot.Branches.end() - 1);
    const auto [at, which] = spot.Branches.back();
    RecordLine& parent = *LineOf(parentPath);
    const auto first = parent.Moves.begin() + at;
    // Taken out before the parent line is cut, which destroys the move that held it.
    RecordLine variation = std::move(first->Alternatives[static_cast<std::size_t>(which)]);
    // The replaced moves, with their first move's other alternatives left to the new line.
    RecordLine replaced;
    replaced.Moves.assign(std::make_move_iterator(first),
                          std::make_move_iterator(parent.Moves.end()));
    parent.Moves.erase(first, parent.Moves.end());
    // The list still has the emptied slot of the promoted variation, which is erased next.
    auto others = std::move(replaced.Moves.front().Alternatives);
    others.erase(others.begin() + which);
    replaced.Moves.front().Alternatives.clear();
    replaced.Comment = std::move(variation.Comment);
    for (RecordMove& m : variation.Moves) parent.Moves.push_back(std::move(m));
    auto& kept = parent.Moves[static_cast<std::size_t>(at)].Alternatives;
    kept.insert(kept.begin(), std::move(replaced));
    for (auto& other : others) kept.push_back(std::move(other));
    // The cursor follows its move when it stood in the promoted variation.
    const bool inside = Here.Branches.size() >= spot.Branches.size() &&
                        std::equal(spot.Branches.begin(), spot.Branches.end(), Here.Branches.begin());
    if (inside) {
        TreeSpot moved;
        moved.Branches = parentPath;
        const std::size_t depth = spot.Branches.size();
        if (Here.Branches.size() == depth) {
            // The variation's moves now start at index at of the parent: with at = 1, its second
            // move has index 2.
            moved.Index = at + Here.Index;
        } else {
            moved.Branches.emplace_back(at + Here.Branches[depth].first, Here.Branches[depth].second);
            moved.Branches.insert(moved.Branches.end(), Here.Branches.begin() + static_cast<long>(depth) + 1,
                                  Here.Branches.end());
            moved.Index = Here.Index;
        }
        Here = moved;
    } else {
        // Any other path may run through moves that changed place, so the cursor goes back to the
        // start.
        Here = {};
    }
    Dirty = true;
    return true;
}

// Removes the move and all that follows it in its line; for a variation's first move, the
// variation itself. The start is no move and is refused.
bool ReviewTree::Delete(const TreeSpot& spot) {
    if (!MoveAt(spot)) return false;
    const std::size_t depth = spot.Branches.size();
    const bool through = Here.Branches.size() >= depth &&
                         std::equal(spot.Branches.begin(), spot.Branches.end(), Here.Branches.begin());
    // The cursor stands on a removed move, or in a variation that hangs from one.
    const bool removed =
        through && (Here.Branches.size() > depth ? Here.Branches[depth].first : Here.Index) >= spot.Index;
    // Where a cursor on a removed move lands: the move before, which for a variation's first move
    // lies in the parent line.
    TreeSpot before = spot;
    --before.Index;
    before = Normal(before);
    if (spot.Index == 0 && depth > 0) {
        std::vector<std::pair<int, int>> parentPath(spot.Branches.begin(), spot.Branches.end() - 1);
        const auto [at, which] = spot.Branches.back();
        auto& alternatives = LineOf(parentPath)->Moves[static_cast<std::size_t>(at)].Alternatives;
        // Later alternatives shift down by one: a cursor in alternative 2 must say 1 once
        // alternative 0 is gone.
        alternatives.erase(alternatives.begin() + which);
        // A cursor in a later alternative of the same move keeps its move.
        if (!removed && Here.Branches.size() >= depth &&
            std::equal(parentPath.begin(), parentPath.end(), Here.Branches.begin()) &&
            Here.Branches[depth - 1].first == at && Here.Branches[depth - 1].second > which)
            --Here.Branches[depth - 1].second;
    } else {
        RecordLine& line = *LineOf(spot.Branches);
        line.Moves.erase(line.Moves.begin() + spot.Index, line.Moves.end());
    }
    if (removed) Here = before;
    Dirty = true;
    return true;
}

void ReviewTree::ToggleMark(const TreeSpot& spot, MoveMark mark) {
    RecordMove* m = MoveAt(spot);
    if (!m) return;
    // Read before the erase, since giving a move the mark it already has must end with the mark
    // cleared.
    const MoveMark old = MarkOf(spot);
    std::erase_if(m->Nags, [](int n) { return n >= FirstMark && n <= LastMark; });
    if (mark != NoMark && mark != old) m->Nags.insert(m->Nags.begin(), mark);
    Dirty = true;
}

MoveMark ReviewTree::MarkOf(const TreeSpot& spot) const {
    const RecordMove* m = MoveAt(spot);
    if (!m) return NoMark;
    for (int n : m->Nags)
        if (n >= FirstMark && n <= LastMark) return static_cast<MoveMark>(n);
    return NoMark;
}

std::vector<TreeRow> ReviewTree::Rows(Notation notation) const {
    std::vector<TreeRow> rows;
    // Goes depth first, with alternatives right after the move they replace and before the line
    // goes on. The Position is passed by value, so each variation plays on its own board.
    std::function<void(const RecordLine&, std::vector<std::pair<int, int>>&, int, int, Position)>
        walk = [&](const RecordLine& line, std::vector<std::pair<int, int>>& branches, int depth,
                   int plyBefore, Position board) {
            for (std::size_t i = 0; i < line.Moves.size(); ++i) {
                const RecordMove& m = line.Moves[i];
                const int ply = plyBefore + static_cast<int>(i) + 1;
                board.FindKings();
                TreeRow row;
                row.Spot = {branches, static_cast<int>(i)};
                row.Depth = depth;
                row.Ply = ply;
                row.Mover = ply % 2 == 1 ? Data.FirstSide : Other(Data.FirstSide);
                row.Text = ShownMove(board, m.From, m.To, notation);
                row.LineStart = depth > 0 && i == 0;
                rows.push_back(std::move(row));
                for (std::size_t a = 0; a < m.Alternatives.size(); ++a) {
                    branches.emplace_back(static_cast<int>(i), static_cast<int>(a));
                    // An alternative starts from the board and ply before m, so m itself is played
                    // only after all of them are listed.
                    walk(m.Alternatives[a], branches, depth + 1, ply - 1, board);
                    branches.pop_back();
                }
                board.MovePiece(m.From, m.To);
            }
        };
    std::vector<std::pair<int, int>> branches;
    walk(Data.Main, branches, 0, 0, Data.Start);
    return rows;
}

} // namespace xq
