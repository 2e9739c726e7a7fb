#pragma once
// The words of move notation: piece names, numerals, actions and the
// front/rear markers. The GBK words are what the window shows; the UTF-8
// glyphs are what record files (PGN, book sources) are written and read in,
// in every form players use: simplified and traditional characters,
// Chinese numerals, full-width and ASCII digits.
#include "game/types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

struct NotationWords {
    std::array<std::string, 10> Numerals;     // index 1..9; index 0 is empty
    std::array<std::string, 7> RedNames;      // by kind, as move codes read them
    std::array<std::string, 7> BlackNames;    // Black's elephant reads differently
    std::array<std::string, 7> DescribeNames; // one name per kind for either side
    std::string Sideways, Forward, Backward;  // 平 进 退
    std::string Front, Rear;                  // 前 后
};

// Built once, on first use; shared read-only afterwards.
const NotationWords& Words();

// The glyphs written into record files (UTF-8), by kind and number.
struct NotationGlyphs {
    std::array<std::string_view, 7> RedNames;    // 兵 仕 相 马 炮 车 帅
    std::array<std::string_view, 7> BlackNames;  // 卒 士 象 马 炮 车 将
    std::array<std::string_view, 10> Numerals;   // 一 .. 九 at 1..9
    std::array<std::string_view, 10> WideDigits; // １ .. ９ at 1..9
    std::array<std::string_view, 3> Actions;     // 平 进 退: sideways, forward, backward
    std::string_view Front, Middle, Rear;        // 前 中 后
};
const NotationGlyphs& Glyphs();

// Reading one glyph (a UTF-8 character) of a written move.
std::optional<i16> KindOfGlyph(std::string_view glyph); // 车 車 俥 … 卒 兵 将 帥 …
// 1..9 from 一..九, １..９ or 1..9; sets chinese when the numeral was a Chinese one.
std::optional<int> NumberOfGlyph(std::string_view glyph, bool* chinese = nullptr);
// 0 sideways (平), 1 forward (进 進), 2 backward (退).
std::optional<int> ActionOfGlyph(std::string_view glyph);
enum class FilePlace { Front, Middle, Rear };
std::optional<FilePlace> PlaceOfGlyph(std::string_view glyph); // 前 中 后 後

// The characters of a UTF-8 text, one view each (a stray byte is a character
// of its own).
std::vector<std::string_view> SplitGlyphs(std::string_view utf8);

} // namespace xq
