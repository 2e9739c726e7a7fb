// The stronger search: its keys, its moves, its mates.
#include "engine/pvs_search.h"
#include "engine/zobrist.h"
#include "engine_test_util.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace xq {
namespace {

using testing::FrameFromFen;
using testing::GameFromFen;

// Plays a move in the engine's frame and keeps the key up to date the way the
// search does.
std::uint64_t MakeWithKey(Game& g, std::uint64_t key, int from, int to) {
    const std::uint64_t next = key ^ MoveKeyChange(g, from, to);
    EXPECT_TRUE(g.MakeMove(from, to));
    return next;
}

// Every node of the tree to `depth`: the incremental key equals the one
// computed from scratch, and take-back restores board and key.
std::uint64_t KeyPerft(Game& g, std::uint64_t key, int depth) {
    EXPECT_EQ(key, PositionKey(g, g.SideToMove));
    if (depth == 0) return 1;
    if (!g.GenerateMoves()) return 1;
    std::uint64_t leaves = 0;
    const int begin = g.MovesBegin(), end = g.MovesEnd();
    for (int i = begin; i < end; ++i) {
        const GeneratedMove m = g.MoveList[i];
        const Position before = g;
        const std::uint64_t child = MakeWithKey(g, key, m.From, m.To);
        leaves += KeyPerft(g, child, depth - 1);
        g.UnmakeMove();
        EXPECT_EQ(static_cast<const Position&>(g), before);
        EXPECT_EQ(PositionKey(g, g.SideToMove), key);
    }
    return leaves;
}

TEST(PvsSearch, IncrementalKeysMatchKeysFromScratchInATree) {
    // The start position, and a middle game with captures and checks about.
    for (const char* fen : {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
                            "r1bakab1r/9/1cn4c1/p1p1p1p1p/9/2P3n2/P3P1P1P/1C2C1N2/9/RNBAKAB1R b"}) {
        auto frame = FrameFromFen(fen);
        Game& g = *frame.View;
        EXPECT_GT(KeyPerft(g, PositionKey(g, g.SideToMove), 3), 1000u) << fen;
    }
}

TEST(PvsSearch, IncrementalKeysMatchKeysFromScratchInRandomGames) {
    std::mt19937 random(7);
    int played = 0;
    for (int game = 0; game < 6; ++game) {
        auto frame = FrameFromFen(StartFen);
        Game& g = *frame.View;
        std::uint64_t key = PositionKey(g, g.SideToMove);
        // The structure key of the evaluation's correction follows the moves too.
        std::uint64_t structure = StructureKey(g);
        for (int ply = 0; ply < 200; ++ply) {
            g.Ply = 0;
            if (!g.GenerateMoves()) break;
            const GeneratedMove m =
                g.MoveList[g.MovesBegin() + random() % (g.MovesEnd() - g.MovesBegin())];
            structure ^= StructureKeyChange(g, m.From, m.To);
            key = MakeWithKey(g, key, m.From, m.To);
            ++played;
            g.Ply = 0;
            ASSERT_EQ(key, PositionKey(g, g.SideToMove)) << "game " << game << " ply " << ply;
            ASSERT_EQ(structure, StructureKey(g)) << "game " << game << " ply " << ply;
        }
    }
    EXPECT_GT(played, 300);
}

// Every move of random games that checks is one the quick test lets through,
// and the test still leaves out most moves that do not.
TEST(PvsSearch, EveryCheckingMovePassesTheQuickCheckTest) {
    std::mt19937 random(5);
    int checks = 0, quiet = 0, leftOut = 0;
    for (int game = 0; game < 8; ++game) {
        auto frame = FrameFromFen(StartFen);
        Game& g = *frame.View;
        for (int ply = 0; ply < 200; ++ply) {
            g.Ply = 0;
            if (!g.GenerateMoves()) break;
            const int enemy = g.SideJustMoved;
            for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
                const GeneratedMove m = g.MoveList[i];
                const bool may = MayGiveCheck(g, m.From, m.To, g.KingSquare[enemy]);
                g.MakeMove(m.From, m.To);
                const bool gives = g.KingAttacked(enemy);
                g.UnmakeMove();
                if (gives) {
                    ++checks;
                    ASSERT_TRUE(may)
                        << "game " << game << " ply " << ply << " move " << m.From << "-" << m.To;
                } else {
                    ++quiet;
                    leftOut += may ? 0 : 1;
                }
            }
            const GeneratedMove m =
                g.MoveList[g.MovesBegin() + random() % (g.MovesEnd() - g.MovesBegin())];
            g.MakeMove(m.From, m.To);
        }
    }
    EXPECT_GT(checks, 100);
    EXPECT_GT(leftOut * 2, quiet);
}

TEST(PvsSearch, KeysTellSidesAndSquaresApart) {
    auto a = GameFromFen("4k4/9/9/9/9/9/9/9/9/R3K4 w");
    auto b = GameFromFen("4k4/9/9/9/9/9/9/9/9/1R2K4 w");
    EXPECT_NE(PositionKey(*a, Red), PositionKey(*a, Black));
    EXPECT_NE(PositionKey(*a, Red), PositionKey(*b, Red));
}

// True when the referee allows the side no move at all: the game is over.
bool HasNoLegalMove(const Game& shown, i16 side) {
    for (int from = 0; from < SquareCount; ++from)
        for (int to = 0; to < SquareCount; ++to)
            if (shown.IsLegalMove(from, to, side)) return false;
    return true;
}

// Self-play at a small node budget: every move the search names is legal in
// the game as shown, for either side to move.
TEST(PvsSearch, SelfPlayMovesAreLegal) {
    auto shown = GameFromFen(StartFen);
    PvsSearch search(16);
    search.Limits = {.BudgetMs = 0, .DepthCap = 30, .NodeCap = 1500};
    i16 side = Red;
    int plies = 0;
    for (; plies < 120; ++plies) {
        ComputerFrame frame = MakeComputerFrame(*shown, side);
        search.Think(*frame.View, false);
        if (search.BestMove.From < 0) {
            // No move only where the game is over.
            ASSERT_TRUE(HasNoLegalMove(*shown, side)) << "ply " << plies;
            break;
        }
        const int from = frame.ToShown(search.BestMove.From);
        const int to = frame.ToShown(search.BestMove.To);
        ASSERT_TRUE(shown->IsLegalMove(from, to, side))
            << "ply " << plies << ": " << MoveName(from, to);
        ASSERT_TRUE(shown->PushHistory(from, to, -1));
        shown->MovePiece(from, to);
        side = static_cast<i16>(1 - side);
    }
    EXPECT_GT(plies, 20);
}

struct MateCase {
    const char* Fen;
    int Moves; // mate in this many moves of the side to move
};

class PvsMate : public ::testing::TestWithParam<MateCase> {};

TEST_P(PvsMate, FindsTheMateAtItsDistance) {
    const MateCase c = GetParam();
    auto frame = FrameFromFen(c.Fen);
    PvsSearch search(16);
    // Pruning near the leaves may need an iteration or two beyond the mate's length.
    search.Limits = {.BudgetMs = 0, .DepthCap = 2 * c.Moves + 4, .NodeCap = 0};
    search.Think(*frame.View, false);
    EXPECT_EQ(search.Report.Score, MateScore - (2 * c.Moves - 1));
    ASSERT_GE(search.BestMove.From, 0);
    auto shown = GameFromFen(c.Fen);
    const auto [from, to] = testing::Shown(frame, search.BestMove);
    EXPECT_TRUE(shown->IsLegalMove(from, to, shown->SideToMove));
}

INSTANTIATE_TEST_SUITE_P(Mates, PvsMate,
                         ::testing::Values(MateCase{"3k5/9/9/9/9/9/9/9/9/R3K3R w", 1},
                                           MateCase{"4k4/4a4/9/9/9/9/9/9/4R4/3K1R3 w", 1},
                                           MateCase{"4k4/9/9/9/9/9/9/9/9/R2K4R w", 2},
                                           MateCase{"5k3/9/9/9/9/9/9/9/4H4/R2K5 w", 2},
                                           MateCase{"3ak4/9/9/9/9/9/9/9/9/R2K4R w", 3},
                                           MateCase{"4ka3/9/9/9/9/9/9/9/9/RR1K5 w", 3},
                                           // The mate in one with Black to move, mirrored.
                                           MateCase{"r3k3r/9/9/9/9/9/9/9/9/3K5 b", 1}));

// Held to a depth or a number of nodes, the search ends at a mate found; given
// a fixed time a move, or no limit at all, it deepens on to its ply limit and
// keeps the mate.
TEST(PvsSearch, AMateEndsOnlyASearchHeldToDepthOrNodes) {
    const char* fen = "4k4/9/9/9/9/9/9/9/9/R2K4R w"; // mate in two
    struct Case {
        PvsLimits Limits;
        bool Ends;
    };
    for (const Case c : {Case{{.BudgetMs = 0, .DepthCap = 40, .NodeCap = 0}, true},
                         Case{{.BudgetMs = 0, .DepthCap = MaxPly, .NodeCap = 1'000'000}, true},
                         Case{{.BudgetMs = 20000, .DepthCap = MaxPly, .NodeCap = 0}, false},
                         Case{{.BudgetMs = 0, .DepthCap = MaxPly, .NodeCap = 0}, false}}) {
        auto frame = FrameFromFen(fen);
        PvsSearch search(16);
        search.Limits = c.Limits;
        search.Think(*frame.View, false);
        const std::string limits = "budget " + std::to_string(c.Limits.BudgetMs) + " depth " +
                                   std::to_string(c.Limits.DepthCap);
        EXPECT_EQ(search.Report.Score, MateScore - 3) << limits;
        if (c.Ends)
            EXPECT_LE(search.Report.Depth, 6) << limits;
        else
            EXPECT_EQ(search.Report.Depth, MaxPly - 2) << limits;
        auto shown = GameFromFen(fen);
        const auto [from, to] = testing::Shown(frame, search.BestMove);
        EXPECT_TRUE(shown->IsLegalMove(from, to, shown->SideToMove)) << limits;
    }
}

// Two threads on one table: every move legal, and a stop ends both with a move.
TEST(PvsSearch, TwoThreadsPlayLegalMovesAndHeedAStop) {
    auto shown = GameFromFen(StartFen);
    PvsSearch search(14);
    search.SetThreads(2);
    ASSERT_EQ(search.Threads(), 2);
    search.Limits = {.BudgetMs = 0, .DepthCap = 30, .NodeCap = 3000};
    i16 side = Red;
    for (int plies = 0; plies < 40; ++plies) {
        ComputerFrame frame = MakeComputerFrame(*shown, side);
        search.Think(*frame.View, false);
        if (search.BestMove.From < 0) {
            // The threads do not repeat a game move for move, and one may
            // end in a mate before the last ply.
            ASSERT_TRUE(HasNoLegalMove(*shown, side)) << "ply " << plies;
            break;
        }
        const int from = frame.ToShown(search.BestMove.From);
        const int to = frame.ToShown(search.BestMove.To);
        ASSERT_TRUE(shown->IsLegalMove(from, to, side))
            << "ply " << plies << ": " << MoveName(from, to);
        ASSERT_TRUE(shown->PushHistory(from, to, -1));
        shown->MovePiece(from, to);
        side = static_cast<i16>(1 - side);
    }

    auto frame = FrameFromFen(StartFen);
    search.Limits = {.BudgetMs = 0, .DepthCap = 60, .NodeCap = 0};
    std::atomic<bool> stop{true};
    search.StopRequest = &stop;
    search.Think(*frame.View, false);
    EXPECT_GE(search.BestMove.From, 0);

    // Back to one thread: the helpers are gone and the search alone decides.
    search.SetThreads(1);
    EXPECT_EQ(search.Threads(), 1);
    search.StopRequest = nullptr;
    search.Limits = {.BudgetMs = 0, .DepthCap = 5, .NodeCap = 0};
    auto mate = FrameFromFen("3k5/9/9/9/9/9/9/9/9/R3K3R w");
    search.Think(*mate.View, false);
    EXPECT_EQ(search.Report.Score, MateScore - 1);
}

// With helpers beside it the main search still reports each depth once, in
// order, up to the one asked for, and keeps further lines whole.
TEST(PvsSearch, ThreeThreadsReportEveryDepthAndWholeLines) {
    PvsSearch search(16);
    search.SetThreads(3);
    const char* fen = "2bakab2/9/1cn4c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b";
    for (const int lines : {1, 3}) {
        auto frame = FrameFromFen(fen);
        search.MultiPv = lines;
        search.Limits = {.BudgetMs = 0, .DepthCap = 9, .NodeCap = 0};
        std::vector<int> depths;
        std::size_t shortest = PvsSearch::MaxLines;
        search.OnIteration = [&](const PvsReport& r) {
            depths.push_back(r.Depth);
            shortest = std::min(shortest, r.Lines.size());
        };
        search.Think(*frame.View, false);
        EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << lines << " lines";
        EXPECT_EQ(search.Report.Depth, 9) << lines << " lines";
        EXPECT_EQ(shortest, static_cast<std::size_t>(lines));
        auto shown = GameFromFen(fen);
        const auto [from, to] = testing::Shown(frame, search.BestMove);
        EXPECT_TRUE(shown->IsLegalMove(from, to, shown->SideToMove)) << lines << " lines";
    }
}

// The table keeps four positions a bucket; a fifth takes the place of the one
// worth least, the shallowest, or one from an older think before a deeper one.
TEST(SearchTable, KeepsFourABucketAndGivesWayByDepthAndAge) {
    SearchTable table(10); // 256 buckets of four
    // Keys that differ only above the bucket bits share a bucket.
    const std::uint64_t base = 0x1234'0000'0000'0005;
    auto key = [&](int i) { return base + std::uint64_t{256} * static_cast<std::uint64_t>(i); };
    const std::array depths{6, 2, 5, 4};
    for (int i = 0; i < 4; ++i) table.Store(key(i), 100 + i, 10 * i, 20 + i, depths[i], 3);
    SearchTable::Hit hit;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(table.Probe(key(i), hit)) << i;
        EXPECT_EQ((std::array{hit.Move, hit.Score, hit.Eval, hit.Depth, hit.Bound}),
                  (std::array{100 + i, 10 * i, 20 + i, depths[i], 3}));
    }
    EXPECT_FALSE(table.Probe(key(0) ^ (std::uint64_t{1} << 40), hit)) << "same bucket, other key";
    table.Store(key(1) + 1, 500, -30, SearchTable::NoEval, 1, 2);
    ASSERT_TRUE(table.Probe(key(1) + 1, hit)) << "another bucket";
    EXPECT_EQ(hit.Eval, SearchTable::NoEval);

    table.Store(key(4), 104, 7, 7, 3, 1);
    EXPECT_FALSE(table.Probe(key(1), hit)) << "the shallowest gave way";
    for (int i : {0, 2, 3, 4}) EXPECT_TRUE(table.Probe(key(i), hit)) << i;

    // Without a move the one known is kept.
    table.Store(key(4), -1, 9, 7, 5, 2);
    ASSERT_TRUE(table.Probe(key(4), hit));
    EXPECT_EQ(hit.Move, 104);
    EXPECT_EQ(hit.Score, 9);

    // A much shallower bound of the same think leaves a deeper result alone.
    table.Store(key(0), 100, -99, 20, 1, 1);
    ASSERT_TRUE(table.Probe(key(0), hit));
    EXPECT_EQ(hit.Score, 0);

    // In a new think the old entries give way first, the shallowest of them first.
    table.NextAge();
    table.Store(key(5), 105, 0, 0, 1, 3);
    EXPECT_FALSE(table.Probe(key(3), hit)) << "depth 4, the shallowest of the old ones";
    for (int i : {0, 2, 4, 5}) EXPECT_TRUE(table.Probe(key(i), hit)) << i;

    table.Clear();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(table.Probe(key(i), hit)) << i;
}

TEST(SearchTable, SizeFollowsTheHashSetting) {
    for (auto [megabytes, bits] : {std::pair{1, 16}, {3, 17}, {16, 20}, {1024, 26}, {0, 16}}) {
        EXPECT_EQ(TableBitsForMegabytes(megabytes), bits) << megabytes << " MB";
        if (megabytes <= 16) {
            EXPECT_EQ(SearchTable(bits).SlotCount(), std::size_t{1} << bits);
        }
    }
}

TEST(PvsSearch, NoMoveLeavesBestMoveEmpty) {
    // Black to move is mated already.
    auto frame = FrameFromFen("3k4R/7R1/9/9/9/9/9/9/9/4K4 b");
    PvsSearch search(16);
    search.Limits = {.BudgetMs = 0, .DepthCap = 4, .NodeCap = 0};
    search.Think(*frame.View, false);
    EXPECT_EQ(search.BestMove.From, -1);
}

TEST(PvsSearch, LeavesTheGameAsItFoundIt) {
    auto frame = FrameFromFen("r1bakab1r/9/1cn4c1/p1p1p1p1p/9/2P3n2/P3P1P1P/1C2C1N2/9/RNBAKAB1R b");
    Game& g = *frame.View;
    const Position before = g;
    const i16 plyCount = g.PlyCount;
    PvsSearch search(16);
    search.Limits = {.BudgetMs = 0, .DepthCap = 30, .NodeCap = 20000};
    search.Think(g, false);
    EXPECT_EQ(static_cast<const Position&>(g), before);
    EXPECT_EQ(g.PlyCount, plyCount);
    EXPECT_GE(search.BestMove.From, 0);
}

TEST(PvsSearch, AStopRequestEndsTheSearchWithAMove) {
    auto frame = FrameFromFen(StartFen);
    PvsSearch search(16);
    search.Limits = {.BudgetMs = 0, .DepthCap = 60, .NodeCap = 0};
    std::atomic<bool> stop{true};
    search.StopRequest = &stop;
    search.Think(*frame.View, false);
    EXPECT_GE(search.BestMove.From, 0);
}

// Seen from the other side (colours swapped, board turned) every feature of
// the evaluation and the placement score change their sign, in openings,
// middle games and endings of random play alike; and the score is the sum of
// weighted terms that the tuning tool sees.
TEST(PvsSearch, EvaluationTurnsWithTheBoard) {
    std::mt19937 random(11);
    int compared = 0;
    std::array<bool, EvalFeatureCount> seen{};
    for (int game = 0; game < 8; ++game) {
        auto shown = GameFromFen(StartFen);
        i16 side = Red;
        for (int ply = 0; ply < 160; ++ply) {
            const ComputerFrame mine = MakeComputerFrame(*shown, side);
            const ComputerFrame theirs = MakeComputerFrame(*shown, static_cast<i16>(1 - side));
            const EvalFeatures a = ExtractFeatures(*mine.View);
            const EvalFeatures b = ExtractFeatures(*theirs.View);
            for (int i = 0; i < EvalFeatureCount; ++i) {
                ASSERT_EQ(a[i], -b[i]) << "feature " << i << " game " << game << " ply " << ply;
                seen[i] = seen[i] || a[i] != 0;
            }
            mine.View->SideToMove = 0;
            theirs.View->SideToMove = 0;
            ASSERT_EQ(EvaluateStrong(*mine.View) + EvaluateStrong(*theirs.View),
                      2 * TunedWeights.Mover)
                << "game " << game << " ply " << ply;
            // The score is the weighted sum the tuning tool fits.
            std::vector<PlaceTerm> places;
            const int lateness = ExtractPlaces(*mine.View, places);
            int sum = TunedWeights.Mover, lateSum = 0;
            for (int i = 0; i < EvalFeatureCount; ++i) sum += TunedWeights.Terms[i] * a[i];
            for (const PlaceTerm& p : places) {
                const int index = p.Index % LatePlaceBase;
                const PlaceWeights& table =
                    p.Index < LatePlaceBase ? TunedWeights.Place : TunedWeights.LatePlace;
                (p.Index < LatePlaceBase ? sum : lateSum) +=
                    table[index / PlaceCells][index % PlaceCells] * p.Sign;
            }
            sum += lateSum * lateness / LateScale;
            ASSERT_EQ(EvaluateStrong(*mine.View), sum) << "game " << game << " ply " << ply;
            ++compared;
            Game& g = *mine.View;
            g.Ply = 0;
            if (!g.GenerateMoves()) break;
            const GeneratedMove m =
                g.MoveList[g.MovesBegin() + random() % (g.MovesEnd() - g.MovesBegin())];
            const int from = mine.ToShown(m.From), to = mine.ToShown(m.To);
            shown->PushHistory(from, to, -1);
            shown->MovePiece(from, to);
            side = static_cast<i16>(1 - side);
        }
    }
    EXPECT_GT(compared, 500);
    // Every feature took part somewhere, so none is compared only as zero.
    for (int i = 0; i < EvalFeatureCount; ++i) EXPECT_TRUE(seen[i]) << "feature " << i;
}

// The chariot on e5 is attacked by the soldier on e6, which the horse on c7
// guards: taking the soldier gives the chariot for it.
TEST(PvsSearch, DoesNotGiveTheChariotForAGuardedSoldier) {
    const char* fen = "5k3/9/2n6/4p4/4R4/9/9/9/9/3K5 w";
    auto frame = FrameFromFen(fen);
    PvsSearch search(16);
    search.Limits = {.BudgetMs = 0, .DepthCap = 5, .NodeCap = 0};
    search.Think(*frame.View, false);
    const auto [from, to] = testing::Shown(frame, search.BestMove);
    EXPECT_EQ(MoveName(from, 0).substr(0, 2), "e5");
    EXPECT_NE(MoveName(from, to), "e5e6");
    EXPECT_GT(search.Report.Score, 500); // the chariot is kept
}

// Red's chariot has checked the black king up and down the i file once round;
// Black has a cannon more. Under the Asian rules a perpetual
// check loses: Red must not check again, and Black, checked again, steps back
// into the cycle that Red would lose rather than block with the cannon. Under
// the program's own rule the repetition is only a draw: Red, behind, takes it.
TEST(PvsSearch, ScoresARepetitionAsTheRulesRuleIt) {
    const char* fen = "3k5/8R/9/9/9/r5c2/9/9/9/4K4 w";
    struct Case {
        const char* Shows;
        RuleSet Rules;
        const char* Played;
        const char* Wanted;
        bool Equal; // the best move is Wanted, or anything else
    };
    const Case cases[] = {
        {"Red does not check for the third time round", RuleSet::Asian, "i8i9 d9d8 i9i8 d8d9",
         "i8i9", false},
        {"Red takes the draw the program's rule gives", RuleSet::Program, "i8i9 d9d8 i9i8 d8d9",
         "i8i9", true},
        {"Black walks into the cycle Red loses", RuleSet::Asian, "i8i9 d9d8 i9i8 d8d9 i8i9", "d9d8",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shows);
        auto shown = GameFromFen(fen);
        shown->Rules = c.Rules;
        i16 side = Red;
        std::istringstream in(c.Played);
        std::string word;
        while (in >> word) {
            const int from = ParseSquareName(word.substr(0, 2)),
                      to = ParseSquareName(word.substr(2));
            ASSERT_TRUE(shown->IsLegalMove(from, to, side)) << word;
            shown->PushHistory(from, to, -1);
            shown->MovePiece(from, to);
            side = static_cast<i16>(1 - side);
        }
        auto frame = MakeComputerFrame(*shown, side);
        PvsSearch search(16);
        search.Limits = {.BudgetMs = 0, .DepthCap = 5, .NodeCap = 0};
        search.Think(*frame.View, false);
        const auto [from, to] = testing::Shown(frame, search.BestMove);
        ASSERT_TRUE(IsSquare(from));
        if (c.Equal)
            EXPECT_EQ(MoveName(from, to), c.Wanted);
        else
            EXPECT_NE(MoveName(from, to), c.Wanted);
    }
}

} // namespace
} // namespace xq
