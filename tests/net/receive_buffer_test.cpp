/*
 * Feeds a ReceiveBuffer with reads cut at awkward places and checks which messages come out.
 * Append takes the raw bytes and reports a Status, Next hands out one message at a time without
 * its end byte, and Bytes shows what is still held. An old peer's mark or an overflow empties the
 * buffer, so nothing received before it can be taken out afterwards.
 */
#include "net/receive_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq {
namespace {

using Status = ReceiveBuffer::Status;

const std::string Head = "\x0F\x16\x0F\x16\x0F\x16";
// Move is 13 bytes long and Chat 15, which places the cuts below: five bytes of Move stop inside
// the head, nine of Chat stop after "Tal".
const std::string Move = Head + "0007242";
const std::string Chat = Head + "TalkEne" + "hi";
const std::string End = "\x0B";

// Takes messages until Next has none to give, so a second call shows whether one is handed out
// twice.
std::vector<std::string> Drain(ReceiveBuffer& buffer) {
    std::vector<std::string> out;
    while (auto message = buffer.Next()) out.push_back(*message);
    return out;
}

TEST(ReceiveBuffer, TwoMessagesInOneReadComeInOrder) {
    ReceiveBuffer buffer;
    EXPECT_EQ(buffer.Append(Move + End + Chat + End), Status::Ok);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Drain(buffer), (std::vector{Move, Chat}));
    EXPECT_EQ(buffer.Bytes(), "");
}

TEST(ReceiveBuffer, SplitMessageComesOnceAfterItsLastPiece) {
    ReceiveBuffer buffer;
    EXPECT_EQ(buffer.Append(Move.substr(0, 5)), Status::Ok);
    EXPECT_EQ(Drain(buffer), std::vector<std::string>{});
    EXPECT_EQ(buffer.Append(Move.substr(5) + End), Status::Ok);
    EXPECT_EQ(Drain(buffer), std::vector{Move});
    EXPECT_EQ(Drain(buffer), std::vector<std::string>{});
}

TEST(ReceiveBuffer, AReadEndingInsideAMessageGivesTheCompleteOnesAtOnce) {
    ReceiveBuffer buffer;
    EXPECT_EQ(buffer.Append(Move + End + Chat.substr(0, 9)), Status::Ok);
    EXPECT_EQ(Drain(buffer), std::vector{Move});
    EXPECT_EQ(buffer.Append(Chat.substr(9) + End), Status::Ok);
    EXPECT_EQ(Drain(buffer), std::vector{Chat});
}

TEST(ReceiveBuffer, AStreamThatNeverPausesAtAnEndDoesNotOverflow) {
    // Every read ends inside a message, far past the limit in all.
    ReceiveBuffer buffer;
    std::string stream;
    for (std::size_t i = 0; i < 3 * ReceiveBuffer::Limit / Chat.size(); ++i) stream += Chat + End;
    std::size_t got = 0;
    // A message with its end byte is 16 bytes, so the first read holds 62 whole ones and 8 bytes
    // of the next. Draining after each read must lose neither part.
    for (std::size_t at = 0; at < stream.size(); at += 1000) {
        ASSERT_EQ(buffer.Append(std::string_view(stream).substr(at, 1000)), Status::Ok);
        got += Drain(buffer).size();
    }
    EXPECT_EQ(got, 3 * ReceiveBuffer::Limit / Chat.size());
}

TEST(ReceiveBuffer, ClearDropsWhatIsStillWaiting) {
    ReceiveBuffer buffer;
    buffer.Append(Move + End + Chat + End);
    EXPECT_EQ(buffer.Next(), Move);
    buffer.Clear(); // a handler reset the game
    EXPECT_EQ(buffer.Next(), std::nullopt);
}

TEST(ReceiveBuffer, OneOrTwoLeftoverBytesWaitForMore) {
    ReceiveBuffer buffer;
    buffer.Append(Move + End + "x" + End);
    EXPECT_EQ(Drain(buffer), std::vector{Move});
    // Two remaining bytes are held back even though they form a complete message; "x" comes out
    // once the next read makes the buffer longer.
    EXPECT_EQ(buffer.Bytes(), "x" + End);
    buffer.Append(Chat + End);
    EXPECT_EQ(Drain(buffer), (std::vector<std::string>{"x", Chat}));
}

TEST(ReceiveBuffer, OldPeerIsRecognisedAndNothingOfItHandled) {
    // The mark itself contains end bytes, at places 1, 4 and 6, so plain cutting would tear it
    // into messages. It has to be looked for before anything is handed out.
    const std::string mark = "\x0B\x14\x11\x0B\x16\x0B";
    {
        ReceiveBuffer buffer;
        EXPECT_EQ(buffer.Append(Move + End + mark), Status::OldPeer);
        EXPECT_EQ(Drain(buffer), std::vector<std::string>{});
        EXPECT_EQ(buffer.Bytes(), "");
    }
    {
        // The mark split over two reads, after an unfinished message.
        ReceiveBuffer buffer;
        // This piece of the mark already ends in an end byte, yet Append must still join it to the
        // next read.
        EXPECT_EQ(buffer.Append(Chat.substr(0, 8) + mark.substr(0, 4)), Status::Ok);
        EXPECT_EQ(buffer.Append(mark.substr(4) + Move + End), Status::OldPeer);
        EXPECT_EQ(Drain(buffer), std::vector<std::string>{});
    }
    {
        // Byte by byte.
        ReceiveBuffer buffer;
        Status last = Status::Ok;
        for (char c : mark) last = buffer.Append(std::string(1, c));
        EXPECT_EQ(last, Status::OldPeer);
    }
}

TEST(ReceiveBuffer, UnendedDataPastTheLimitOverflows) {
    ReceiveBuffer buffer;
    // The limit is inclusive: exactly Limit unended bytes are accepted, and one more discards them
    // all.
    EXPECT_EQ(buffer.Append(std::string(ReceiveBuffer::Limit, 'a')), Status::Ok);
    EXPECT_EQ(buffer.Append("a"), Status::Overflow);
    EXPECT_EQ(buffer.Bytes(), "");

    // Much data in complete messages is not held, so it is fine.
    std::string many;
    for (std::size_t i = 0; i < ReceiveBuffer::Limit / Chat.size() + 10; ++i) many += Chat + End;
    EXPECT_EQ(buffer.Append(many), Status::Ok);
    EXPECT_EQ(Drain(buffer).size(), ReceiveBuffer::Limit / Chat.size() + 10);
}

} // namespace
} // namespace xq
