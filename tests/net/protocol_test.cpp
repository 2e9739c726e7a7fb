/*
 * Pins the wire format down as literal bytes: the framing constants, keyword recognition, the
 * cutting of a byte stream into messages, and the three ways a square is written. Expected values
 * are spelled out by hand, so a changed constant cannot carry its own test along. MatchKeyword and
 * CutMessage alter the string handed to them, so the tests check that string as well as the
 * result.
 */
#include "net/protocol.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// Written out here rather than taken from the header, so a wrong constant shows.
const std::string Head = "\x0F\x16\x0F\x16\x0F\x16";

TEST(Protocol, FramingBytes) {
    EXPECT_EQ(MsgHead, Head);
    EXPECT_EQ(HeadMark, std::string("\x0F\x16"));
    EXPECT_EQ(MsgEnd, '\x0B');
    EXPECT_EQ(FieldSep, '\x13');
    EXPECT_EQ(OldPeerMark, std::string("\x0B\x14\x11\x0B\x16\x0B"));
}

TEST(Protocol, MatchKeyword) {
    struct Case {
        const char* Why;
        std::string Message;
        std::string_view Keyword;
        bool Matches;
        std::string Left; // the payload on a match
    };
    // The keyword's first occurrence must start no later than the eighth byte, while HeadMark may
    // stand anywhere. In Head + "444000" the "000" starts at byte 10, so it is refused.
    const Case cases[] = {
        {"six-byte head, keyword at 7", Head + "0007242", "000", true, "7242"},
        {"one byte more, keyword at 8", "\x0F" + Head + "0007242", "000", true, "7242"},
        {"two bytes more, keyword at 9", "\x0F\x0F" + Head + "0007242", "000", false, ""},
        {"no HeadMark", "0007242", "000", false, ""},
        {"HeadMark after the keyword still counts", "0007242\x0F\x16", "000", true, "7242\x0F\x16"},
        {"keyword only inside a chat text", Head + "TalkEne" + "Enemy!", "Enemy", false, ""},
        {"keyword only inside a board text", Head + "ToWQiMian" + "111", "111", false, ""},
        {"first occurrence decides", Head + "444" + "000", "000", false, ""},
        {"payload may repeat the keyword", Head + "000" + "0000", "000", true, "0000"},
        {"case-sensitive", Head + "enemy" + "Li", "Enemy", false, ""},
        {"empty payload", Head + "HaveOne", "HaveOne", true, ""},
        {"empty message", "", "000", false, ""},
    };
    for (const auto& c : cases) {
        // A copy, because a match strips everything through the keyword. A refusal must leave the
        // message whole.
        std::string message = c.Message;
        EXPECT_EQ(MatchKeyword(message, c.Keyword), c.Matches) << c.Why;
        EXPECT_EQ(message, c.Matches ? c.Left : c.Message) << c.Why;
    }
}

TEST(Protocol, CutMessage) {
    // The literal is split because a hex escape takes every hex digit that follows: "\x0Bc" would
    // be one escape, not an end byte and a 'c'.
    std::string buffer = "ab\x0B"
                         "c\x0B";
    EXPECT_EQ(CutMessage(buffer), "ab");
    EXPECT_EQ(buffer, "c\x0B");
    EXPECT_EQ(CutMessage(buffer), "c");
    EXPECT_EQ(buffer, "");
    EXPECT_EQ(CutMessage(buffer), std::nullopt);

    // An empty message between two end bytes is still a message: "" here, as against nullopt when
    // no end byte has arrived.
    buffer = "\x0B\x0Bx";
    EXPECT_EQ(CutMessage(buffer), "");
    EXPECT_EQ(buffer, "\x0Bx");

    buffer = "incomplete";
    EXPECT_EQ(CutMessage(buffer), std::nullopt);
    EXPECT_EQ(buffer, "incomplete");
}

TEST(Protocol, SquareEncodings) {
    struct Case {
        int Square;
        std::string Receiver;
        std::string Sender;
        int Char;
    };
    // 64 is row 7, column 1; the receiver sees it at row 2, column 7.
    const Case cases[] = {
        {0, "89", "00", 30},  {8, "09", "80", 38},   {64, "72", "17", 94},
        {67, "42", "47", 97}, {81, "80", "09", 111}, {89, "00", "89", 119},
    };
    // Digits are column first. Square 64 is "17" to the sender, and 8-1=7, 9-7=2 make it "72" to
    // the receiver; its single byte is 30+64=94. Decoding either pair or the byte gives 2*9+7=25,
    // which is 89-64.
    for (const auto& c : cases) {
        EXPECT_EQ(ReceiverDigits(c.Square), c.Receiver) << c.Square;
        EXPECT_EQ(SenderDigits(c.Square), c.Sender) << c.Square;
        EXPECT_EQ(static_cast<unsigned char>(SquareChar(c.Square)), c.Char) << c.Square;
        // Decoding gives the square on the receiver's board: turned by 180°.
        EXPECT_EQ(FromReceiverDigits(c.Receiver[0], c.Receiver[1]), 89 - c.Square);
        EXPECT_EQ(FromSenderDigits(c.Sender[0], c.Sender[1]), 89 - c.Square);
        EXPECT_EQ(FromSquareChar(SquareChar(c.Square)), 89 - c.Square);
    }
}

TEST(Protocol, SquareDecodersRefuseBadBytes) {
    EXPECT_EQ(FromReceiverDigits('9', '0'), std::nullopt) << "column 9";
    EXPECT_EQ(FromSenderDigits('9', '9'), std::nullopt);
    EXPECT_EQ(FromReceiverDigits('a', '0'), std::nullopt);
    // '/' and ':' are the ASCII neighbours of '0' and '9', so they catch a range check that is off
    // by one.
    EXPECT_EQ(FromReceiverDigits('0', '/'), std::nullopt);
    EXPECT_EQ(FromSenderDigits('0', ':'), std::nullopt);
    EXPECT_EQ(FromReceiverDigits('8', '9'), 89);
    // Squares 0 to 89 occupy bytes 30 to 119. The framing bytes end at 0x16, which is 22, so an
    // encoded square cannot be mistaken for one.
    EXPECT_EQ(FromSquareChar(29), std::nullopt);
    EXPECT_EQ(FromSquareChar(120), std::nullopt);
    EXPECT_EQ(FromSquareChar('\xFF'), std::nullopt) << "negative as a signed char";
    EXPECT_EQ(FromSquareChar('\x0B'), std::nullopt);
}

TEST(Protocol, StripControlBytesKeepsGbkText) {
    // 中国 in GBK around every framing byte.
    EXPECT_EQ(StripControlBytes("\x0B\xD6\xD0\x0F\x11\x13\x14\x16\xB9\xFA"), "\xD6\xD0\xB9\xFA");
    EXPECT_EQ(StripControlBytes("a\tb\x0C\x12"
                                "c"),
              "a\tb\x0C\x12"
              "c")
        << "other bytes stay";
    EXPECT_EQ(StripControlBytes(""), "");
}

} // namespace
} // namespace xq
