// "复盘": the copy of the board's game that the review window works on, and
// when a network game keeps it back.
#include "fakes.h"
#include "flow/texts.h"
#include "network_fixture.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;
using testing::Machine;
using testing::Network;

TEST(ReviewRecord, AGameAtOneMachineIsCopiedWithItsMoves) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    f.Drag(7, 24);
    const std::string before = f.Form->Board().BoardToText();
    const auto record = f.Form->ReviewClick();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Main.Moves.size(), 2u);
    EXPECT_EQ(record->Main.Moves[1].From, 7);
    EXPECT_TRUE(record->StartsFromInitial());
    EXPECT_EQ(f.Form->Board().BoardToText(), before);
    EXPECT_TRUE(f.Form->State().GameOn());
}

TEST(ReviewRecord, TheSetupEditorGivesItsPosition) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->BaiJuClick();
    ASSERT_TRUE(f.Form->State().SetupMode());
    f.Drag(64, 40); // a cannon placed elsewhere
    const auto record = f.Form->ReviewClick();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->Main.Moves.empty());
    EXPECT_EQ(static_cast<const Position&>(f.Form->Board()).BoardToText(),
              record->Start.BoardToText());
}

TEST(ReviewRecord, AReplayedRecordIsCopiedWholeNotOnlyTheStepsShown) {
    FormFixture f;
    f.Disk.Disk = false;
    f.Disk.Held["g.pgn"] = "1. 炮二平五 马８进７ 2. 马二进三 车９平８ *\n";
    f.Dialog.OpenAs = "g.pgn";
    f.Form->ReadLabelClick();
    ASSERT_TRUE(f.Form->State().ReplayMode());
    EXPECT_LT(f.Form->Board().PlyCount, 4);
    const auto record = f.Form->ReviewClick();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Main.Moves.size(), 4u);
}

TEST(ReviewRecord, InANetworkGameOnlyWatchersMayReviewUntilItEnds) {
    Network net;
    Machine& host = net.Host("Host");
    Machine& chal = net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    Machine& watcher = net.Join(NetChoice::Watcher, "A", "127.0.0.3");
    host.Form().NewLabelClick();
    chal.Form().NewLabelClick();
    net.Pump();
    ASSERT_TRUE(host.State().GameOn() && chal.State().GameOn());
    host.F.Drag(70, 67);
    net.Pump();
    for (Machine* player : {&host, &chal}) {
        EXPECT_FALSE(player->Form().ReviewClick());
        EXPECT_TRUE(player->Said(std::string(texts::ReviewNotNow)));
    }
    // A watcher follows positions, not moves: its copy is the position shown.
    const auto watched = watcher.Form().ReviewClick();
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->Start.BoardToText(), watcher.Form().Board().BoardToText());
    EXPECT_EQ(watched->Start.BoardKind[67], Cannon);
    EXPECT_TRUE(watched->Main.Moves.empty());
    // Resigned: the game is over, the players may review it too.
    chal.F.Dialog.Answers = {true, false}; // resign, then no record saved
    chal.Form().FailLabelClick();
    for (int i = 0; i < 3; ++i) {
        for (Machine* m : {&host, &chal, &watcher}) m->Form().ChessTimerTimer();
        net.Pump();
    }
    ASSERT_FALSE(chal.State().GameOn());
    const auto afterwards = chal.Form().ReviewClick();
    ASSERT_TRUE(afterwards);
    // The challenger sees Black at the bottom; the copy is upright, Red at the bottom.
    EXPECT_EQ(afterwards->Start.BoardToText(), std::string(StartBoardText));
    ASSERT_EQ(afterwards->Main.Moves.size(), 1u);
    EXPECT_EQ(afterwards->Main.Moves[0].From, 70);
}

} // namespace
} // namespace xq
