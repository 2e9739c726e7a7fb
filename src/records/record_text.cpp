/*
 * Turns the raw bytes of a record into UTF-8 and says which encoding they were in. Bytes that pass
 * the UTF-8 check are taken as they are; the rest are converted as both GBK and Big5, and when
 * both conversions succeed the reading with more glyphs of move notation wins.
 */
#include "records/record_text.h"

#include "records/notation_text.h"
#include "text/codec.h"

namespace xq {

namespace {

// How many characters of move notation a reading holds: the wrong code page
// gives other characters in their place.
int NotationScore(std::string_view utf8) {
    int score = 0;
    // Single-byte glyphs are left out: ASCII letters and digits would read the same in both code
    // pages and tell nothing.
    for (std::string_view g : SplitGlyphs(utf8))
        if (g.size() > 1 && (KindOfGlyph(g) || ActionOfGlyph(g) || PlaceOfGlyph(g) ||
                             NumberOfGlyph(g) || g == "红" || g == "紅" || g == "黑"))
            ++score;
    return score;
}

} // namespace

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // Drops the length bits of the lead byte: with n = 2 the mask is 0x0F, so 0xE7 gives 7.
        unsigned value = c & (0x3F >> n);
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            value = (value << 6) | (d & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the end of Unicode: 0xC0 0x80 decodes
        // to 0, below its minimum of 0x80.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

DecodedText DecodeRecordText(std::string_view bytes) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, Bom.size()) == Bom) {
        bytes.remove_prefix(Bom.size());
        if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
    }
    if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
    auto gbk = Convert(bytes, CodePage::Gbk, true);
    auto big5 = Convert(bytes, CodePage::Big5, true);
    if (gbk && big5) {
        // A tie goes to GBK, so Big5 needs strictly more notation glyphs.
        if (NotationScore(*big5) > NotationScore(*gbk)) return {*big5, TextEncoding::Big5};
        return {*gbk, TextEncoding::Gbk};
    }
    if (big5) return {*big5, TextEncoding::Big5};
    if (gbk) return {*gbk, TextEncoding::Gbk};
    return {ToUtf8(bytes, CodePage::Gbk), TextEncoding::Gbk};
}

} // namespace xq
