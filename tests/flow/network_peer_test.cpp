// The game messages one at a time, and a peer that does not play by the rules.
#include "network_fixture.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::Gbk;
using testing::Machine;
using testing::Network;
using testing::RawPeer;

// Builds the wire bytes of a message that is nothing but its code, so a test can send an answer or
// a request at the wrong moment just by naming it.
std::string Signal(GameCode code) {
    return Build(GameMessage{GameSignal{code}});
}

using testing::RawChallenger;

// Each player sees his own pieces at the bottom, so a square s on the sender's board is 89 - s on
// the receiver's. The peer gives up the chariot on its square 81, which is 89 - 81 = 8 on the
// host's board, the top right corner. Square 0 must still hold the other black chariot; an
// unturned column would have emptied that one instead.
TEST_F(RawChallenger, AHandicapGroupEmptiesTheTurnedSquare) {
    // Column 0, row 9 as the sender sees it (its left chariot), kind 5.
    Host.F.Dialog.Answers = {true};
    Peer.Send(GameMessage{StartRequest{{{81, 5}}}});
    Net.Pump();
    EXPECT_EQ(Host.F.Dialog.Shown.back(), "【Raw】让子如棋所示,OK？");
    const Game& g = Host.Form().Board();
    EXPECT_TRUE(g.IsEmpty(8));
    EXPECT_EQ(g.BoardKind[0], Chariot);
    EXPECT_EQ(g.BoardColor[0], Black);
    EXPECT_TRUE(Host.State().StartAgreed);
    EXPECT_TRUE(Peer.Got("666"));
}

TEST_F(RawChallenger, ARefusedHandicapLeavesTheTopHalfEmpty) {
    Peer.Send(GameMessage{StartRequest{{{81, 5}}}});
    Net.Pump();
    EXPECT_TRUE(Peer.Got("555"));
    // Squares 0 to 44 are rows 0 to 4, the half where the opponent's pieces would stand. A refusal
    // must not leave the offered arrangement on it.
    for (int s = 0; s < 45; ++s) EXPECT_TRUE(Host.Form().Board().IsEmpty(s));
    EXPECT_FALSE(Host.State().StartAgreed);
    // The payload's kind digit is not needed, but a group must be digits.
    Peer.Send(std::string(MsgHead) + "4440x9" + std::string(1, MsgEnd));
    // The three characters after the code 444 make one group, and the x in the middle of it is not
    // a digit.
    Net.Pump();
    EXPECT_FALSE(Host.State().StartAgreed) << "an unusable handicap is dropped";
}

TEST_F(RawChallenger, MovesOutOfTurnOrAgainstTheRulesAreDropped) {
    Start();
    const std::string before = Host.Form().Board().BoardToText();
    // Black's cannon to the centre, but Red is to move. Receiver digits of 19 -> 22 seen
    // from the peer: the peer writes its own squares 70 -> 67.
    Peer.Send(GameMessage{Move{70, 67}});
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().BoardToText(), before);
    EXPECT_TRUE(Host.Said("对方发来的走法不合规则或不该对方走，已忽略。"));
    EXPECT_TRUE(Host.State().MyTurn);

    // Red's cannon goes from row 7, column 7 (7 * 9 + 7 = 70) to column 4 (67). Now it is Black's
    // turn, so the next bad moves can only be dropped for breaking the rules, not for coming out
    // of turn.
    Host.F.Drag(70, 67);
    Net.Pump();
    ASSERT_TRUE(Peer.Got("000"));
    const std::string afterMine = Host.Form().Board().BoardToText();
    Peer.Send(GameMessage{Move{81, 0}}); // a chariot through its own pieces
    Peer.Send(std::string(MsgHead) + "0009999" + std::string(1, MsgEnd)); // row 9, column 9
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().BoardToText(), afterMine);
    // A dropped move does not use up the peer's turn: the host still waits for a legal one.
    EXPECT_FALSE(Host.State().MyTurn);

    // The same bytes that were dropped at the start are accepted now, because only the turn has
    // changed. They arrive as 19 to 22, and the black cannon lands on 22.
    Peer.Send(GameMessage{Move{70, 67}});
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().BoardKind[22], Cannon);
    EXPECT_EQ(Host.Form().Board().BoardColor[22], Black);
    EXPECT_TRUE(Host.State().MyTurn);
}

// An acceptance may only take effect if the host asked for it. One ply has been played, so a
// take-back wrongly obeyed would show as PlyCount 0, a draw as DrawCount 1, and a new arrangement
// as a lost StartAgreed.
TEST_F(RawChallenger, UnaskedAnswersChangeNothing) {
    Start();
    Host.F.Drag(70, 67);
    Net.Pump();
    for (GameCode code : {GameCode::TakeBackAccept, GameCode::DrawAccept, GameCode::SwapAccept,
                          GameCode::ResumeAccept, GameCode::SetupAccept})
        Peer.Send(Signal(code));
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().PlyCount, 1);
    EXPECT_TRUE(Host.State().StartAgreed);
    EXPECT_EQ(Host.Form().Config().DrawCount, 0);
}

TEST_F(RawChallenger, GarbageAndSplitMessagesLeaveTheGameAlone) {
    Start();
    const std::string before = Host.Form().Board().BoardToText();
    // The length is given because the bytes are arbitrary; three message ends in a row also put
    // empty messages before the parser.
    Peer.Send(std::string("\x01\xff garbage \x0b\x0b\x0b zz", 17));
    Peer.Send(std::string(MsgHead) + "ToWQiMian" + std::string(90, 'N') + "11" + "\x0b");
    // The first three bytes of the head go out alone. The Pump between the two Sends makes the
    // host read them separately, so it has to keep the fragment and join it to the rest.
    Peer.Send(std::string(MsgHead).substr(0, 3));
    Net.Pump();
    Peer.Send(std::string(MsgHead).substr(3) + "TalkEnehello\x0b");
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().BoardToText(), before);
    EXPECT_TRUE(Host.Said("hello")) << "a message in two pieces is handled once complete";
    EXPECT_TRUE(Host.State().StartAgreed);
}

// This peer has already been admitted, so its mark raises a box on the host. A stranger sending
// the same mark before admission gets only a chat line, as network_strangers_test.cpp checks.
TEST_F(RawChallenger, AnOldPeerIsTurnedAway) {
    Peer.Send(std::string("\x0B\x14\x11\x0B\x16\x0B", 6));
    Net.Pump();
    EXPECT_TRUE(Host.Shown("对方为1.20前的老版本,中断连接!"));
    EXPECT_TRUE(Peer.Closed);
}

// The talk message has no end byte, so its text must never reach the pane. Leaving during a
// running game counts as a win for the one who stays.
TEST_F(RawChallenger, AConnectionClosingMidMessageIsADeparture) {
    Start();
    Peer.Send(std::string(MsgHead) + "TalkEnehalf a li");
    Peer.Net.Disconnect();
    Net.Pump();
    EXPECT_FALSE(Host.Said("half a li"));
    EXPECT_FALSE(Host.State().PeerConnected);
    EXPECT_EQ(Host.Form().Config().WinCount, 1);
}

// A host, a real challenger and watcher, and a raw watcher.
struct RawWatcher : ::testing::Test {
    // Members are built in this order: the network first, since the others are made from it, then
    // the host, which must be there before anyone joins. Peer only gets its address here and
    // connects in SetUp.
    Network Net;
    Machine& Host = Net.Host("Host");
    Machine& Chal = Net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    RawPeer Peer{Net.Hub, "127.0.0.3"};
    Machine& W = Net.Join(NetChoice::Watcher, "W", "127.0.0.4");

    void SetUp() override {
        Peer.Connect();
        Net.Pump();
        Peer.Send(WatcherHello{"Raw"});
        Net.Pump();
        // Stops the setup unless the host has answered the hello; the tests below need Raw to be
        // an admitted watcher, not a stranger.
        ASSERT_TRUE(Peer.Got("Client"));
        testing::StartGame(Net, Host, Chal);
        // The host's opening move leaves Black to move in every test of this fixture.
        Host.F.Drag(70, 67);
        Net.Pump();
    }
};

TEST_F(RawWatcher, GameMessagesFromAWatcherAreIgnored) {
    const std::string before = Host.Form().Board().BoardToText();
    // On the host's board this is 25 to 22, a legal cannon move for Black, and it is Black's turn.
    // Only the sender's role as a watcher can be the reason for ignoring it.
    Peer.Send(GameMessage{Move{64, 67}});
    Peer.Send(Signal(GameCode::Resign));
    Peer.Send(Signal(GameCode::DrawOffer));
    Peer.Send(ChallengerTalk{"I am the challenger"});
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().BoardToText(), before);
    EXPECT_TRUE(Host.State().StartAgreed);
    EXPECT_EQ(Host.Form().Config().WinCount, 0);
    EXPECT_FALSE(Host.Said("I am the challenger"));
    EXPECT_TRUE(Host.F.Dialog.Shown.empty()) << "no question was asked";
}

TEST_F(RawWatcher, AnOverflowingWatcherIsClosedAloneAndTheOthersGoOn) {
    // The text has no end byte, so the host would have to go on buffering it; it closes the
    // connection instead.
    Peer.Send(std::string(MsgHead) + "TalkWat" + std::string(100 * 1024, 'x'));
    Net.Pump();
    EXPECT_TRUE(Peer.Closed);
    EXPECT_TRUE(Host.Said("旁观者【Raw】走了."));
    EXPECT_TRUE(Host.State().StartAgreed);
    EXPECT_EQ(Host.State().WatcherList.size(), 2u);
    Chal.Form().TalkComboKeyDown("still here");
    Net.Pump();
    EXPECT_TRUE(W.Said("still here"));
    // The challenger's move must still pass through the host to the other watcher. Both board
    // texts are compared unturned, since a watcher sees the board from the host's side.
    Chal.F.Drag(64, 67);
    Net.Pump();
    EXPECT_EQ(W.Form().Board().BoardToText(), Host.Form().Board().BoardToText());
}

TEST_F(RawWatcher, AnErrorOnAWatchersConnectionDropsThatWatcherOnly) {
    ConnectionId raw = -1;
    for (const WatcherNameData& r : Host.State().WatcherList)
        if (r.Name == "Raw") raw = r.Socket;
    // The error is raised on the host's own end of Raw's connection, whose id the watcher list
    // keeps beside the name. PeerConnected speaks of the challenger, so it has to stay true.
    Host.Net.FailConnection(raw);
    Net.Pump();
    EXPECT_TRUE(Peer.Closed);
    EXPECT_TRUE(Host.State().PeerConnected);
    EXPECT_TRUE(Host.State().StartAgreed);
    EXPECT_EQ(Host.State().WatcherList.size(), 2u);
}

// Two real players for the arrangements' messages.
struct TwoPlayers : ::testing::Test {
    // No game is started here: the tests begin while the players are still arranging one, the host
    // with Red and the challenger with Black.
    Network Net;
    Machine& Host = Net.Host("Host");
    Machine& Chal = Net.Join(NetChoice::Client, "Chal", "127.0.0.2");
};

TEST_F(TwoPlayers, AResumeOfThreePliesMakesTheBlackReceiverTheSideToMove) {
    // Red's record: the start, cannon to the centre, Black's cannon answers, a horse.
    std::string record(StartBoardText);
    // Squares are written from Red's side, each as one character with the value 30 + square. The
    // first move, 70 to 67, becomes 100 and 97, or "da"; the whole list gives "da74vc", closed by
    // "END.".
    for (auto [from, to] : {std::pair{70, 67}, {25, 22}, {88, 69}}) {
        record.push_back(static_cast<char>(30 + from));
        record.push_back(static_cast<char>(30 + to));
    }
    record += "END.";
    Chal.F.Dialog.Answers = {true};
    Host.Form().PeerLinkForTests().SendResumeRequest(record);
    Net.Pump();
    EXPECT_EQ(Chal.F.Dialog.Shown.back(), "【Host】想续盘如棋所示，OK?");
    const PlayState& c = Chal.State();
    EXPECT_EQ(c.MyColor, Black);
    // Red, Black, Red have moved, so the fourth ply belongs to Black, who is the receiver.
    EXPECT_TRUE(c.MyTurn);
    EXPECT_TRUE(c.GameOn() && c.StartAgreed);
    EXPECT_EQ(Chal.Form().Board().PlyCount, 3);
    // The receiver must keep the starting position as seen from its own side, so the expected text
    // is the start board turned round. In the same way the horse on Red's 69 is looked for on 20.
    Game start;
    start.TextToBoard(StartBoardText);
    start.RotateBoard();
    EXPECT_EQ(c.StartPosition, start.BoardToText());
    EXPECT_EQ(Chal.Form().Board().BoardKind[89 - 69], Horse);
    EXPECT_TRUE(Chal.Said("楚汉大战开始，红先黑后!"));
    EXPECT_TRUE(Host.Said("楚汉大战开始，红先!"));
}

TEST_F(TwoPlayers, ABrokenResumeRecordIsReportedAndRefusedRecordsRestoreTheHalves) {
    std::string record(StartBoardText);
    record += std::string{static_cast<char>(30 + 70), static_cast<char>(30 + 20)}; // no such move
    record += "END.";
    Chal.F.Dialog.Answers = {false};
    Host.Form().PeerLinkForTests().SendResumeRequest(record);
    Net.Pump();
    EXPECT_TRUE(Chal.Said("中国象棋文件错误？"));
    EXPECT_TRUE(Host.Said("【Chal】不同意继续该局！"));
    // Nothing of the record may stay behind: the receiver is back to its own half, with its black
    // king on 85 and the opponent's king square 4 empty.
    EXPECT_EQ(Chal.Form().Board().PlyCount, 0);
    EXPECT_EQ(Chal.Form().Board().BoardColor[85], Black);
    EXPECT_TRUE(Chal.Form().Board().IsEmpty(4));
}

TEST_F(TwoPlayers, ASetUpGameStartsOnTheReceiverWithoutAnAnswer) {
    Chal.F.Dialog.Answers = {true};
    Host.Form().BaiJuClick();
    // Checked before the Pump, while the request is still unanswered: no game can be started until
    // the peer has replied.
    EXPECT_FALSE(Host.Form().Controls().NewLabel.Enabled);
    Net.Pump();
    EXPECT_TRUE(Chal.Said("等待对方摆局完成......"));
    EXPECT_TRUE(Chal.State().SetupGame);
    EXPECT_TRUE(Host.Said("对方同意你摆局!"));
    EXPECT_TRUE(Host.State().SetupGame);
    // The host's position (as the editor would leave it), then "开战".
    Host.Form().MutableBoard().SetTopHalf(false);
    // Square 27 is row 3, column 0, where a black soldier starts. On the challenger's board the
    // gap must appear at 89 - 27 = 62.
    Host.Form().MutableBoard().Clear(27);
    Host.Form().NewLabelClick();
    Net.Pump();
    EXPECT_TRUE(Host.State().StartAgreed && Host.State().GameOn());
    EXPECT_TRUE(Chal.State().StartAgreed && Chal.State().GameOn());
    EXPECT_EQ(Chal.State().MyColor, Black);
    EXPECT_FALSE(Chal.State().MyTurn);
    EXPECT_TRUE(Chal.Form().Board().IsEmpty(89 - 27));
    EXPECT_FALSE(Host.Said("楚汉大战开始，红先!")) << "no answer in a set-up game";
    // A resignation in a set-up game: a loss for the resigner, no win for the other.
    Chal.F.Dialog.Answers = {true};
    Chal.Form().FailLabelClick();
    Net.Pump();
    EXPECT_EQ(Chal.Form().Config().LossCount, 1);
    EXPECT_EQ(Host.Form().Config().WinCount, 0);
}

TEST_F(TwoPlayers, SwapRequestsExchangeColoursOrAreRefused) {
    // No answer is queued for the challenger, and its question then counts as refused. NewLabel
    // must be enabled again afterwards, or the host could not go on.
    Host.Form().ChangeChessClick();
    Net.Pump();
    EXPECT_TRUE(Host.Said("不同意交换棋子！"));
    EXPECT_TRUE(Host.Form().Controls().NewLabel.Enabled);
    Chal.F.Dialog.Answers = {true};
    Host.Form().ChangeChessClick();
    Net.Pump();
    EXPECT_EQ(Host.State().MyColor, Black);
    EXPECT_EQ(Chal.State().MyColor, Red);
    // Square 85 is the player's own king on either board: the colours change places, but each
    // player keeps his own pieces at the bottom.
    EXPECT_EQ(Host.Form().Board().BoardColor[85], Black);
    EXPECT_EQ(Chal.Form().Board().BoardColor[85], Red);
}

TEST_F(TwoPlayers, ThePeerLeavingWhileASwapQuestionIsOpenGetsNoAnswer) {
    // Runs while the challenger's question is still on screen. The inner Pump delivers the host's
    // departure before the queued yes is returned, so the code after the question has to check
    // again whether there is still a peer.
    Chal.F.Dialog.WhileOpen.push_back([&] {
        Host.Form().FormClose();
        Net.Pump();
    });
    Chal.F.Dialog.Answers = {true};
    Host.Form().ChangeChessClick();
    Net.Pump();
    EXPECT_FALSE(Chal.State().PeerConnected);
    EXPECT_EQ(Chal.State().MyColor, Black) << "nothing was swapped";
    EXPECT_FALSE(Chal.State().GameOn());
    EXPECT_FALSE(Chal.Form().Controls().EndLabel.Enabled);
}

} // namespace
} // namespace xq
