// Questions a peer's requests put to the host's user: one at a time, never
// answered after the game they were about, and a damaged resume record that
// ends the request on both sides.
#include "network_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace xq {
namespace {

struct QuestionsFromAPeer : testing::RawChallenger {
    int Count(std::string_view keyword) const {
        return static_cast<int>(
            std::count_if(Peer.Messages.begin(), Peer.Messages.end(), [&](const std::string& m) {
                return m.starts_with(std::string(MsgHead) + std::string(keyword));
            }));
    }
    int Boxes() const { return static_cast<int>(Host.F.Dialog.Shown.size()); }
};

TEST_F(QuestionsFromAPeer, RequestsWhileAQuestionIsOpenAreRefusedNotStacked) {
    const int before = Boxes();
    // While the first set-up question is open, the peer floods more requests of
    // every kind that asks something.
    Host.F.Dialog.WhileOpen.push_back([&] {
        for (int i = 0; i < 40; ++i) {
            Peer.Send(GameMessage{GameSignal{GameCode::SetupRequest}});
            Peer.Send(GameMessage{StartRequest{{{81, 5}}}});
            Peer.Send(GameMessage{GameSignal{GameCode::SwapRequest}});
        }
        Net.Pump();
    });
    Host.F.Dialog.Answers = {false};
    Peer.Send(GameMessage{GameSignal{GameCode::SetupRequest}});
    Net.Pump();
    EXPECT_EQ(Boxes(), before + 1) << "one box for the first request, none for the flood";
    EXPECT_EQ(Count("ccc"), 41) << "the flood refused, and the first one by its answer";
    EXPECT_EQ(Count("555"), 40);
    EXPECT_EQ(Count("333"), 40);
    // The handicap requests refused unasked left the board as it was.
    for (int s = 0; s < 45; ++s) EXPECT_TRUE(Host.Form().Board().IsEmpty(s)) << s;
    EXPECT_FALSE(Host.State().QuestionOpen);

    // Once the box is gone the next request is asked again.
    Host.F.Dialog.Answers = {false};
    Peer.Send(GameMessage{GameSignal{GameCode::SwapRequest}});
    Net.Pump();
    EXPECT_EQ(Boxes(), before + 2);
}

// Requests that come in one read, queued behind the first one's box, are not
// asked one box after another once it closes.
TEST_F(QuestionsFromAPeer, ABurstInOneReadIsAskedOnce) {
    const int before = Boxes();
    std::string burst;
    for (int i = 0; i < 10; ++i)
        burst += Build(GameMessage{GameSignal{GameCode::SetupRequest}}) +
                 Build(GameMessage{GameSignal{GameCode::SwapRequest}});
    Host.F.Dialog.Answers = {false};
    Peer.Send(burst);
    Net.Pump();
    EXPECT_EQ(Boxes(), before + 1);
    EXPECT_EQ(Count("ccc"), 10) << "every set-up request refused, the first by its answer";
    EXPECT_EQ(Count("333"), 10);

    // A request in a later read is asked.
    Host.F.Dialog.Answers = {false};
    Peer.Send(GameMessage{GameSignal{GameCode::SwapRequest}});
    Net.Pump();
    EXPECT_EQ(Boxes(), before + 2);
}

TEST_F(QuestionsFromAPeer, AnAnswerAfterTheGameEndedIsNeitherSentNorCounted) {
    Start();
    // The peer offers a draw, then resigns while the host's user reads the offer.
    Host.F.Dialog.WhileOpen.push_back([&] {
        Peer.Send(GameMessage{GameSignal{GameCode::Resign}});
        Net.Pump();
    });
    Host.F.Dialog.Answers = {true};
    Peer.Send(GameMessage{GameSignal{GameCode::DrawOffer}});
    Net.Pump();
    EXPECT_EQ(Count("hhh"), 0) << "no yes to a draw in a game already won";
    EXPECT_EQ(Host.Form().Config().WinCount, 1);
    EXPECT_EQ(Host.Form().Config().DrawCount, 0);
    // One game, one result: the timer announces the win alone.
    Host.Form().ChessTimerTimer();
    const auto& shown = Host.F.Dialog.Shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "对方输了，呵呵！"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "双方握手言和！"), 0);
}

TEST_F(QuestionsFromAPeer, ADamagedResumeRecordIsRefusedWithoutAQuestion) {
    const int before = Boxes();
    // A record without kings: nothing a game can be resumed from.
    ResumeRequest damaged{std::string(SquareCount, PieceChar(NoSide, Empty)), {}, false};
    Peer.Send(GameMessage{damaged});
    Net.Pump();
    EXPECT_TRUE(Peer.Got("999"));
    EXPECT_EQ(Boxes(), before) << "nothing to agree to";
    EXPECT_TRUE(Host.Said("中国象棋文件错误？"));
    EXPECT_FALSE(Host.State().GameOn());
    EXPECT_EQ(Host.Form().Board().PlyCount, 0);
}

} // namespace
} // namespace xq
