#pragma once
// Showing the program's GB2312 texts on a traditional-Chinese system: the
// table conversion to Big5, and the decision, taken from the locale, whether
// to apply it.
#include <cstdint>
#include <string>
#include <string_view>

namespace xq {

// Converts GB2312 text to Big5, character by character through Big5Table.
// Bytes outside the table's rows (ASCII, GBK extensions, a lone trailing lead
// byte) are copied unchanged.
std::string ToBig5(std::string_view gb2312);

// Every fixed text passes through here before it is shown.
std::string ShowText(std::string_view text, bool big5Display);

// Windows language identifiers of the Chinese locales.
inline constexpr std::uint16_t LanguageChinesePrc = 0x0804;
inline constexpr std::uint16_t LanguageChineseTaiwan = 0x0404;
inline constexpr std::uint16_t LanguageChineseHongKong = 0x0C04;
inline constexpr std::uint16_t LanguageChineseSingapore = 0x1004;
inline constexpr std::uint16_t LanguageChineseMacao = 0x1404;
inline constexpr std::uint16_t LanguageNeutral = 0;

// The language identifier of the locale in force for messages, given the
// values of LC_ALL, LC_MESSAGES and LANG (null or empty when unset): the first
// non-empty one wins. Locales other than the Chinese ones give LanguageNeutral.
std::uint16_t LanguageIdFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Texts are shown in Big5 for Taiwan, Hong Kong and Singapore only.
bool Big5DisplayFor(std::uint16_t languageId);

// LanguageIdFromLocale over this process's environment.
std::uint16_t SystemLanguageId();

} // namespace xq
