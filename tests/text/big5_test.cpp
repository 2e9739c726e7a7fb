/*
 * Checks the conversion of GBK text to Big5, the table behind it, and the choice of Big5 display
 * from the locale. Inputs and most expected values start as UTF-8 literals and are encoded by
 * Convert, so ToBig5 is not measured against itself. The table is tested cell by cell, then
 * through ToBig5 on a file of program texts. The locale test follows the same path as a display
 * decision: locale strings give a language id, and the id gives the yes or no.
 */
#include "text/big5.h"
#include "text/big5_table.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace xq {
namespace {

// Convert returns nothing when a character has no code in the page, so a mistyped literal fails
// the test by name. The empty string only lets the test run on.
std::string Gbk(std::string_view utf8) {
    auto gbk = Convert(utf8, CodePage::Gbk, false);
    EXPECT_TRUE(gbk) << "not GBK: " << utf8;
    return gbk ? *gbk : std::string();
}

std::string Big5(std::string_view utf8) {
    auto big5 = Convert(utf8, CodePage::Big5, false);
    EXPECT_TRUE(big5) << "not Big5: " << utf8;
    return big5 ? *big5 : std::string();
}

TEST(ToBig5, ConvertsCharacterByCharacter) {
    struct Case {
        std::string Input;
        std::string Expected;
        const char* What;
    };
    // A pair's index is (lead - 0xA1) * 94 + (trail - 0xA1). For 81 40 that is negative, and for
    // F8 A1 it is 87 * 94 = 8178, just past the rows A1 to F7; both pairs are copied.
    const Case cases[] = {
        {"", "", "empty text"},
        {"Qarvel 1.25 (F12) ->:", "Qarvel 1.25 (F12) ->:", "ASCII is unchanged"},
        {Gbk("中国象棋"), "\xA4\xA4\xB0\xEA\xB6\x48\xB4\xD1", "中國象棋, 象 stays 象"},
        {Gbk("中国") + "\xD6", Big5("中國") + "\xD6", "a lone trailing lead byte is kept"},
        {"\xD6", "\xD6", "a lone lead byte alone"},
        {Gbk("啊国马"), "\xB0\xDA\xB0\xEA\xB0\xA8", "啊 國 馬"},
        {"\xA1\xA1", "  ", "ideographic space becomes two spaces"},
        {"\xF8\xA1", "\xF8\xA1", "row above 0xF7 is copied byte by byte"},
        {"\x81\x40", "\x81\x40", "GBK extension below the table is copied"},
        {Gbk("后车进二，马2进3"), Big5("後車進二，馬2進3"), "mixed digits and punctuation"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToBig5(c.Input), c.Expected) << c.What;
}

// The index here is 2 * 94 + (0x40 - 0xA1) = 188 - 97 = 91, which is why a trail byte below 0xA1
// still hits a cell.
TEST(ToBig5, LooksUpByIndexOnlyNotByTrailByte) {
    // 0xA3 0x40 is no GB2312 character, but its index (91) lies inside the
    // table, so the pair is replaced as one cell rather than copied.
    const std::uint16_t entry = Big5Table[91];
    // An entry holds the lead byte in its high half. The casts are needed because braces do not
    // allow narrowing an int to char.
    const std::string expected{static_cast<char>(entry >> 8), static_cast<char>(entry & 0xFF)};
    EXPECT_EQ(ToBig5("\xA3\x40"), expected);
    EXPECT_EQ(ToBig5("\xA3\x40").size(), 2u);
}

TEST(Big5Table, EveryEntryIsBig5OrBlank) {
    int blank = 0;
    for (std::size_t i = 0; i < Big5TableSize; ++i) {
        const std::uint16_t entry = Big5Table[i];
        // Two ASCII spaces mark a cell without a Big5 character, so it is counted instead of
        // decoded.
        if (entry == 0x2020) {
            ++blank;
            continue;
        }
        const std::string code{static_cast<char>(entry >> 8), static_cast<char>(entry & 0xFF)};
        EXPECT_TRUE(Convert(code, CodePage::Big5, true)) << "entry " << i << " is not Big5";
    }
    // 733 cells of those rows hold no GB2312 character at all.
    EXPECT_GE(blank, 733);
    // The upper limit keeps blanks from spreading: at most 1499 - 733 = 766 GB2312 characters may
    // lack an entry.
    EXPECT_LT(blank, 1500);
}

// Every fixed text of the program must read as correct traditional Chinese.
TEST(ToBig5, ProgramTextsReadAsTraditionalChinese) {
    std::ifstream file(TEXT_TEST_DATA_DIR "/program_texts.tsv", std::ios::binary);
    ASSERT_TRUE(file) << "program_texts.tsv missing";
    std::string line;
    int texts = 0;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with # carry no text pair.
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string simplified = line.substr(0, tab);
        const std::string traditional = line.substr(tab + 1);
        const std::string gbk = Gbk(simplified);
        // The table covers GB2312 only; a GBK-only character would be mangled.
        for (std::size_t i = 0; i < gbk.size(); ++i) {
            // Without the cast a signed char above 0x7F would be negative and pass for ASCII.
            const auto b = static_cast<unsigned char>(gbk[i]);
            if (b < 0x80) continue;
            ASSERT_LT(i + 1, gbk.size());
            const auto trail = static_cast<unsigned char>(gbk[i + 1]);
            EXPECT_TRUE(b >= 0xA1 && b <= 0xF7 && trail >= 0xA1 && trail <= 0xFE)
                << simplified << " has a character outside GB2312";
            // Steps over the trail byte; the loop's own increment then reaches the next character.
            ++i;
        }
        EXPECT_EQ(ToUtf8(ToBig5(gbk), CodePage::Big5), traditional) << simplified;
        // The line above compares readable text, this one the exact bytes.
        EXPECT_EQ(ToBig5(gbk), Big5(traditional)) << simplified;
        ++texts;
    }
    // Guards against a data file that has lost its contents, with which the loop would pass
    // unnoticed.
    EXPECT_GT(texts, 200);
}

TEST(ShowText, ConvertsOnlyForBig5Display) {
    const std::string hint = Gbk("提示>:");
    EXPECT_EQ(ShowText(hint, false), hint);
    EXPECT_EQ(ShowText(hint, true), Big5("提示>:"));
    EXPECT_EQ(ShowText("", true), "");
}

TEST(Big5Display, FollowsTheLocaleOfMessages) {
    struct Case {
        const char* LcAll;
        const char* LcMessages;
        const char* Lang;
        std::uint16_t Language;
        bool Big5;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG, and an empty string counts as unset. A
    // set "C" still wins over a Chinese LANG. The territory must end at a dot, an @ or the end of
    // the string, so zh_TWN is no match.
    const Case cases[] = {
        {nullptr, nullptr, "zh_TW.UTF-8", LanguageChineseTaiwan, true},
        {nullptr, nullptr, "zh_HK.BIG5-HKSCS", LanguageChineseHongKong, true},
        {nullptr, nullptr, "zh_SG.GBK", LanguageChineseSingapore, true},
        {nullptr, nullptr, "zh_CN.UTF-8", LanguageChinesePrc, false},
        {nullptr, nullptr, "zh_MO.UTF-8", LanguageChineseMacao, false},
        {nullptr, nullptr, "zh_tw.utf8", LanguageChineseTaiwan, true},
        {nullptr, nullptr, "zh_TW@radical", LanguageChineseTaiwan, true},
        {"", "zh_TW.UTF-8", "zh_CN.UTF-8", LanguageChineseTaiwan, true},
        {"zh_CN.UTF-8", "zh_TW.UTF-8", "zh_TW.UTF-8", LanguageChinesePrc, false},
        {"C", nullptr, "zh_TW.UTF-8", LanguageNeutral, false},
        {nullptr, nullptr, "en_US.UTF-8", LanguageNeutral, false},
        {nullptr, nullptr, "zh", LanguageNeutral, false},
        {nullptr, nullptr, "zh_TWN", LanguageNeutral, false},
        {nullptr, nullptr, nullptr, LanguageNeutral, false},
    };
    for (const Case& c : cases) {
        const std::uint16_t id = LanguageIdFromLocale(c.LcAll, c.LcMessages, c.Lang);
        // Repeats the order of precedence for the failure message only; "(unset)" avoids streaming
        // a null pointer.
        const char* shown = c.LcAll && *c.LcAll             ? c.LcAll
                            : c.LcMessages && *c.LcMessages ? c.LcMessages
                            : c.Lang                        ? c.Lang
                                                            : "(unset)";
        EXPECT_EQ(id, c.Language) << shown;
        EXPECT_EQ(Big5DisplayFor(id), c.Big5) << shown;
    }
}

} // namespace
} // namespace xq
