/*
 * Counts the move sequences of a fixed length from a position and compares them with known totals,
 * so a move wrongly generated or left out shows up as a different number. The second test splits
 * such a total by first move and adds it up again.
 */
#include "game/perft.h"

#include "test_util.h"

namespace xq {
namespace {

struct PerftCase {
    std::string_view fen;
    std::vector<std::uint64_t> counts; // depth 1, 2, ...
};

TEST(Perft, KnownCounts) {
    const PerftCase cases[] = {
        {StartFen, {44, 1920, 79666, 3290240}},
        {"r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w",
         {38, 1128, 43929, 1339047}},
    };
    for (const PerftCase& c : cases) {
        auto game = testing::GameFromFen(c.fen);
        const Position before = *game;
        // Index 0 holds depth 1. All depths run on the same game, so moves not taken back would
        // spoil the next count.
        for (std::size_t d = 0; d < c.counts.size(); ++d)
            EXPECT_EQ(Perft(*game, static_cast<int>(d + 1)), c.counts[d])
                << c.fen << " depth " << d + 1;
        EXPECT_EQ(static_cast<const Position&>(*game), before);
        EXPECT_EQ(game->PlyCount, 0);
    }
}

TEST(Perft, DivideSumsToTheTotal) {
    auto game = testing::GameFromFen(StartFen);
    std::uint64_t sum = 0;
    const auto divided = PerftDivide(*game, 3);
    for (const auto& [move, count] : divided) sum += count;
    // One entry for each of the 44 first moves; the sum is the depth 3 count above.
    EXPECT_EQ(divided.size(), 44u);
    EXPECT_EQ(sum, 79666u);
}

} // namespace
} // namespace xq
