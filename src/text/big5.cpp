/*
 * Turns GB2312 text into Big5 by table lookup, and works out from the locale environment whether a
 * display needs that. No function here joins the two halves: the language identifier goes through
 * Big5DisplayFor, and ShowText takes a flag of that kind from its caller. Nothing is kept between
 * calls.
 */
#include "text/big5.h"

#include "text/ascii.h"
#include "text/big5_table.h"

#include <cstdlib>

namespace xq {

std::string ToBig5(std::string_view gb2312) {
    std::string out;
    out.reserve(gb2312.size());
    std::size_t i = 0;
    while (i < gb2312.size()) {
        const auto b0 = static_cast<unsigned char>(gb2312[i]);
        long index = -1;
        if (i + 1 < gb2312.size()) {
            const auto b1 = static_cast<unsigned char>(gb2312[i + 1]);
            // Rows of 94 characters counted from the pair A1 A1: 161 * 94 + 161 - 15295 = 0, and
            // B0 A1 gives 1410, the start of row 15. An ASCII lead byte comes out negative, so it
            // is copied alone.
            index = long{b0} * 94 + long{b1} - 15295;
        }
        // Only the index is checked, not the trail byte: a lead byte from
        // 0xA3 up followed by a low byte is looked up too, which valid GB2312
        // text never contains.
        if (index >= 0 && index < static_cast<long>(Big5TableSize)) {
            const std::uint16_t code = Big5Table[static_cast<std::size_t>(index)];
            // High byte first, as Big5 text stores it. Two bytes replace two, so the output is as
            // long as the input.
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
            i += 2;
        } else {
            out += static_cast<char>(b0);
            i += 1;
        }
    }
    return out;
}

std::string ShowText(std::string_view text, bool big5Display) {
    return big5Display ? ToBig5(text) : std::string(text);
}

namespace {} // namespace

std::uint16_t LanguageIdFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty value counts as unset, but any other ends the search: LC_ALL=C gives
        // LanguageNeutral even when LANG is zh_TW.
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    // zh_TW.Big5 is zh_TW by now and splits into zh and TW. A bare zh, or no value at all, has no
    // underscore and is neutral.
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return LanguageNeutral;
    if (!SameIgnoringCase(locale.substr(0, underscore), "zh")) return LanguageNeutral;
    const std::string_view territory = locale.substr(underscore + 1);
    struct Territory {
        std::string_view Code;
        std::uint16_t Language;
    };
    constexpr Territory Territories[] = {
        {"CN", LanguageChinesePrc},      {"TW", LanguageChineseTaiwan},
        {"HK", LanguageChineseHongKong}, {"SG", LanguageChineseSingapore},
        {"MO", LanguageChineseMacao},
    };
    for (const Territory& t : Territories)
        if (SameIgnoringCase(territory, t.Code)) return t.Language;
    return LanguageNeutral;
}

bool Big5DisplayFor(std::uint16_t languageId) {
    return languageId == LanguageChineseTaiwan || languageId == LanguageChineseHongKong ||
           languageId == LanguageChineseSingapore;
}

std::uint16_t SystemLanguageId() {
    // getenv gives null for an unset variable, which LanguageIdFromLocale skips.
    return LanguageIdFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"));
}

} // namespace xq
