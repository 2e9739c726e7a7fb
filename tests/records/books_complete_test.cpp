// Every record of every book, as the program carries it: all ids present and
// no others, titles within bounds, every line readable to its "END.", every
// branch marker's variation there, every move legal for the side to move.
#include "records/book_record.h"
#include "records/book_store.h"

#include "records_test_util.h"

#include <memory>
#include <set>

namespace xq {
namespace {

using testing::Utf8;

std::size_t Glyphs(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Replays one line of a tree from game, where side is to move; returns the
// first fault met, or the empty text.
std::string CheckLine(const BookLine& line, Game& game, i16 side) {
    if (!line.Ended) return "line does not end: " + line.Fault;
    for (const BookNode& node : line.Nodes) {
        for (const BookLine& alternative : node.Alternatives) {
            Game from = game;
            if (std::string why = CheckLine(alternative, from, side); !why.empty()) return why;
        }
        const BookMove& move = node.Move;
        const std::string at = move.Code + " at character " + std::to_string(move.Position);
        if (move.Side != side) return "not the mover's turn: " + at;
        if (game.BoardColor[move.From] != side) return "no piece of the mover: " + at;
        if (!game.IsLegalMove(move.From, move.To, side)) return "illegal move " + at;
        game.PushHistory(move.From, move.To, move.Position);
        game.MovePiece(move.From, move.To);
        side = static_cast<i16>(1 - side);
    }
    return {};
}

// The markers of a record: each "Tnnn" has exactly one "Vnnn", no "Vnnn" is
// without its "Tnnn", and the numbers run 000, 001, ... in text order.
std::string CheckMarkers(std::string_view record) {
    std::vector<std::string> branches;
    std::multiset<std::string> variations;
    for (std::size_t at = SquareCount; at + 4 <= record.size(); at += 4) {
        const std::string_view token = record.substr(at, 4);
        if (token[0] == 'T') branches.emplace_back(token.substr(1));
        if (token[0] == 'V') variations.emplace(token.substr(1));
    }
    if ((record.size() - SquareCount) % 4 != 0) return "the tokens do not fill the record";
    for (std::size_t i = 0; i < branches.size(); ++i) {
        char expected[24];
        std::snprintf(expected, sizeof expected, "%03zu", i);
        if (branches[i] != expected) return "branch marker T" + branches[i] + " out of order";
        if (variations.count(branches[i]) != 1) return "T" + branches[i] + " has no single V";
    }
    if (variations.size() != branches.size()) return "a variation without its branch marker";
    return {};
}

// Whether side, to move, has no legal move: in xiangqi it has lost. The
// books' boards have Red at the bottom, the generator's own frame.
bool HasNoLegalMove(Game& game, i16 side) {
    game.SideToMove = side;
    game.SideJustMoved = static_cast<i16>(1 - side);
    game.Ply = 0;
    game.GenerateMoves();
    return game.PlyEnd[0] == game.PlyStart[0];
}

bool InPuzzleBook(i32 id) {
    for (int book : {0, 3, 5, 6}) {
        const Book& b = BookTable()[static_cast<std::size_t>(book)];
        if (id >= b.FirstId && id <= b.LastId) return true;
    }
    return false;
}

// One pass over every record, as the checks share the reading of the trees.
TEST(Books, EveryIdOfEveryBookHoldsARecordThatReadsWholeAndPlaysLegally) {
    std::set<i32> expected;
    for (const Book& book : BookTable())
        for (i32 id = book.FirstId; id <= book.LastId; ++id) expected.insert(id);
    ASSERT_EQ(expected.size(), 1187u);

    std::set<i32> stored;
    for (const StoredBookRecord& r : StoredBookRecords()) stored.insert(r.Id);
    for (i32 id : expected) EXPECT_TRUE(stored.count(id)) << "record " << id << " is missing";
    for (i32 id : stored) EXPECT_TRUE(expected.count(id)) << "record " << id << " is in no book";

    // The mates of the puzzle books: a record whose title does not say "(未证)"
    // (not proven) ends its main line with the side to move unable to move.
    const std::string unproven = "(未证)";
    int withVariations = 0, mates = 0;
    for (i32 id : stored) {
        const std::string record = LoadBookRecord(id);
        const std::string title = Utf8(LoadBookRecord(BookTitleBase + id));
        EXPECT_GE(Glyphs(title), 1u) << id;
        EXPECT_LE(Glyphs(title), 40u) << id << " " << title;
        ASSERT_LE(record.size(), BookRecordLimit) << id;
        ASSERT_GT(record.size(), SquareCount + 4) << id;
        EXPECT_EQ(CheckMarkers(record), "") << "record " << id;
        withVariations += record.find('T', SquareCount) != std::string::npos;

        auto tree = ReadBookTree(record);
        ASSERT_TRUE(tree.Ok()) << id;
        ASSERT_FALSE(tree->Main.Nodes.empty()) << id;
        // Red at the bottom: the codes read the board that way.
        auto game = std::make_unique<Game>();
        static_cast<Position&>(*game) = tree->Start;
        game->FindKings();
        EXPECT_EQ(game->BottomSide(), Red) << id;
        const i16 first = tree->Main.Nodes.front().Move.Side;
        const std::string fault = CheckLine(tree->Main, *game, first);
        EXPECT_EQ(fault, "") << "record " << id << " " << title;
        if (!fault.empty() || !InPuzzleBook(id) || title.find(unproven) != std::string::npos)
            continue;
        const auto side = static_cast<i16>(tree->Main.Nodes.size() % 2 ? 1 - first : first);
        game->FindKings();
        EXPECT_TRUE(HasNoLegalMove(*game, side)) << "record " << id << " " << title;
        ++mates;
    }
    EXPECT_GT(withVariations, 300);
    EXPECT_GT(mates, 500);
}

} // namespace
} // namespace xq
