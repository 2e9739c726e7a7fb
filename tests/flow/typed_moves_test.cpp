// Moves written in the chat box ("/炮二平五", "/h2e2", "/C2.5") take the same
// path as a drop on the board; and the turned board's geometry.
#include "fakes.h"
#include "network_fixture.h"

#include "flow/board_geometry.h"
#include "flow/texts.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;
using testing::Gbk;

std::string LastLine(const FormFixture& f) {
    const auto lines = f.ChatTexts();
    return lines.empty() ? "" : lines.back();
}

// Whether the pane ends with the text (a long hint is wrapped over lines).
bool EndsWith(const FormFixture& f, const std::string& utf8) {
    std::string all;
    for (const std::string& line : f.ChatTexts()) all += line;
    return all.ends_with(utf8);
}

// A game at one machine, started.
void StartSameMachine(FormFixture& f) {
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    ASSERT_TRUE(f.Form->State().GameOn());
}

// Each notation plays Red's central cannon; Black answers in its own numbers.
TEST(TypedMoves, EachNotationPlaysTheMove) {
    const char* const written[] = {"/炮二平五", "/h2e2",      "/H2-E2",
                                   "/C2.5",     "／炮二平五", "/ 炮二平五 "};
    for (const char* text : written) {
        SCOPED_TRACE(text);
        FormFixture f;
        StartSameMachine(f);
        f.Form->TalkComboKeyDown(Gbk(text));
        EXPECT_EQ(f.Form->Board().BoardKind[67], Cannon) << LastLine(f);
        EXPECT_TRUE(f.Form->Board().IsEmpty(70));
        EXPECT_EQ(f.Form->Board().PlyCount, 1);
        // The turn passed on as after a drop: Black's horse now.
        f.Form->TalkComboKeyDown(Gbk("/马8进7"));
        EXPECT_EQ(f.Form->Board().BoardKind[24], Horse);
        EXPECT_EQ(f.Form->Board().PlyCount, 2);
    }
}

// What is not a move the user may make now says why, and changes nothing.
TEST(TypedMoves, RefusalsSayWhy) {
    struct Case {
        const char* Name;
        bool Started;
        const char* Text;
        std::string Hint; // UTF-8
    };
    const Case cases[] = {
        {"before the game", false, "/炮二平五", std::string(texts::TypedMoveNoGame)},
        {"no notation", true, "/hello", std::string(texts::TypedMoveUnreadable)},
        {"onto its own horse", true, "/车一平二",
         std::string(texts::TypedMoveRefused) + "车一平二"},
        {"a horse two files over", true, "/马二进四",
         std::string(texts::TypedMoveRefused) + "马二进四"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FormFixture f;
        if (c.Started)
            StartSameMachine(f);
        else
            f.Choose(PlayChoice::SameMachine);
        const std::string before = f.Form->Board().BoardToText();
        f.Form->TalkComboKeyDown(Gbk(c.Text));
        EXPECT_TRUE(EndsWith(f, c.Hint)) << LastLine(f);
        EXPECT_EQ(f.Form->Board().BoardToText(), before);
        EXPECT_EQ(f.Form->Board().PlyCount, 0);
    }
}

// While the computer thinks, a typed move waits for no one: it is refused.
TEST(TypedMoves, NotOnTheComputersTurn) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Form->NewLabelClick();
    ASSERT_TRUE(f.Form->State().GameOn());
    f.Form->TalkComboKeyDown(Gbk("/炮二平五"));
    ASSERT_EQ(f.Form->Board().PlyCount, 1);
    ASSERT_FALSE(f.Form->State().MyTurn);
    f.Form->TalkComboKeyDown(Gbk("/马二进三"));
    EXPECT_EQ(LastLine(f), texts::TypedMoveNotYourTurn);
    EXPECT_EQ(f.Form->Board().PlyCount, 1);
}

// Over the network the challenger sees Black at the bottom: its written move
// is read in Black's own numbers and reaches the host as the right squares.
TEST(TypedMoves, TheChallengerWritesInItsOwnFrame) {
    testing::Network net;
    testing::Machine& host = net.Host("Host");
    testing::Machine& chal = net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    testing::StartGame(net, host, chal);
    ASSERT_TRUE(host.State().GameOn() && chal.State().GameOn());
    host.Form().TalkComboKeyDown(Gbk("/炮二平五"));
    net.Pump();
    ASSERT_EQ(host.Form().Board().BoardKind[67], Cannon);
    ASSERT_TRUE(chal.State().MyTurn);
    // On the challenger's board Black stands at the bottom: 马8进7 is 82 -> 65 there.
    chal.Form().TalkComboKeyDown(Gbk("/马8进7"));
    net.Pump();
    EXPECT_EQ(chal.Form().Board().BoardKind[65], Horse);
    EXPECT_EQ(host.Form().Board().BoardKind[24], Horse);
    EXPECT_TRUE(host.Form().Board().IsEmpty(7));
    EXPECT_EQ(host.Form().Board().PlyCount, 2);
}

// The turned picture: a point finds the square shown under it, every point of
// every cell, the clamped margins included.
TEST(TurnedBoard, EveryPointFindsTheSquareShownThere) {
    const BoardCells cells = CellsFor(BoardImageWidth, BoardImageHeight);
    for (int y = -10; y < BoardImageHeight + 10; ++y)
        for (int x = -10; x < BoardImageWidth + 10; ++x) {
            const Point upright = UprightPoint(x, y, cells);
            ASSERT_EQ(PixelToSquare(upright.X, upright.Y, cells),
                      ShownSquare(PixelToSquare(x, y, cells), true))
                << x << "," << y;
        }
    for (int s = 0; s < BoardSquares; ++s) {
        const Point c = CellCentre(s, cells);
        EXPECT_EQ(PixelToSquare(c.X, c.Y, cells), s);
        EXPECT_EQ(ShownSquare(ShownSquare(s, true), true), s);
    }
}

} // namespace
} // namespace xq
