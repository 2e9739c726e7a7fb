#pragma once
// Helpers shared by the records tests.
#include "game/fen.h"
#include "game/game.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace xq::testing {

// A game on the position of a FEN (Red at the bottom), kings found, pieces counted.
inline std::unique_ptr<Game> GameAt(std::string_view fen) {
    auto game = std::make_unique<Game>();
    auto parsed = ParseFenLayout(fen);
    EXPECT_TRUE(parsed.Ok()) << fen << ": " << parsed.Error();
    if (parsed) static_cast<Position&>(*game) = parsed->Board;
    game->CountPieces();
    return game;
}

// GBK text as UTF-8, for readable comparisons.
inline std::string Utf8(std::string_view gbk) {
    return ToUtf8(gbk, CodePage::Gbk);
}

inline constexpr std::string_view StartFenText =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// Record 4 of the first book, as stored.
inline constexpr std::string_view Record4 =
    "6NGHINNNNNNN1H1NNNNNNNGNFNNNNNNNNNNNNNNNJNNNNNNNNENNNNNNNNNNNNNNNNNNNNNNNNEN4NNNNNNNN54NNN"
    "C405T000T001m725C611END.V000p523C611END.V001j506C611END.";

} // namespace xq::testing
