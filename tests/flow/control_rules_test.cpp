// The controls worked out from the play state alone, phase by phase.
#include "flow/control_rules.h"
#include "game/game.h"

#include <gtest/gtest.h>

#include <functional>

namespace xq {
namespace {

// Checks ControlsFor, which works out a ControlStates from a PlayState and a Game, with no form or
// window involved. The tests are mostly tables: a row starts from a default PlayState and a
// cleared board, changes just what matters to it, and the result is compared with what the row
// expects. Fields a row leaves alone keep their defaults, so changing a default in PlayState can
// shift the outcome here. The last test covers the table of allowed phase changes instead and
// needs neither state nor board.
bool Item(const ControlStates& c, MenuItem item) {
    return c.Menu[static_cast<std::size_t>(item)];
}

// One row: Arrange sets up the state and board before the rules run, and Check sees the resulting
// controls alone, so it cannot depend on how they were reached.
struct Case {
    const char* Name;
    std::function<void(PlayState&, Game&)> Arrange;
    std::function<void(const ControlStates&)> Check;
};

// Puts the player into a mode and phase. PeerConnected follows from the mode, true for Network and
// false otherwise, so a network row that wants no peer yet has to set its fields by hand, as the
// connecting watcher does.
void Seat(PlayState& s, PlayMode mode, Phase phase) {
    s.Mode = mode;
    s.PeerConnected = mode == PlayMode::Network;
    s.Stage = phase;
}

TEST(ControlRules, EachPhaseShowsWhatItsHandlersDo) {
    const Case cases[] = {
        {"at start", [](PlayState&, Game&) {},
         [](const ControlStates& c) {
             // Flags joined by && must all be on and flags joined by || must all be off. A failure
             // names the row and the expression but not the single flag at fault.
             EXPECT_TRUE(c.New && c.XuanShu && c.Read);
             EXPECT_FALSE(c.End || c.Draw || c.Fail || c.Repent || c.Next || c.Back);
             EXPECT_FALSE(c.NewStartsGame || c.TurnMarkerVisible);
             EXPECT_FALSE(Item(c, MenuItem::XuPan) || Item(c, MenuItem::Save) ||
                          Item(c, MenuItem::RangZi));
         }},
        {"a watcher connecting",
         [](PlayState& s, Game&) {
             // Seat is not used here because it would mark the peer as connected, and this watcher
             // is still waiting for that.
             s.Mode = PlayMode::Network;
             s.Role = NetRole::Watcher;
             s.Stage = Phase::Connecting;
         },
         [](const ControlStates& c) {
             EXPECT_FALSE(c.New || c.XuanShu || c.Read);
             EXPECT_TRUE(c.End);
         }},
        {"before the start against the computer",
         [](PlayState& s, Game& g) {
             Seat(s, PlayMode::Computer, Phase::PreGame);
             // The board was cleared beforehand, so the halves must be laid for PopupSquare to
             // point at a piece.
             g.SetBottomHalf(Red);
             g.SetTopHalf(false);
             // Square numbers run row by row, nine to a row: 81 is row 9, column 0, the bottom
             // left corner.
             s.PopupSquare = 81; // a chariot of the bottom side
         },
         [](const ControlStates& c) {
             EXPECT_TRUE(c.New && c.NewStartsGame && c.End);
             EXPECT_TRUE(Item(c, MenuItem::XuPan) && Item(c, MenuItem::BaiJu) &&
                         Item(c, MenuItem::Swap) && Item(c, MenuItem::RangZi));
             EXPECT_FALSE(Item(c, MenuItem::ChongLaiRangZi) || c.Draw || c.XuanShu);
         }},
        {"the king is never given away",
         [](PlayState& s, Game& g) {
             Seat(s, PlayMode::SameMachine, Phase::PreGame);
             g.SetBottomHalf(Red);
             // 85 = 9 * 9 + 4, the middle of the bottom row, where the king stands. The square is
             // occupied by the player's own side, so RangZi is off because of the piece and not
             // for want of one.
             s.PopupSquare = 85;
         },
         [](const ControlStates& c) { EXPECT_FALSE(Item(c, MenuItem::RangZi)); }},
        {"waiting for the peer's answer to an arrangement",
         [](PlayState& s, Game&) {
             Seat(s, PlayMode::Network, Phase::PreGame);
             // The pending question turns New off but leaves NewStartsGame on: one says whether
             // the control can be used, the other what it would do.
             s.ArrangementAsked = true;
         },
         [](const ControlStates& c) {
             EXPECT_FALSE(c.New || Item(c, MenuItem::XuPan) || Item(c, MenuItem::Swap) ||
                          Item(c, MenuItem::BaiJu));
             EXPECT_TRUE(c.End && c.NewStartsGame);
         }},
        {"a network game with a draw offer out",
         [](PlayState& s, Game&) {
             Seat(s, PlayMode::Network, Phase::Playing);
             // A cooldown above zero blocks a further draw offer, while Repent and Fail stay
             // available.
             s.DrawCooldown = 3;
             // The marker still shows when the other side is to move; only TurnMarkerMine goes
             // off.
             s.MyTurn = false;
             s.MyColor = Black;
         },
         [](const ControlStates& c) {
             EXPECT_FALSE(c.Draw || c.New || c.XuanShu);
             EXPECT_TRUE(c.Repent && c.Fail && c.End && Item(c, MenuItem::Save));
             EXPECT_TRUE(c.TurnMarkerVisible);
             EXPECT_FALSE(c.TurnMarkerMine || c.MeRed);
         }},
        {"a book's reply due",
         [](PlayState& s, Game&) {
             s.Stage = Phase::Study;
             // The due step belongs to the step timer, so both manual step controls are off until
             // it has been played.
             s.StepDue = true;
         },
         [](const ControlStates& c) {
             EXPECT_FALSE(c.Next || c.Back);
             EXPECT_TRUE(c.StepTimer && c.XuanShu && Item(c, MenuItem::Save));
         }},
        {"a replay at its end",
         [](PlayState& s, Game& g) {
             s.Stage = Phase::Replay;
             // The end of the record turns Next off, and the single ply pushed below is what gives
             // Back something to undo.
             s.RecordEnded = true;
             g.SetBottomHalf(Red);
             g.SetTopHalf(false);
             g.PushHistory(70, 67, -1);
             g.MovePiece(70, 67);
         },
         [](const ControlStates& c) {
             EXPECT_FALSE(c.Next || c.End);
             EXPECT_TRUE(c.Back);
         }},
        {"a watcher follows the host's position",
         [](PlayState& s, Game&) {
             s.Mode = PlayMode::Network;
             s.Role = NetRole::Watcher;
             s.PeerConnected = true;
             s.Stage = Phase::Watching;
             // A watcher's marker and colour come from the Host fields. MyColor is left at its
             // default, which gives MeRed true in the move counter test, so MeRed being false here
             // must come from HostRed.
             s.HostRed = false;
             s.HostToMove = false;
         },
         [](const ControlStates& c) {
             EXPECT_TRUE(c.TurnMarkerVisible && c.End);
             EXPECT_FALSE(c.TurnMarkerMine || c.MeRed || c.New || c.Draw);
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        PlayState s;
        Game g;
        // Clearing comes before Arrange, otherwise it would wipe the pieces the row lays.
        g.ClearBoard();
        t.Arrange(s, g);
        t.Check(ControlsFor(s, g));
    }
}

// "提示" shows on the human's turn against the computer or at one machine,
// with the hint's engine there and idle; never in network games.
TEST(ControlRules, TiShiOnlyOnTheHumansTurnInALocalGame) {
    struct TiShiCase {
        const char* Name;
        PlayMode Mode;
        Phase Stage;
        // The row's four flags follow this order, with the expected result last. Seat fills in the
        // mode and phase, and the flags are copied into the state one by one.
        bool MyTurn, EngineIdle, Ready, Searching;
        bool Shown;
    };
    const TiShiCase cases[] = {
        {"against the computer, my turn", PlayMode::Computer, Phase::Playing, true, true, true,
         false, true},
        {"at one machine", PlayMode::SameMachine, Phase::Playing, true, true, true, false, true},
        {"the computer thinks", PlayMode::Computer, Phase::Playing, false, false, true, false,
         false},
        {"a hint is being searched", PlayMode::Computer, Phase::Playing, true, true, true, true,
         false},
        {"no hint engine", PlayMode::SameMachine, Phase::Playing, true, true, false, false, false},
        {"a network game, my turn", PlayMode::Network, Phase::Playing, true, true, true, false,
         false},
        {"before the start", PlayMode::Computer, Phase::PreGame, true, true, true, false, false},
        {"a replay", PlayMode::None, Phase::Replay, true, true, true, false, false},
    };
    for (const TiShiCase& t : cases) {
        SCOPED_TRACE(t.Name);
        PlayState s;
        Seat(s, t.Mode, t.Stage);
        s.MyTurn = t.MyTurn;
        s.EngineIdle = t.EngineIdle;
        s.TiShiReady = t.Ready;
        s.TiShiSearching = t.Searching;
        Game g;
        g.ClearBoard();
        const ControlStates c = ControlsFor(s, g);
        // The control, its menu entry and the check made before a hint is asked for must agree, or
        // a visible hint could be refused.
        EXPECT_EQ(c.TiShi, t.Shown);
        EXPECT_EQ(Item(c, MenuItem::TiShi), t.Shown);
        EXPECT_EQ(MayAskTiShi(s), t.Shown);
    }
}

TEST(ControlRules, MoveCountersCountWhoReallyMoved) {
    // A set-up game where Black moves first: three plies are two Black moves and one Red.
    Game g;
    g.ClearBoard();
    g.Put(4, Black, King);
    g.Put(85, Red, King);
    g.Put(0, Black, Chariot);
    g.Put(89, Red, Chariot);
    // Squares 0 to 9 and 9 to 18 move Black's chariot down the left edge a row at a time; 89 to 80
    // moves Red's up the right edge in between.
    for (auto [from, to] : {std::pair{0, 9}, std::pair{89, 80}, std::pair{9, 18}}) {
        g.PushHistory(from, to, -1);
        g.MovePiece(from, to);
    }
    PlayState s;
    s.Mode = PlayMode::Computer;
    s.Stage = Phase::Playing;
    const ControlStates c = ControlsFor(s, g);
    EXPECT_TRUE(c.MeRed);
    // Plies one and three are Black's and ply two is Red's, so Red has 1 and Black 2. Taking even
    // history entries as Red's would give 2 and 1 instead.
    EXPECT_EQ(c.MyMoves, 1);
    EXPECT_EQ(c.EnemyMoves, 2);
}

TEST(Phases, OnlyTheKnownMovesAreAllowed) {
    struct Step {
        Phase From, To;
        bool Allowed;
    };
    // Direction matters: Connecting may lead to Watching but not to Playing. A phase may also
    // follow itself, as the Replay pair shows.
    const Step steps[] = {
        {Phase::Idle, Phase::Connecting, true}, {Phase::Connecting, Phase::Watching, true},
        {Phase::PreGame, Phase::Playing, true}, {Phase::Setup, Phase::Playing, true},
        {Phase::Playing, Phase::PreGame, true}, {Phase::Watching, Phase::Idle, true},
        {Phase::Idle, Phase::Playing, false},   {Phase::Watching, Phase::Playing, false},
        {Phase::Playing, Phase::Study, false},  {Phase::Connecting, Phase::Playing, false},
        {Phase::Study, Phase::Setup, false},    {Phase::Replay, Phase::Replay, true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(PhaseMayFollow(s.From, s.To), s.Allowed)
            << PhaseName(s.From) << " -> " << PhaseName(s.To);
}

} // namespace
} // namespace xq
