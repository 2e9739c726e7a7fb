#pragma once
// The bytes of the network protocol: framing constants, cutting messages out of
// a connection's byte stream, keyword matching, and the three ways a square
// travels between the two players (whose boards are turned 180° to each other).
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// Begins every message.
inline constexpr std::string_view MsgHead{"\x0F\x16\x0F\x16\x0F\x16", 6};
// A received message is only recognised when it contains these two bytes.
inline constexpr std::string_view HeadMark{"\x0F\x16", 2};
// Ends every message; never occurs inside one.
inline constexpr char MsgEnd = '\x0B';
// Separates the two fields of a two-field payload.
inline constexpr char FieldSep = '\x13';
// Sent only by peers older than version 1.20; never part of our messages.
inline constexpr std::string_view OldPeerMark{"\x0B\x14\x11\x0B\x16\x0B", 6};

// The bytes that frame messages; removed from outgoing names and chat texts so
// that a text can neither end its message early nor forge another one.
inline constexpr std::string_view ControlBytes{"\x0B\x0F\x11\x13\x14\x16", 6};

// The board as seen by the receiver is the sender's turned by 180°.
constexpr int TurnedSquare(int square) {
    return 89 - square;
}

// Removes the framing bytes from a text that goes out inside a message.
std::string StripControlBytes(std::string_view text);

// Takes the bytes before the first MsgEnd out of the buffer, together with
// that MsgEnd. Nothing when the buffer holds no MsgEnd (it is left unchanged).
std::optional<std::string> CutMessage(std::string& buffer);

// True when the message contains HeadMark and the first occurrence of the
// keyword starts at one of the first eight characters; then everything up to
// and including that occurrence is removed, leaving the payload. On false the
// message is unchanged.
bool MatchKeyword(std::string& message, std::string_view keyword);

// Receiver digits: column and row of the square as the receiver sees it.
std::string ReceiverDigits(int square);
// Sender digits: column and row of the square as the sender sees it.
std::string SenderDigits(int square);
// Square character: one byte 30 + square, the square as the sender sees it.
char SquareChar(int square);

// Decoders give the square in the receiver's own frame; nothing for bytes
// that are not a valid encoding (non-digits, column 9, bytes outside 30..119).
std::optional<int> FromReceiverDigits(char column, char row);
std::optional<int> FromSenderDigits(char column, char row);
std::optional<int> FromSquareChar(char c);

} // namespace xq
