// Time controls: the clock model with times handed in, and games at one
// machine and against the computer under each kind of control with a fake
// monotonic clock.
#include "fakes.h"

#include "flow/time_control.h"
#include "game/position.h"
#include "records/record_file.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

// Times are in seconds. The byo-yomi fields stay zero, which is what lets a parsed term compare
// equal to the control built here.
TimeControl Increment(int base, int increment) {
    return {TimeKind::Increment, base, increment, 0, 0};
}
TimeControl ByoYomi(int base, int period, int periods) {
    return {TimeKind::ByoYomi, base, 0, period, periods};
}

TEST(TimeControlTerm, WrittenAndReadBack) {
    struct Case {
        TimeControl Control;
        std::string Term;
    };
    // A base of zero is accepted for byo-yomi, where the periods alone give time to play, while
    // "0+5" is among the refused terms below.
    for (const Case& c : std::vector<Case>{{{}, "none"},
                                           {Increment(600, 5), "600+5"},
                                           {Increment(60, 0), "60+0"},
                                           {ByoYomi(1200, 30, 3), "1200/30x3"},
                                           {ByoYomi(0, 10, 1), "0/10x1"}}) {
        SCOPED_TRACE(c.Term);
        EXPECT_EQ(TimeControlTerm(c.Control), c.Term);
        EXPECT_EQ(ParseTimeControlTerm(c.Term), c.Control);
    }
}

TEST(TimeControlTerm, BrokenOrImpossibleTermsAreRefused) {
    // Besides broken syntax, the list holds well-formed terms with values out of range: no periods
    // or eleven, a period of zero, a base of 36001 s, an increment of 601 s, and a number too
    // large for a 32-bit int. Stray characters before or after the term refuse it too.
    for (const char* term :
         {"", "600", "600+", "+5", "600+5x", "-600+5", "0+5", "600/30", "600/30x0", "600/0x1",
          "600/30x11", "36001+0", "600+601", "9999999999+1", "600+5;", " 600+5", "none "}) {
        SCOPED_TRACE(term);
        EXPECT_FALSE(ParseTimeControlTerm(term));
    }
}

TEST(TimeControlWords, SayTheControlAsThePlayerReadsIt) {
    EXPECT_EQ(TimeControlWords({}), "不限时");
    EXPECT_EQ(TimeControlWords(Increment(600, 5)), "10分 + 5秒");
    // A single period is written without a count, and main time of zero is left out of the words.
    EXPECT_EQ(TimeControlWords(ByoYomi(1200, 30, 1)), "20分后读秒30秒");
    EXPECT_EQ(TimeControlWords(ByoYomi(0, 20, 3)), "读秒20秒 (3次)");
}

// One side's clock after thinking usedMs in one turn, from a full start.
TEST(GameClocks, OneTurnUnderEachKindOfControl) {
    struct Case {
        const char* Name;
        TimeControl Control;
        long long UsedMs;
        ClockReading Expected; // while still running
        SideTime AfterMove;    // when it moved at that moment
    };
    // Under 10 s with three periods of 5 s, 12 s of thought is 2 s into the first period: three
    // are left, with 3 s on the current one. At 15 s that period is exactly used up, so two are
    // left and the next shows its full 5 s. At 10 + 3 * 5 = 25 s nothing remains and the flag
    // falls.
    const std::vector<Case> cases{
        {"no control never runs out", {}, 99'000'000, {0, 0, false, 0, false}, {0, 0}},
        {"increment added after the move",
         Increment(60, 2),
         10'000,
         {50'000, 0, false, 0, false},
         {52'000, 0}},
        {"increment: the last millisecond still counts",
         Increment(60, 2),
         59'999,
         {1, 0, false, 0, false},
         {2'001, 0}},
        {"increment: flag at the base", Increment(60, 2), 60'000, {0, 0, false, 0, true}, {0, 0}},
        {"byo-yomi: into the first period",
         ByoYomi(10, 5, 3),
         12'000,
         {0, 3, true, 3'000, false},
         {0, 3}},
        {"byo-yomi: a period used up in full is gone",
         ByoYomi(10, 5, 3),
         15'000,
         {0, 2, true, 5'000, false},
         {0, 2}},
        {"byo-yomi: the last period runs out",
         ByoYomi(10, 5, 3),
         25'000,
         {0, 0, true, 0, true},
         {0, 0}},
        {"byo-yomi without main time",
         ByoYomi(0, 30, 1),
         29'000,
         {0, 1, true, 1'000, false},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameClocks clocks;
        clocks.Reset(c.Control);
        // Starting at 1000 instead of 0 shows that the clock measures from the start of the turn
        // and not from the zero of the time source.
        clocks.Run(Red, 1000);
        const ClockReading r = clocks.Read(Red, 1000 + c.UsedMs);
        EXPECT_EQ(r.MainMs, c.Expected.MainMs);
        EXPECT_EQ(r.PeriodsLeft, c.Expected.PeriodsLeft);
        EXPECT_EQ(r.InByoYomi, c.Expected.InByoYomi);
        EXPECT_EQ(r.PeriodMs, c.Expected.PeriodMs);
        EXPECT_EQ(r.Flagged, c.Expected.Flagged);
        EXPECT_FALSE(clocks.Flagged(Black, 1000 + c.UsedMs)) << "the waiting clock stands";
        // Reading has charged nothing, so the move is charged once, from the full start. A move
        // made at the moment of the flag earns no increment: the time stays at zero.
        clocks.Moved(1000 + c.UsedMs);
        EXPECT_EQ(clocks.TimeOf(Red), c.AfterMove);
        EXPECT_EQ(clocks.Runner(), Black);
    }
}

TEST(GameClocks, ByoYomiPeriodIsRenewedByEveryMove) {
    GameClocks clocks;
    clocks.Reset(ByoYomi(0, 10, 2));
    long long now = 0;
    clocks.Run(Red, now);
    // Nine seconds a move, many moves: no period is lost.
    for (int i = 0; i < 20; ++i) {
        // Each side makes ten moves and uses 90 s in all, far more than its two periods of 10 s
        // together, yet each turn stays inside one period.
        now += 9'000;
        EXPECT_FALSE(clocks.Flagged(clocks.Runner(), now));
        clocks.Moved(now);
    }
    EXPECT_EQ(clocks.TimeOf(Red), (SideTime{0, 2}));
    EXPECT_EQ(clocks.TimeOf(Black), (SideTime{0, 2}));
}

TEST(GameClocks, TakeBackRestoresTheTimesBeforeTheEarliestMove) {
    GameClocks clocks;
    clocks.Reset(Increment(60, 5));
    clocks.Run(Red, 0);
    clocks.Moved(20'000); // Red 45 s
    clocks.Moved(30'000); // Black 55 s
    clocks.Moved(33'000); // Red 47 s
    ASSERT_EQ(clocks.Plies(), 3);
    // Undoes Red's second move and Black's first, leaving one ply. Red returns to the 45 s it had
    // after its first move and Black to its full 60 s. The 7 s between the last move and the
    // take-back are charged to nobody.
    clocks.TakeBack(2, Black, 40'000);
    EXPECT_EQ(clocks.Plies(), 1);
    EXPECT_EQ(clocks.TimeOf(Red), (SideTime{45'000, 0}));
    EXPECT_EQ(clocks.TimeOf(Black), (SideTime{60'000, 0}));
    EXPECT_EQ(clocks.Runner(), Black);
    EXPECT_EQ(clocks.Read(Black, 41'000).MainMs, 59'000) << "runs again from the take-back";
}

TEST(GameClocks, PossibleTimesUnderTheControl) {
    GameClocks inc;
    inc.Reset(Increment(60, 5));
    EXPECT_TRUE(inc.Possible({60'000, 0}, 0));
    // The second argument is how many increments may have been earned: 60 s + 2 * 5 s = 70 s is
    // the exact ceiling, and one millisecond more is refused.
    EXPECT_TRUE(inc.Possible({70'000, 0}, 2));
    EXPECT_FALSE(inc.Possible({70'001, 0}, 2)) << "more than base and increments";
    EXPECT_FALSE(inc.Possible({-1, 0}, 2));
    EXPECT_FALSE(inc.Possible({1'000, 1}, 2)) << "no periods under an increment";
    GameClocks byo;
    byo.Reset(ByoYomi(60, 10, 3));
    EXPECT_TRUE(byo.Possible({0, 3}, 5));
    EXPECT_FALSE(byo.Possible({60'001, 3}, 5));
    EXPECT_FALSE(byo.Possible({0, 4}, 5));
    EXPECT_FALSE(byo.Possible({0, 0}, 5)) << "a side with no period left has lost";
    GameClocks none;
    none.Reset({});
    // With no control there is no time to hold, so even zeros are refused.
    EXPECT_FALSE(none.Possible({0, 0}, 0));
}

TEST(SideTimeTerm, ReadOnlyWhatItWrites) {
    EXPECT_EQ(SideTimeTerm({83'000, 2}), "83000,2");
    EXPECT_EQ(ParseSideTimeTerm("83000,2"), (SideTime{83'000, 2}));
    // The reader wants two plain non-negative numbers, milliseconds and periods, with nothing
    // after them; signs, exponents and an oversized time are refused.
    for (const char* bad : {"", "83000", "83000,", ",2", "-5,0", "83000,2,", "1e5,0", "99999999,0"})
        EXPECT_FALSE(ParseSideTimeTerm(bad)) << bad;
}

// The main-time results follow from a thirtieth of the clock plus three quarters of the increment:
// 60000 / 30 + 750 = 2750, and 5000 / 30 + 750 = 916. The level's own 3000 ms caps this, and 50 ms
// is the floor. Inside a period the plan stays well short of its end: 1300 of 2000 ms, 400 of 1000
// ms. With 100 ms of main time left, the period behind it still lets the move take 1003 ms.
TEST(PlanMoveTime, ShareOfTheClockNeverPastTheFlag) {
    auto main = [](long long ms) { return ClockReading{ms, 0, false, 0, false}; };
    auto period = [](long long ms, int left) { return ClockReading{0, left, true, ms, false}; };
    struct Case {
        const char* Name;
        TimeControl Control;
        ClockReading Left;
        int Expected;
    };
    const std::vector<Case> cases{
        {"no control: the level's own", {}, main(0), 0},
        {"1 min + 1 s at the start", Increment(60, 1), main(60'000), 2'750},
        {"10 min + 5 s: the level's own time is the most", Increment(600, 5), main(600'000), 3'000},
        {"short: faster", Increment(60, 1), main(5'000), 916},
        {"very short: a thirtieth, but at least 50 ms", Increment(60, 0), main(1'000), 50},
        {"nothing left but the floor", Increment(60, 0), main(100), 50},
        {"byo-yomi of 30 s", ByoYomi(0, 30, 1), period(30'000, 1), 3'000},
        {"byo-yomi of 2 s", ByoYomi(0, 2, 1), period(2'000, 1), 1'300},
        {"byo-yomi of 1 s", ByoYomi(0, 1, 1), period(1'000, 1), 400},
        {"main time nearly gone, the period behind it", ByoYomi(60, 2, 1), main(100), 1'003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PlanMoveTime(c.Control, c.Left, 3'000), c.Expected);
    }
}

// ---- Games in the window -------------------------------------------------------

std::string Board(std::initializer_list<std::pair<int, char>> pieces) {
    // 'N' marks an empty square, so a test lists just the pieces it needs. Squares run nine to a
    // row from the top left.
    std::string text(90, 'N');
    for (auto [square, c] : pieces) text[square] = c;
    return text;
}

// Plays whole games on the form with faked time, dialogs, sounds and engine. Start has to come
// first; after it, Pass moves the clock and the label texts, chat and beeps are read back. F is
// declared before Form because members are initialised in that order and Form refers to the form F
// owns.
struct ClockGame {
    explicit ClockGame(Settings settings = {}) : F(settings) {}
    FormFixture F;
    TChessForm& Form = *F.Form;

    // Chooses the way of play under `control` and, with a board text, lays it before "开战".
    void Start(PlayChoice play, const TimeControl& control, const std::string& board = "") {
        F.Dialog.Mode = ModeAnswer{play, NetChoice::Server, "", 1, false, control};
        // The first click takes the choice of play from the dialog and the second starts the game.
        // A custom board has to be laid between the two, so that play and clocks start from it.
        Form.NewLabelClick();
        if (!board.empty()) {
            Form.MutableBoard().TextToBoard(board);
            Form.MutableBoard().CountPieces();
        }
        Form.NewLabelClick();
    }
    // Time passes; the window's timer ticks once at its end.
    void Pass(long long ms) {
        // The whole span goes by before the single tick, so seconds in between are never seen by
        // the timer. Tests that count beeps therefore pass one second at a time.
        F.Time.Ms += ms;
        Form.ChessTimerTimer();
    }
    std::string Mine() const { return F.Caption(Form.Controls().MyTimeLabel1); }
    std::string Theirs() const { return F.Caption(Form.Controls().EnemyTimeLabel1); }
    // The pane wraps long lines: a text is looked for in all of it.
    bool Said(const std::string& text) const {
        std::string all;
        // Joined without a separator, so that a sentence broken over two lines can be found again.
        for (const std::string& line : F.ChatTexts()) all += line;
        return all.find(text) != std::string::npos;
    }
    int Beeps() const {
        return static_cast<int>(
            std::count(F.Sounds.Played.begin(), F.Sounds.Played.end(), "clock_beep"));
    }
};

TEST(ClockGames, IncrementAtOneMachineToTheFlagFall) {
    ClockGame g;
    g.Start(PlayChoice::SameMachine, Increment(60, 5));
    EXPECT_EQ(g.Mine(), "01:00");
    EXPECT_EQ(g.Theirs(), "01:00");
    g.Pass(10'000);
    EXPECT_EQ(g.Mine(), "00:50");
    g.F.Drag(70, 67);
    EXPECT_EQ(g.Mine(), "00:55") << "Red's ten seconds are charged and five come back";
    // Black has 34.5 s left and the label says 35: what remains is rounded up to whole seconds, so
    // 00:00 cannot show while there is time left.
    g.Pass(25'500);
    EXPECT_EQ(g.Theirs(), "00:35") << "Black's clock runs now";
    EXPECT_EQ(g.Form.Controls().EnemyTimeLabel1.Color, LabelColor::Normal);
    g.Pass(4'500);
    EXPECT_EQ(g.Theirs(), "00:30");
    EXPECT_EQ(g.Form.Controls().EnemyTimeLabel1.Color, LabelColor::Normal);
    // The warning colour starts below 30 s, not at it. At 29.999 s the label would still read
    // 00:30, so the colour changes before the digits do.
    g.Pass(1);
    EXPECT_EQ(g.Form.Controls().EnemyTimeLabel1.Color, LabelColor::RedText) << "under 30 s";
    EXPECT_EQ(g.Form.Controls().MyTimeLabel1.Color, LabelColor::Normal);
    EXPECT_TRUE(g.Form.State().GameOn());
    // Black has now used 25500 + 4500 + 1 + 29998 = 59999 ms, and the last millisecond still
    // counts as time to play.
    g.Pass(29'998);
    EXPECT_EQ(g.Theirs(), "00:01");
    EXPECT_TRUE(g.Form.State().GameOn());
    g.Pass(1);
    EXPECT_FALSE(g.Form.State().GameOn()) << "Black's flag fell";
    EXPECT_TRUE(g.Said("黑方超时。"));
    EXPECT_TRUE(g.Said("超时一方判负。"));
    EXPECT_EQ(g.Theirs(), "00:00");
    EXPECT_EQ(g.Mine(), "00:55") << "the clocks stop where they were";
    EXPECT_EQ(g.Beeps(), 0) << "no byo-yomi, no beeps";
}

TEST(ClockGames, ByoYomiAgainstTheComputerPeriodsBeepsAndTheFlag) {
    ClockGame g;
    g.Start(PlayChoice::Computer, ByoYomi(0, 10, 2));
    EXPECT_EQ(g.Mine(), "读秒 10 (2)");
    // The last ten seconds beep once a second: a period of ten beeps throughout.
    for (int i = 0; i < 9; ++i) g.Pass(1'000);
    EXPECT_EQ(g.Mine(), "读秒 01 (2)");
    // Nine ticks give ten beeps because the full 10 beeps too, as the game starts.
    EXPECT_EQ(g.Beeps(), 10);
    // Eleven seconds are used in all: the first period ran out at ten and one second of the second
    // is gone. The jump spans two seconds but brings one tick, hence one more beep.
    g.Pass(2'000); // the first period is gone
    EXPECT_EQ(g.Mine(), "读秒 09 (1)");
    EXPECT_EQ(g.Beeps(), 11);
    EXPECT_EQ(g.Form.Controls().MyTimeLabel1.Color, LabelColor::RedText);
    g.F.Drag(70, 67);
    const int beeps = g.Beeps();
    g.Pass(3'000); // the computer thinks
    EXPECT_EQ(g.Theirs(), "读秒 07 (2)");
    EXPECT_EQ(g.Beeps(), beeps) << "the computer's clock does not beep";
    g.F.Engine.Answer(7, 24);
    EXPECT_EQ(g.Theirs(), "读秒 10 (2)") << "the computer's period is renewed by its move";
    // Red moved inside its second period, so that period is back at ten seconds while the count
    // stays at one.
    EXPECT_EQ(g.Mine(), "读秒 10 (1)") << "a new period, but the lost one stays lost";
    g.Pass(9'999);
    EXPECT_TRUE(g.Form.State().GameOn());
    g.Pass(1);
    EXPECT_FALSE(g.Form.State().GameOn());
    EXPECT_TRUE(g.Said("红方超时。"));
    EXPECT_TRUE(g.Said("超时一方判负。"));
    // The chat lines come with the tick on which the flag falls; the result dialog is looked for
    // after one more tick.
    g.Form.ChessTimerTimer();
    EXPECT_EQ(g.F.Dialog.Shown.front(), "自己失败了，继续努力！");
}

TEST(ClockGames, BeepsHonourTheSoundSetting) {
    Settings quiet;
    quiet.MoveSound = false;
    ClockGame g{quiet};
    g.Start(PlayChoice::SameMachine, ByoYomi(0, 10, 1));
    // With sound on, each of these ticks would beep, since the whole period lies within the last
    // ten seconds.
    for (int i = 0; i < 5; ++i) g.Pass(1'000);
    EXPECT_EQ(g.Beeps(), 0);
}

TEST(ClockGames, FlagAgainstALoneKingIsADraw) {
    // The computer (Black) has only its king and an advisor: nothing that can mate.
    ClockGame g;
    // Squares 4, 13 and 85 share a file, so the advisor on 13 keeps the two kings from facing each
    // other. Red's chariot and soldier do not help it: the result turns on what the side that did
    // not run out of time still has.
    g.Start(PlayChoice::Computer, Increment(60, 0),
            Board({{4, 'I'}, {13, 'H'}, {85, '5'}, {81, '1'}, {44, '7'}}));
    g.Pass(60'000);
    EXPECT_FALSE(g.Form.State().GameOn());
    EXPECT_TRUE(g.Said("红方超时。"));
    EXPECT_TRUE(g.Said("对方已无可以将死的子力，判和。"));
    g.Form.ChessTimerTimer();
    EXPECT_EQ(g.F.Dialog.Shown.front(), "双方握手言和！");
}

TEST(ClockGames, FlagAgainstAnAttackerIsALoss) {
    // Black keeps a soldier, which can still mate: the flag loses.
    ClockGame g;
    // Red again has a chariot and again runs out of time; the 'K' on square 54 is the black piece
    // that turns the draw into a loss.
    g.Start(PlayChoice::Computer, Increment(60, 0),
            Board({{4, 'I'}, {13, 'H'}, {54, 'K'}, {85, '5'}, {81, '1'}}));
    g.Pass(60'000);
    EXPECT_TRUE(g.Said("超时一方判负。"));
    g.Form.ChessTimerTimer();
    EXPECT_EQ(g.F.Dialog.Shown.front(), "自己失败了，继续努力！");
}

TEST(ClockGames, TakeBackGivesTheTimeBackAsTheClocksHadIt) {
    ClockGame g;
    g.Start(PlayChoice::Computer, Increment(60, 0));
    g.Pass(20'000);
    g.F.Drag(70, 67);
    g.Pass(5'000);
    g.F.Engine.Answer(7, 24);
    EXPECT_EQ(g.Mine(), "00:40");
    EXPECT_EQ(g.Theirs(), "00:55");
    g.Pass(7'000);
    EXPECT_EQ(g.Mine(), "00:33");
    // One click takes back the computer's answer and the human's move together, so both clocks
    // return to their start. The 7 s the human has since spent on the next move come back as well.
    g.Form.RepentLabelClick();
    ASSERT_EQ(g.Form.Board().PlyCount, 0);
    EXPECT_EQ(g.Mine(), "01:00");
    EXPECT_EQ(g.Theirs(), "01:00");
    g.Pass(1'000);
    EXPECT_EQ(g.Mine(), "00:59") << "the human's clock runs again from the take-back";
    EXPECT_EQ(g.Theirs(), "01:00");
}

TEST(ClockGames, TheComputerThinksWithinItsClock) {
    ClockGame g;
    g.Start(PlayChoice::Computer, Increment(60, 1));
    g.F.Drag(70, 67);
    ASSERT_EQ(g.F.Engine.Budgets.size(), 1u);
    // A thirtieth of 60 s is 2000 ms, and three quarters of the 1 s increment adds 750.
    EXPECT_EQ(g.F.Engine.Budgets.back(), 2'750);
    // The fake engine answers when told to, so the computer can overrun its budget here and bring
    // its clock down to 5 s.
    g.Pass(55'000);
    g.F.Engine.Answer(7, 24);
    EXPECT_EQ(g.Theirs(), "00:06") << "5 s left and the increment";
    g.F.Drag(64, 66);
    ASSERT_EQ(g.F.Engine.Budgets.size(), 2u);
    EXPECT_EQ(g.F.Engine.Budgets.back(), 6'000 / 30 + 750) << "faster when short";
    // Without a control each level keeps its own time.
    ClockGame free;
    free.Start(PlayChoice::Computer, {});
    free.F.Drag(70, 67);
    // A budget of zero leaves the time to the level.
    EXPECT_EQ(free.F.Engine.Budgets, std::vector<int>{0});
}

TEST(ClockGames, TheRecordKeepsTheControlAfterItsEnd) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qarvel_clock_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        TimeControl Control;
        std::string Note;
    };
    for (const Case& c : std::vector<Case>{
             {Increment(600, 5), ";TC=600+5"}, {ByoYomi(1200, 30, 3), ";TC=1200/30X3"}, {{}, ""}}) {
        SCOPED_TRACE(c.Note);
        ClockGame g;
        g.Start(PlayChoice::SameMachine, c.Control);
        g.F.Drag(70, 67);
        // The cases share one file name, so each has to read its record back before the next one
        // saves.
        const auto path = (dir / "timed.cnc").string();
        g.F.Dialog.SaveAs = path;
        g.Form.BaoCunClick();
        const auto text = ReadRecordFile(path);
        ASSERT_TRUE(text) << text.Error();
        EXPECT_EQ(*text, std::string(StartBoardText) + "da" + "END." + c.Note);
        // The note is after the end: the record replays as before.
        Game replay;
        i32 cursor = 0;
        ASSERT_TRUE(PlaceRecordPosition(replay, *text, cursor));
        // The cursor is carried from call to call: placing the position leaves it at the first
        // move, "da" is the single move, and the next step meets the end without reaching the
        // note.
        EXPECT_EQ(ReplayStep(replay, *text, cursor), ReplayOutcome::Moved);
        EXPECT_EQ(ReplayStep(replay, *text, cursor), ReplayOutcome::End);
    }
    std::filesystem::remove_all(dir);
}

// The computer's time over each of its moves goes into a PGN record as the
// move's comment, and the control as a tag; a human's move has no comment.
TEST(ClockGames, ThePgnRecordKeepsTheComputersTimeAndTheControl) {
    struct Case {
        TimeControl Control;
        std::string Tag; // empty: no TimeControl tag
    };
    for (const Case& c : std::vector<Case>{{Increment(60, 1), "[TimeControl \"60+1\"]"},
                                           {ByoYomi(0, 30, 3), "[TimeControl \"0/30x3\"]"},
                                           {{}, ""}}) {
        SCOPED_TRACE(TimeControlTerm(c.Control));
        ClockGame g;
        // The saved files are then held in memory, where the test reads them by name.
        g.F.Disk.Disk = false;
        g.Start(PlayChoice::Computer, c.Control);
        g.F.Drag(70, 67);
        // Times are rounded up to a tenth of a second: 2340 ms is written as 2.4, and the 30 ms
        // further down as 0.1.
        g.Pass(2'340);
        g.F.Engine.Answer(7, 24);
        g.Pass(4'000); // the human's own time is no comment
        g.F.Drag(64, 66);
        g.Pass(30);
        g.F.Engine.Answer(1, 20);
        g.F.Dialog.SaveAs = "timed.pgn";
        g.Form.BaoCunClick();
        // Checked before the lookup because operator[] would add an empty entry for a missing
        // name.
        ASSERT_EQ(g.F.Disk.Held.count("timed.pgn"), 1u);
        const std::string& pgn = g.F.Disk.Held["timed.pgn"];
        EXPECT_NE(pgn.find("用时2.4秒"), std::string::npos) << pgn;
        EXPECT_NE(pgn.find("用时0.1秒"), std::string::npos) << "rounded up, never 0: " << pgn;
        // The human's 4 s would show up as a time starting with 4 if it were recorded. The
        // computer's times are expected even in the case without a control, where just the tag is
        // left out.
        EXPECT_EQ(pgn.find("用时4"), std::string::npos) << pgn;
        if (c.Tag.empty())
            EXPECT_EQ(pgn.find("TimeControl"), std::string::npos) << pgn;
        else
            EXPECT_NE(pgn.find(c.Tag), std::string::npos) << pgn;
        // A take-back forgets the times of the moves taken back.
        g.Form.RepentLabelClick();
        // A second name keeps this save apart from the first. The take-back removed the last move
        // of each side, so the 0.1 s comment has to go while the 2.4 s of the earlier answer
        // stays.
        g.F.Dialog.SaveAs = "back.pgn";
        g.Form.BaoCunClick();
        const std::string& back = g.F.Disk.Held["back.pgn"];
        EXPECT_NE(back.find("用时2.4秒"), std::string::npos) << back;
        EXPECT_EQ(back.find("用时0.1秒"), std::string::npos) << back;
    }
}

TEST(ClockGames, NoControlKeepsTheCountingClocks) {
    ClockGame g;
    g.Start(PlayChoice::Computer, {});
    // A minute passes but the timer ticks once; with the ten ticks below that makes eleven, and
    // the label says one second. Without a control it counts ticks, not elapsed time.
    g.Pass(60'000);
    for (int i = 0; i < 10; ++i) g.Form.ChessTimerTimer();
    EXPECT_TRUE(g.Form.State().GameOn()) << "no flag without a control";
    EXPECT_EQ(g.Mine(), "0:   00:   01");
}

TEST(ClockGames, TheChoiceIsRememberedInTheSettings) {
    ClockGame g;
    g.Start(PlayChoice::SameMachine, ByoYomi(1200, 30, 1));
    EXPECT_EQ(g.Form.Config().ClockControl, "1200/30x1");
    // The yes lets the click end the running game, so that the next one asks for a way of play
    // again.
    g.F.Dialog.Answers = {true};
    g.Form.EndLabelClick();
    // With no answer prepared, the test looks at what the dialog was offered, which must be the
    // control of the last game.
    g.F.Dialog.Mode.reset();
    g.Form.NewLabelClick();
    ASSERT_TRUE(g.F.Dialog.ModeAsked);
    EXPECT_EQ(g.F.Dialog.ModeAsked->Control, ByoYomi(1200, 30, 1));
    // A settings file's term that cannot be a control gives none.
    Settings broken;
    // The form has no earlier choice to fall back on here, so a count of 99 periods must leave the
    // control off instead of being cut down to a valid number.
    broken.ClockControl = "1200/30x99";
    FormFixture h{broken};
    EXPECT_FALSE(h.Form->State().Control.On());
}

} // namespace
} // namespace xq
