#pragma once
// Conversions between UTF-8 and the two code pages the program speaks:
// GBK (simplified Chinese) and Big5 (traditional Chinese). Texts inside the
// program are GBK or Big5 bytes; UTF-8 is for the screen, the terminal and
// source files.
#include "game/result.h"

#include <string>
#include <string_view>

namespace xq {

enum class CodePage { Gbk, Big5 };

// Converts, replacing nothing: a byte sequence that is not valid in the source
// code page, or a character missing from the target, gives a failure.
Result<std::string> Convert(std::string_view text, CodePage from, bool toUtf8);

// Lenient forms for display: what cannot be converted becomes '?'.
std::string ToUtf8(std::string_view text, CodePage from = CodePage::Gbk);
std::string FromUtf8(std::string_view utf8, CodePage to = CodePage::Gbk);

} // namespace xq
