// The arrangements before the start between two players on the in-memory
// network: the asking side waits with its arrangement items off, the peer's
// answer decides.
#include "network_fixture.h"

#include "game/position.h"
#include "records/record_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace xq {
namespace {

using testing::Machine;
using testing::Network;

// Two machines joined over one in-memory network, built afresh for each test. Net has to stay the
// first member, because the two references are initialised from it. Host plays Red at the bottom
// of its board; the challenger sees the board turned, so square s on one side is 89 - s on the
// other.
struct ArrangeOverNetwork : ::testing::Test {
    Network Net;
    Machine& Host = Net.Host("Host");
    Machine& Chal = Net.Join(NetChoice::Client, "Chal", "127.0.0.2");

    // The square pressed here is the one the following menu click works on.
    static void RightPress(Machine& m, int square) {
        auto [x, y] = testing::FormFixture::Centre(square);
        m.Form().ChessPanelMouseDown(x, y, MouseButton::RightButton);
    }
    // The asking side waits: no arrangement and no "开战" until the answer.
    static void Waiting(Machine& m) {
        const FormControls& v = m.Form().Controls();
        for (MenuItem item : {MenuItem::Swap, MenuItem::XuPan, MenuItem::BaiJu, MenuItem::RangZi})
            EXPECT_FALSE(v.Menu(item)) << static_cast<int>(item);
        EXPECT_FALSE(v.NewLabel.Enabled);
    }
    static void Usable(Machine& m) {
        const FormControls& v = m.Form().Controls();
        // RangZi is left out on purpose: whether it is on depends on the square last pressed, not
        // only on the wait being over.
        for (MenuItem item : {MenuItem::Swap, MenuItem::XuPan, MenuItem::BaiJu})
            EXPECT_TRUE(v.Menu(item)) << static_cast<int>(item);
        EXPECT_TRUE(v.NewLabel.Enabled);
    }
};

TEST_F(ArrangeOverNetwork, SwapAgreedExchangesTheColoursOnBothSides) {
    Host.Form().ChangeChessClick();
    Waiting(Host);
    // The answer has to be queued before Pump, since the question reaches the challenger and is
    // answered while Pump runs.
    Chal.F.Dialog.Answers.push_back(true);
    Net.Pump();
    EXPECT_TRUE(Chal.Shown("【Host】想交换棋子,行不行？"));
    EXPECT_EQ(Host.State().MyColor, Black);
    EXPECT_EQ(Chal.State().MyColor, Red);
    // Square 85 is the middle of the bottom row, so its colour shows which side stands at the
    // bottom. Each player keeps its own pieces there after the swap.
    EXPECT_EQ(Host.Form().Board().BoardColor[85], Black);
    EXPECT_EQ(Chal.Form().Board().BoardColor[85], Red);
    Usable(Host);
}

TEST_F(ArrangeOverNetwork, SwapRefusedIsToldAndTheItemsComeBack) {
    Host.Form().ChangeChessClick();
    Chal.F.Dialog.Answers.push_back(false);
    Net.Pump();
    EXPECT_TRUE(Host.Said("不同意交换棋子！"));
    EXPECT_EQ(Host.State().MyColor, Red);
    EXPECT_EQ(Host.Form().Board().BoardColor[85], Red);
    Usable(Host);
}

TEST_F(ArrangeOverNetwork, ASetUpPositionAgreedIsBuiltAndPlayedOnBothSides) {
    Host.Form().BaiJuClick();
    EXPECT_TRUE(Host.Said("等待对方的答复..."));
    Waiting(Host);
    // The click only sends the request. The editor opens on the asking side once the agreement has
    // come back.
    EXPECT_FALSE(Host.State().SetupMode());
    Chal.F.Dialog.Answers.push_back(true);
    Net.Pump();
    EXPECT_TRUE(Chal.Shown("【Host】想摆个棋局下棋,ok?"));
    EXPECT_TRUE(Host.State().SetupMode());
    EXPECT_TRUE(Host.Said("对方同意你摆局!"));
    EXPECT_TRUE(Chal.State().SetupGame);
    // The challenger waits while the host builds the position, and the host's own start click
    // begins the game for both.
    EXPECT_FALSE(Chal.Form().Controls().NewLabel.Enabled);

    RightPress(Host, 72);
    Host.Form().HongCheClick();
    // Square 13 is on the middle file, column 4. Without a piece there the two kings would face
    // each other on an open file, which the rules of the game forbid.
    RightPress(Host, 13); // between the kings
    Host.Form().HeiShiClick();
    Host.Form().NewLabelClick();
    Net.Pump();
    EXPECT_FALSE(Host.State().SetupMode());
    EXPECT_TRUE(Host.State().GameOn() && Host.State().StartAgreed);
    EXPECT_TRUE(Chal.State().GameOn() && Chal.State().StartAgreed);
    EXPECT_TRUE(Host.State().MyTurn);
    // The challenger sees the position turned, its own Black at the bottom.
    EXPECT_EQ(Chal.Form().Board().BoardKind[89 - 72], Chariot);
    EXPECT_EQ(Chal.Form().Board().BoardColor[89 - 72], Red);
    EXPECT_EQ(Chal.Form().Board().BoardColor[89 - 13], Black);
}

TEST_F(ArrangeOverNetwork, ASetUpRefusedLeavesTheEditorClosed) {
    Host.Form().BaiJuClick();
    Chal.F.Dialog.Answers.push_back(false);
    Net.Pump();
    EXPECT_TRUE(Host.Said("对方不同意你摆局!"));
    EXPECT_FALSE(Host.State().SetupMode());
    Usable(Host);
}

struct ArrangeOverNetworkWithFile : ArrangeOverNetwork {
    std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                 ("qarvel_net_resume_" + std::to_string(::getpid()) + ".cnc");
    void TearDown() override { std::filesystem::remove(Path); }
    // The usual start, cannon to the centre and the horse's answer.
    void Resume(bool agree) {
        // Builds a record by hand: the 90 characters of the starting board, then two bytes for
        // each ply, from and to, both raised by PlyByteOffset, and the closing END.
        std::string text(StartBoardText);
        for (auto [from, to] : {std::pair{70, 67}, std::pair{7, 24}}) {
            text += static_cast<char>(from + PlyByteOffset);
            text += static_cast<char>(to + PlyByteOffset);
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the form opens it.
        std::ofstream(Path, std::ios::binary) << text << "END.";
        Host.F.Dialog.OpenAs = Path.string();
        Host.Form().RestoreQiJuClick();
        EXPECT_TRUE(Host.Said("等待对方的回应..."));
        Waiting(Host);
        // The host already shows the loaded position while it waits. That is why a refusal has to
        // put the start back.
        EXPECT_EQ(Host.Form().Board().PlyCount, 2);
        Chal.F.Dialog.Answers.push_back(agree);
        Net.Pump();
        EXPECT_TRUE(Chal.Shown("【Host】想续盘如棋所示，OK?"));
    }
};

TEST_F(ArrangeOverNetworkWithFile, AResumeAgreedStartsBothFromThePosition) {
    Resume(true);
    EXPECT_TRUE(Host.State().GameOn() && Host.State().StartAgreed);
    EXPECT_TRUE(Chal.State().GameOn() && Chal.State().StartAgreed);
    EXPECT_TRUE(Host.State().MyTurn) << "two plies: Red to move";
    EXPECT_FALSE(Chal.State().MyTurn);
    // Turned for the challenger, the cannon on 67 stands on 22 and the horse on 24 stands on 65.
    EXPECT_EQ(Chal.Form().Board().BoardKind[89 - 67], Cannon);
    EXPECT_EQ(Chal.Form().Board().BoardKind[89 - 24], Horse);
    EXPECT_TRUE(Host.Said("楚汉大战开始，红先!"));
}

TEST_F(ArrangeOverNetworkWithFile, AResumeRefusedPutsTheStartBack) {
    Resume(false);
    EXPECT_TRUE(Host.Said("【Chal】不同意继续该局！"));
    EXPECT_FALSE(Host.State().GameOn());
    // Both loaded plies are gone and the cannon is back on 70, so the host can arrange or start
    // afresh.
    EXPECT_EQ(Host.Form().Board().PlyCount, 0);
    EXPECT_EQ(Host.Form().Board().BoardKind[70], Cannon);
    Usable(Host);
}

TEST_F(ArrangeOverNetwork, AHandicapGoesOnlyOverOwnPiecesAndWithTheStart) {
    // Square 4 is in the top row, where the opponent's pieces stand, so the handicap item stays
    // off.
    RightPress(Host, 4); // nothing of the host's stands on top yet
    EXPECT_FALSE(Host.Form().Controls().Menu(MenuItem::RangZi));
    RightPress(Host, 81);
    EXPECT_TRUE(Host.Form().Controls().Menu(MenuItem::RangZi));
    Host.Form().RangZiClick();
    // The handicap is noted as square and kind. The challenger is asked about it with the start
    // request that follows.
    EXPECT_EQ(Host.State().Handicap, (std::vector<HandicapPiece>{{81, Chariot}}));
    Chal.F.Dialog.Answers.push_back(true);
    Host.Form().NewLabelClick();
    Net.Pump();
    EXPECT_TRUE(Chal.Shown("【Host】让子如棋所示,OK？"));
    // The host's 81 is 8 on the turned board. The other chariot, from 89, still stands on 0, so
    // just the chosen piece was taken off.
    EXPECT_TRUE(Chal.Form().Board().IsEmpty(89 - 81)) << "the given chariot is missing";
    EXPECT_EQ(Chal.Form().Board().BoardKind[89 - 89], Chariot);
}

} // namespace
} // namespace xq
