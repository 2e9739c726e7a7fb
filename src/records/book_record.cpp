/*
 * Turns the characters of a book record into a tree of decoded moves. ReadBookTree sets up the
 * position and hands the game to a Walker, which asks ExamineCursor what stands at each place and
 * calls itself for every alternative. Codes can only be decoded against the board they apply to,
 * so the walk plays the moves as it reads. A fault met on the way is kept in the line where it
 * occurred, so a successful result can still hold lines that are not Ended.
 */
#include "records/book_record.h"

#include "records/record_file.h"

#include <memory>
#include <set>

namespace xq {

namespace {

constexpr std::size_t TokenSize = 4;
// The main line has depth 0, so alternatives up to depth 64 are walked and one at depth 65 becomes
// a fault.
constexpr int MaxNesting = 64;

// The token at a 1-based place, or empty when fewer than four characters remain.
std::string_view TokenAt(std::string_view record, i32 cursor) {
    if (cursor < 1) return {};
    const auto at = static_cast<std::size_t>(cursor) - 1;
    // With 94 characters, place 91 gives the last token (90 + 4 = 94), while place 92 gives an
    // empty one.
    if (at + TokenSize > record.size()) return {};
    return record.substr(at, TokenSize);
}

bool IsMoveToken(std::string_view token) {
    return token.size() == TokenSize && token != RecordEnd && token[0] != 'T' && token[0] != 'V';
}

struct Walker {
    std::string_view Record;
    // Shared by all depths of one walk, so a marker leading back into a line already entered
    // cannot recurse forever.
    std::set<i32> Started; // variation starts already walked, against cycles

    BookLine Walk(std::unique_ptr<Game> game, i32 cursor, int depth) {
        BookLine line;
        if (depth > MaxNesting) {
            line.Fault = "variations nest too deep";
            return line;
        }
        for (;;) {
            BranchChoices choices;
            const Examination e = ExamineCursor(Record, cursor, false, choices);
            if (e.What == CursorAt::End) {
                line.Ended = true;
                return line;
            }
            if (e.What != CursorAt::Move && e.What != CursorAt::BranchPoint) {
                line.Fault = "faulty record at character " + std::to_string(cursor);
                return line;
            }
            BookNode node;
            // Choice 0 is the move itself, so alternatives start at 1. They are walked before that
            // move is played because they replace it and need the board in front of it.
            for (int i = 1; i < e.Choices; ++i) {
                const i32 start = choices.BranchPositions[static_cast<std::size_t>(i)];
                if (!Started.insert(start).second) {
                    BookLine loop;
                    loop.Fault =
                        "variation at character " + std::to_string(start) + " is reached twice";
                    node.Alternatives.push_back(std::move(loop));
                    continue;
                }
                node.Alternatives.push_back(Walk(std::make_unique<Game>(*game), start, depth + 1));
            }
            const i32 at = choices.BranchPositions[0];
            BookMove& move = node.Move;
            move.Position = at;
            move.Code = std::string(TokenAt(Record, at));
            MoveSquares squares;
            if (!DecodeMove(*game, move.Code, squares, move.Text)) {
                line.Fault =
                    "undecodable move \"" + move.Code + "\" at character " + std::to_string(at);
                line.Nodes.push_back(std::move(node));
                return line;
            }
            static_cast<BoardMove&>(move) = squares.Move();
            move.Side = CodeSide(move.Code);
            game->PushHistory(move.From, move.To, at);
            game->MovePiece(move.From, move.To);
            line.Nodes.push_back(std::move(node));
            // Counted from the move and not from the old cursor, which may have stood on markers:
            // two markers at 91 and 95 put the move at 99, and the next token is at 103.
            cursor = at + static_cast<i32>(TokenSize);
        }
    }
};

} // namespace

i16 CodeSide(std::string_view code) {
    if (code.empty()) return NoSide;
    const bool frontRear = code[0] == 'Q' || code[0] == 'q' || code[0] == 'H' || code[0] == 'h';
    const char letter = frontRear ? (code.size() > 1 ? code[1] : '\0') : code[0];
    if (letter >= 'A' && letter <= 'Z') return Red;
    if (letter >= 'a' && letter <= 'z') return Black;
    return NoSide;
}

Examination ExamineCursor(std::string_view record, i32 cursor, bool choicePending,
                          BranchChoices& choices) {
    const Examination fault{CursorAt::Fault, 0};
    const std::string_view token = TokenAt(record, cursor);
    if (token.empty()) return fault;
    if (token == RecordEnd) return {CursorAt::End, 0};
    if (token[0] == 'V') return fault;
    if (token[0] != 'T') {
        choices.BranchPositions[0] = cursor;
        return {CursorAt::Move, 1};
    }
    if (choicePending) return {CursorAt::ChoiceAwaited, 0};

    BranchChoices found;
    int markers = 0;
    i32 at = cursor;
    for (std::string_view t = token; !t.empty() && t[0] == 'T'; t = TokenAt(record, at)) {
        // Markers fill entries 1 to 19. A twentieth would write past the end of the array, so it
        // is refused first.
        if (markers == MaxBranchChoices - 1) return fault;
        // The variations follow the position; the search starts there.
        const char name[] = {'V', t[1], t[2], t[3]};
        const std::size_t from = std::min<std::size_t>(SquareCount, record.size());
        const std::size_t v = record.find(std::string_view(name, sizeof name), from);
        if (v == std::string_view::npos) return fault;
        // v counts from 0 and places from 1: a "V003" found at offset 120 has its first move at
        // place 125.
        const auto start = static_cast<i32>(v + 1 + TokenSize);
        if (!IsMoveToken(TokenAt(record, start))) return fault;
        ++markers;
        found.BranchPositions[static_cast<std::size_t>(markers)] = start;
        at += static_cast<i32>(TokenSize);
    }
    if (!IsMoveToken(TokenAt(record, at))) return fault;
    found.BranchPositions[0] = at;
    found.BranchCount = markers + 1;
    choices = found;
    return {CursorAt::BranchPoint, found.BranchCount};
}

Result<BookTree> ReadBookTree(std::string_view record) {
    if (record.size() < SquareCount)
        return Result<BookTree>::Failure("a record is shorter than its position");
    auto game = std::make_unique<Game>();
    game->ClearBoard();
    i32 cursor = 0;
    PlaceRecordPosition(*game, record, cursor);
    game->CountPieces();
    BookTree tree;
    // Must be copied before the walk, which moves the pieces of this same game.
    tree.Start = *game;
    Walker walker{record, {}};
    tree.Main = walker.Walk(std::move(game), cursor, 0);
    return tree;
}

} // namespace xq
