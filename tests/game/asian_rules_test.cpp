// The Asian rules' rulings: repeated cycles, the move limit, dead draws, and
// what counts as a chase.
#include "game/asian_rules.h"

#include "test_util.h"

#include <sstream>
#include <string>

namespace xq {
namespace {

// A game laid from a FEN and played through ICCS moves; every move must obey
// the movement rules.
struct Played {
    std::unique_ptr<Game> G;
    i16 ToMove = Red;
};

Played Play(std::string_view fen, const std::string& moves, RuleSet rules = RuleSet::Asian) {
    auto parsed = ParseFenLayout(fen);
    EXPECT_TRUE(parsed.Ok()) << fen << ": " << parsed.Error();
    Played p{std::make_unique<Game>(), Red};
    if (!parsed) return p;
    static_cast<Position&>(*p.G) = parsed->Board;
    p.G->Rules = rules;
    p.ToMove = parsed->SideToMove;
    std::istringstream in(moves);
    std::string word;
    while (in >> word) {
        const int from = ParseSquareName(word.substr(0, 2)),
                  to = ParseSquareName(word.substr(2, 2));
        EXPECT_TRUE(p.G->IsLegalMove(from, to, p.ToMove)) << fen << " " << word;
        p.G->PushHistory(from, to, -1);
        p.G->MovePiece(from, to);
        p.ToMove = static_cast<i16>(1 - p.ToMove);
    }
    return p;
}

std::string Twice(const std::string& cycle) {
    return cycle + " " + cycle;
}

// The same game with Black at the bottom, as the window shows it to Black.
Played Turned(const Played& p) {
    Played t{std::make_unique<Game>(*p.G), p.ToMove};
    t.G->RotateBoard();
    for (int k = 0; k < t.G->PlyCount; ++k) {
        HistoryEntry& e = t.G->MoveHistory[k];
        e.From = static_cast<i16>(89 - e.From);
        e.To = static_cast<i16>(89 - e.To);
    }
    t.G->FindKings();
    return t;
}

std::string Describe(const Ruling& r) {
    std::ostringstream out;
    out << "outcome " << static_cast<int>(r.Outcome) << ", reason " << static_cast<int>(r.Reason)
        << ", culprit " << r.Culprit << ", chased " << r.ChasedKind;
    return out.str();
}

struct CycleCase {
    const char* Shows;
    const char* Fen;
    const char* Cycle; // played twice: the start position stands a third time
    Ruling Expected;
};

TEST(AsianRules, RepeatedCyclesAreRuledByWhatEachSideDid) {
    const CycleCase cases[] = {
        {"Red checks with every move, the black king steps aside: Red loses",
         "3k5/8R/9/9/9/9/9/9/9/4K4 w",
         "i8i9 d9d8 i9i8 d8d9",
         {Verdict::BlackWins, RulingReason::PerpetualCheck, Red, Empty}},
        {"a chariot chases an unprotected horse from file to file: Red loses",
         "1n2k4/9/9/9/9/9/R8/9/9/3K5 w",
         "a3b3 b9a7 b3a3 a7b9",
         {Verdict::BlackWins, RulingReason::PerpetualChase, Red, Horse}},
        {"a chariot chases an unprotected cannon along a rank: Red loses",
         "4k4/9/1c7/9/9/9/R8/9/9/3K5 w",
         "a3b3 b7a7 b3a3 a7b7",
         {Verdict::BlackWins, RulingReason::PerpetualChase, Red, Cannon}},
        {"a horse chases an unprotected chariot: Red loses",
         "1r2k4/9/1N6R/9/9/9/9/9/9/3K5 w",
         "b7d8 b9a9 d8b7 a9b9",
         {Verdict::BlackWins, RulingReason::PerpetualChase, Red, Chariot}},
        {"a horse chases a chariot that another chariot protects: still a chase",
         "1r5r1/4k4/1N6R/9/9/9/9/9/9/3K5 w",
         "b7d8 b9a9 d8b7 a9b9",
         {Verdict::BlackWins, RulingReason::PerpetualChase, Red, Chariot}},
        {"a chariot attacks a horse that is protected on both its squares: a draw",
         "2b1k4/8r/n8/9/9/9/2R6/9/9/3K5 w",
         "c3a3 a7c8 a3c3 c8a7",
         {Verdict::Draw, RulingReason::Repetition, NoSide, Empty}},
        {"the red king follows an unprotected cannon: a king's attack is no chase",
         "5k3/9/9/9/9/9/9/3c5/4K4/9 w",
         "e1e2 d2d1 e2e1 d1d2",
         {Verdict::Draw, RulingReason::Repetition, NoSide, Empty}},
        {"both sides shuttle without attacking anything: a draw",
         "r3k4/9/9/9/9/9/9/9/9/3K4R w",
         "i0i1 a9a8 i1i0 a8a9",
         {Verdict::Draw, RulingReason::Repetition, NoSide, Empty}},
        {"a horse checks, then goes back to attack a chariot, and again: Red loses",
         "5r3/3k5/6N2/8n/9/5N3/c8/8R/9/4K4 w",
         "g7e6 d8d9 e6g7 d9d8",
         {Verdict::BlackWins, RulingReason::CheckAndChase, Red, Chariot}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.Shows);
        const Played once = Play(c.Fen, c.Cycle);
        EXPECT_EQ(JudgeGame(*once.G, once.ToMove), Ruling{}) << "twice is not yet a repetition";
        const Played p = Play(c.Fen, Twice(c.Cycle));
        const Ruling r = JudgeGame(*p.G, p.ToMove);
        EXPECT_EQ(r, c.Expected) << Describe(r);
        const Played turned = Turned(p);
        ASSERT_EQ(turned.G->BottomSide(), Black);
        EXPECT_EQ(JudgeGame(*turned.G, turned.ToMove), c.Expected) << "with Black at the bottom";
        // The program's own rule has no rulings on repetitions.
        Played program = Play(c.Fen, "");
        program.G = std::make_unique<Game>(*p.G);
        program.G->Rules = RuleSet::Program;
        EXPECT_EQ(JudgeGame(*program.G, p.ToMove), Ruling{});
    }
}

TEST(AsianRules, WhoLosesWhenBothSidesAreToBlame) {
    constexpr Conduct Idle = Conduct::Idle, Chasing = Conduct::Chasing,
                      Both = Conduct::CheckingAndChasing, Checking = Conduct::Checking;
    struct Case {
        Conduct RedDid, BlackDid;
        Ruling Expected;
    };
    const Ruling draw{Verdict::Draw, RulingReason::Repetition, NoSide, Empty};
    const Case cases[] = {
        {Checking, Checking, draw},
        {Chasing, Chasing, draw},
        {Both, Chasing, draw},
        {Idle, Idle, draw},
        {Checking, Chasing, {Verdict::BlackWins, RulingReason::PerpetualCheck, Red, Empty}},
        {Chasing, Checking, {Verdict::RedWins, RulingReason::PerpetualCheck, Black, Empty}},
        {Both, Checking, {Verdict::RedWins, RulingReason::PerpetualCheck, Black, Empty}},
        {Idle, Chasing, {Verdict::RedWins, RulingReason::PerpetualChase, Black, Horse}},
        {Both, Idle, {Verdict::BlackWins, RulingReason::CheckAndChase, Red, Cannon}},
    };
    for (const Case& c : cases) {
        CycleConduct cycle;
        cycle.Of[Red] = c.RedDid;
        cycle.Of[Black] = c.BlackDid;
        cycle.ChasedKind = {Horse, Cannon};
        const Ruling r = RuleCycle(cycle);
        EXPECT_EQ(r, c.Expected) << static_cast<int>(c.RedDid) << " against "
                                 << static_cast<int>(c.BlackDid) << ": " << Describe(r);
    }
}

struct TargetCase {
    const char* Shows;
    const char* Fen;
    const char* Chased; // Red's chase targets, ICCS squares separated by spaces
};

TEST(AsianRules, WhatCountsAsAChase) {
    const TargetCase cases[] = {
        {"a chariot attacks an unprotected horse", "4k4/9/9/9/2n6/9/9/2R6/9/3K5 w", "c5"},
        {"the elephant protects the horse", "4k4/9/4b4/9/2n6/9/9/2R6/9/3K5 w", ""},
        {"a horse attacks a protected chariot", "4k4/9/4b4/9/2r6/9/1N7/9/9/3K5 w", "c5"},
        {"a cannon attacks a protected chariot", "4k4/9/4b4/9/2r6/9/2P6/9/2C6/3K5 w", "c5"},
        {"a chariot offers a trade to a chariot", "4k4/9/9/9/2r6/9/9/2R6/9/3K5 w", ""},
        {"two horses that can take each other", "4k4/9/9/9/2n6/9/1N7/9/9/3K5 w", ""},
        {"a horse that cannot take its attacker back", "4k4/9/9/9/2n6/2P6/1N7/9/9/3K5 w", "c5"},
        {"the king attacks an unprotected cannon", "5k3/9/9/9/9/9/9/3cK4/9/9 w", ""},
        {"an uncrossed soldier attacks a horse", "4k4/9/9/9/2n6/2P6/9/9/9/3K5 w", ""},
        {"a crossed soldier attacks a horse", "4k4/9/9/2n6/2P6/9/9/9/9/3K5 w", "c6"},
        {"a chariot attacks a soldier at home", "4k4/9/9/2p6/9/9/9/2R6/9/3K5 w", ""},
        {"a chariot attacks a soldier across the river", "4k4/9/9/9/9/2p6/9/2R6/9/3K5 w", "c4"},
        {"the attacker is pinned to its king", "3k5/9/4r4/9/9/9/2n1R4/9/9/4K4 w", ""},
        {"the protector is pinned to its king", "R1r1k4/9/9/9/2n6/9/9/2R6/9/3K5 w", "c5"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.Shows);
        const Played p = Play(c.Fen, "");
        std::bitset<SquareCount> want;
        std::istringstream in(c.Chased);
        std::string name;
        while (in >> name) want.set(ParseSquareName(name));
        const Position before = *p.G;
        EXPECT_EQ(ChaseTargets(*p.G, Red), want);
        EXPECT_EQ(static_cast<const Position&>(*p.G), before) << "the board is left as found";
    }
}

// Red's chariot tours seven squares and Black's eight, so no position stands
// a third time within 120 plies. With `checks` Red's other chariot checks
// the black king once every four plies and the king steps aside.
std::string LongGame(int plies, bool checks) {
    const char* red[] = {"a1a2", "a2c2", "c2c1", "c1b1", "b1b0", "b0a0", "a0a1"};
    const char* black[] = {"g7g6", "g6g5", "g5g4", "g4h4", "h4h5", "h5h6", "h6h7", "h7g7"};
    std::string moves;
    int made = 0, round = 0;
    const auto add = [&](const char* m) {
        if (made++ < plies) moves += std::string(m) + " ";
    };
    while (made < plies) {
        if (checks) {
            add(round % 2 == 0 ? "i8i9" : "i9i8");
            add(round % 2 == 0 ? "d9d8" : "d8d9");
        }
        add(red[round % 7]);
        add(black[round % 8]);
        ++round;
    }
    return moves;
}

TEST(AsianRules, SixtyMovesWithoutACaptureAreDrawn) {
    const char* quiet = "3k5/9/6r2/9/9/9/9/9/R8/5K3 w";
    const Ruling limit{Verdict::Draw, RulingReason::MoveLimit, NoSide, Empty};
    for (const int plies : {119, 120}) {
        const Played p = Play(quiet, LongGame(plies, false));
        EXPECT_EQ(JudgeGame(*p.G, p.ToMove), plies == 120 ? limit : Ruling{}) << plies;
    }
    // A capture starts the count again: here the first ply takes a soldier.
    const Played captured = Play("3k5/9/6r2/9/9/9/9/p8/R8/5K3 w", LongGame(120, false));
    EXPECT_EQ(JudgeGame(*captured.G, captured.ToMove), Ruling{});
    // With checks: the check plies are 1, 5, 9, ...; a side's checks beyond its
    // tenth do not count, so after P plies P - (ceil(P / 4) - 10) count, 120
    // for the first time at P = 147.
    const char* checking = "3k5/8R/6r2/9/9/9/9/9/R8/5K3 w";
    for (const int plies : {120, 146, 147}) {
        const Played p = Play(checking, LongGame(plies, true));
        EXPECT_EQ(JudgeGame(*p.G, p.ToMove), plies == 147 ? limit : Ruling{}) << plies;
    }
    // The program's own rule has no move limit.
    const Played program = Play(quiet, LongGame(120, false), RuleSet::Program);
    EXPECT_EQ(JudgeGame(*program.G, program.ToMove), Ruling{});
}

TEST(AsianRules, NoPieceThatCanMateIsADraw) {
    const Ruling dead{Verdict::Draw, RulingReason::NoAttackers, NoSide, Empty};
    struct Case {
        const char* Shows;
        const char* Fen;
        const char* Moves;
        Ruling Expected;
    };
    const Case cases[] = {
        {"kings, advisors and elephants only", "2bak4/4a4/9/9/9/9/9/4B4/4A4/3AK4 w", "", dead},
        {"a soldier at home can still cross", "3ak4/9/9/9/9/9/4P4/9/9/3K5 w", "", Ruling{}},
        {"a soldier on the last rank still attacks", "3kP4/9/9/9/9/9/9/9/9/3K5 b", "", Ruling{}},
        {"a horse is enough", "3k5/9/9/9/9/9/9/9/9/3K1N3 w", "", Ruling{}},
        {"the last soldier taken", "3k5/9/9/9/9/9/9/9/4p4/3AK4 w", "d0e1", dead},
        {"mated, even without attackers left on the mated side", "3k4R/7R1/9/9/9/9/9/9/9/4K4 b", "",
         Ruling{Verdict::RedWins, RulingReason::NoMove, NoSide, Empty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shows);
        const Played p = Play(c.Fen, c.Moves);
        EXPECT_EQ(JudgeGame(*p.G, p.ToMove), c.Expected) << Describe(JudgeGame(*p.G, p.ToMove));
    }
    // The program's own rule rules only a side without a move.
    const Played program = Play("2bak4/4a4/9/9/9/9/9/4B4/4A4/3AK4 w", "", RuleSet::Program);
    EXPECT_EQ(JudgeGame(*program.G, program.ToMove), Ruling{});
    const Played mated = Play("3k4R/7R1/9/9/9/9/9/9/9/4K4 b", "", RuleSet::Program);
    EXPECT_EQ(JudgeGame(*mated.G, mated.ToMove).Outcome, Verdict::RedWins);
}

} // namespace
} // namespace xq
