/*
 * Holds the vocabulary of move notation in two encodings: GBK words converted from UTF-8 literals,
 * and UTF-8 glyphs kept as they are. The lookup functions go the other way, from one glyph to a
 * kind, number, action or place, and give nothing for a glyph they don't know. SplitGlyphs cuts a
 * text into the single characters that these lookups compare whole.
 */
#include "records/notation_text.h"

#include "text/codec.h"

#include <utility>

namespace xq {

namespace {

std::string Gbk(const char* utf8) {
    return FromUtf8(utf8, CodePage::Gbk);
}

NotationWords Build() {
    NotationWords w;
    const char* numerals[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (std::size_t i = 0; i < w.Numerals.size(); ++i) w.Numerals[i] = Gbk(numerals[i]);
    // Kinds: soldier, advisor, elephant, horse, cannon, chariot, king.
    const char* red[] = {"兵", "士", "相", "马", "炮", "车", "将"};
    const char* black[] = {"兵", "士", "象", "马", "炮", "车", "将"};
    for (std::size_t k = 0; k < 7; ++k) {
        w.RedNames[k] = Gbk(red[k]);
        w.BlackNames[k] = Gbk(black[k]);
        // Red's names serve both sides here, so an elephant is described as 相 even when it is
        // Black's.
        w.DescribeNames[k] = w.RedNames[k];
    }
    w.Sideways = Gbk("平");
    w.Forward = Gbk("进");
    w.Backward = Gbk("退");
    w.Front = Gbk("前");
    w.Rear = Gbk("后");
    return w;
}

// Every name of each kind, simplified and traditional, either side's.
constexpr std::pair<std::string_view, i16> KindNames[] = {
    {"兵", Soldier},  {"卒", Soldier}, {"仕", Advisor}, {"士", Advisor}, {"相", Elephant},
    {"象", Elephant}, {"马", Horse},   {"馬", Horse},   {"傌", Horse},   {"炮", Cannon},
    {"砲", Cannon},   {"包", Cannon},  {"车", Chariot}, {"車", Chariot}, {"俥", Chariot},
    {"帅", King},     {"帥", King},    {"将", King},    {"將", King},
};

} // namespace

const NotationWords& Words() {
    // The static is initialised by the first call and lives until the program ends, so the
    // reference returned stays valid.
    static const NotationWords words = Build();
    return words;
}

const NotationGlyphs& Glyphs() {
    static const NotationGlyphs glyphs{
        {"兵", "仕", "相", "马", "炮", "车", "帅"},
        {"卒", "士", "象", "马", "炮", "车", "将"},
        {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"},
        {"", "１", "２", "３", "４", "５", "６", "７", "８", "９"},
        {"平", "进", "退"},
        "前",
        "中",
        "后",
    };
    return glyphs;
}

std::optional<i16> KindOfGlyph(std::string_view glyph) {
    for (const auto& [name, kind] : KindNames)
        if (glyph == name) return kind;
    return std::nullopt;
}

// chinese may be null, and is left untouched when the glyph is no number, so a caller should look
// at it only after a success.
std::optional<int> NumberOfGlyph(std::string_view glyph, bool* chinese) {
    const NotationGlyphs& g = Glyphs();
    for (int i = 1; i <= 9; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (glyph == g.Numerals[n]) {
            if (chinese) *chinese = true;
            return i;
        }
        if (glyph == g.WideDigits[n]) {
            if (chinese) *chinese = false;
            return i;
        }
    }
    if (glyph.size() == 1 && glyph[0] >= '1' && glyph[0] <= '9') {
        if (chinese) *chinese = false;
        return glyph[0] - '0';
    }
    return std::nullopt;
}

std::optional<int> ActionOfGlyph(std::string_view glyph) {
    if (glyph == "平") return 0;
    if (glyph == "进" || glyph == "進") return 1;
    if (glyph == "退") return 2;
    return std::nullopt;
}

std::optional<FilePlace> PlaceOfGlyph(std::string_view glyph) {
    if (glyph == "前") return FilePlace::Front;
    if (glyph == "中") return FilePlace::Middle;
    if (glyph == "后" || glyph == "後") return FilePlace::Rear;
    return std::nullopt;
}

std::vector<std::string_view> SplitGlyphs(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // A UTF-8 lead byte has its two top bits set and takes the continuation bytes (10xxxxxx)
        // after it; ASCII and stray continuation bytes stay alone. "炮2" gives a view of three
        // bytes and one of a single byte. The views point into text, which must outlive them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0xC0)
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
                ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace xq
