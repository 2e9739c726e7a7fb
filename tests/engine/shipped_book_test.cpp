// The book the build lays beside the programs.
#include "engine/computer_frame.h"
#include "engine/opening_book.h"
#include "test_util.h"

namespace xq {
namespace {

const OpeningBook& Shipped() {
    static const OpeningBook book = ReadOpeningBook(QARVEL_BUILT_OPENBOOK);
    return book;
}

TEST(ShippedBook, HasEnoughLongLegalLines) {
    const OpeningBook& book = Shipped();
    ASSERT_GE(book.size(), 300u);
    for (std::size_t i = 0; i < book.size(); ++i) {
        auto game = testing::GameFromFen(StartFen);
        i16 side = Red;
        int plies = 0;
        for (; plies < BookLineLength && book[i][plies] != 0; ++plies) {
            const int from = book[i][plies] / 100;
            const int to = book[i][plies] % 100;
            ASSERT_TRUE(game->IsLegalMove(from, to, side)) << "line " << i << " ply " << plies;
            game->MakeMove(from, to);
            game->CountPieces();
            side = static_cast<i16>(1 - side);
        }
        EXPECT_GE(plies, 10) << "line " << i;
    }
}

// The human plays Red at the bottom; the book answers for the computer on top.
TEST(ShippedBook, AnswersTheMainOpeningsEitherWayRound) {
    const char* openings[][2] = {{"h2", "e2"}, {"b2", "e2"}, {"c3", "c4"}, {"g3", "g4"},
                                 {"c0", "e2"}, {"h0", "g2"}, {"h2", "d2"}};
    for (auto [from, to] : openings) {
        auto game = testing::GameFromFen(StartFen);
        game->MakeMove(ParseSquareName(from), ParseSquareName(to));
        game->Ply = 0;
        const auto candidates = BookCandidates(*game, Shipped());
        EXPECT_FALSE(candidates.empty()) << from << to;
        for (MoveNumber m : candidates) EXPECT_TRUE(game->IsLegalMove(m / 100, m % 100, Black));
    }
    // The computer plays Red: it searches a turned board with Red on top, and
    // the book still knows the line.
    auto shown = testing::GameFromFen(StartFen);
    for (auto [from, to] : {std::pair{"h2", "e2"}, std::pair{"h9", "g7"}}) {
        shown->MakeMove(ParseSquareName(from), ParseSquareName(to));
    }
    shown->Ply = 0;
    ComputerFrame frame = MakeComputerFrame(*shown, Red);
    const auto candidates = BookCandidates(*frame.View, Shipped());
    ASSERT_FALSE(candidates.empty());
    for (MoveNumber m : candidates)
        EXPECT_TRUE(shown->IsLegalMove(frame.ToShown(m / 100), frame.ToShown(m % 100), Red));
}

} // namespace
} // namespace xq
