/*
 * Holds the byte-level steps under the typed messages: cutting messages from a stream, matching
 * keywords and writing squares as characters. Received bytes go through CutMessage, then
 * MatchKeyword, and what remains is the payload. Squares read here come out in the receiver's
 * frame, whichever frame they were written in.
 */
#include "net/protocol.h"

#include "game/types.h"

#include <cassert>

namespace xq {
namespace {

std::optional<int> Digit(char c) {
    if (c < '0' || c > '9') return std::nullopt;
    return c - '0';
}

char DigitChar(int value) {
    return static_cast<char>('0' + value);
}

// Square from a column and a row digit in the frame the digits were written in.
std::optional<int> SquareOfDigits(char column, char row) {
    // A column of '9' is refused though a row of '9' is valid; otherwise column 9 of row 0 would
    // pass for square 9, the start of the next row.
    const auto c = Digit(column);
    const auto r = Digit(row);
    if (!c || !r || !OnBoard(*r, *c)) return std::nullopt;
    return SquareAt(*r, *c);
}

} // namespace

std::string StripControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (ControlBytes.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

// An incomplete message stays in the buffer until more bytes arrive. One call takes one message,
// so the caller repeats it until it gives nothing.
std::optional<std::string> CutMessage(std::string& buffer) {
    const auto end = buffer.find(MsgEnd);
    if (end == std::string::npos) return std::nullopt;
    std::string message = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    return message;
}

bool MatchKeyword(std::string& message, std::string_view keyword) {
    // An empty keyword would be found at 0 and match everything. HeadMark may stand anywhere in
    // the message.
    if (keyword.empty() || message.find(HeadMark) == std::string::npos) return false;
    const auto at = message.find(keyword);
    // Only the first occurrence counts, and only near the head: a keyword
    // inside a chat or board text further on must never trigger.
    if (at == std::string::npos || at > 7) return false;
    // Bytes before the keyword go too, leaving just the payload.
    message.erase(0, at + keyword.size());
    return true;
}

// Turns the square while writing: 0 becomes "89", which FromReceiverDigits reads unchanged as 89.
std::string ReceiverDigits(int square) {
    assert(IsSquare(square));
    return {DigitChar(8 - ColumnOf(square)), DigitChar(9 - RowOf(square))};
}

std::string SenderDigits(int square) {
    assert(IsSquare(square));
    return {DigitChar(ColumnOf(square)), DigitChar(RowOf(square))};
}

char SquareChar(int square) {
    assert(IsSquare(square));
    return static_cast<char>(30 + square);
}

std::optional<int> FromReceiverDigits(char column, char row) {
    return SquareOfDigits(column, row);
}

std::optional<int> FromSenderDigits(char column, char row) {
    const auto square = SquareOfDigits(column, row);
    if (!square) return std::nullopt;
    return TurnedSquare(*square);
}

std::optional<int> FromSquareChar(char c) {
    // Without the cast, bytes above 127 would be negative where char is signed.
    const int value = static_cast<unsigned char>(c);
    if (value < 30 || value > 119) return std::nullopt;
    return TurnedSquare(value - 30);
}

} // namespace xq
