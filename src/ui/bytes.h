#pragma once
// The window's texts are code-page bytes; Qt wants Unicode.
#include "text/big5.h"
#include "text/codec.h"
#include "translation.h"

#include <QString>

#include <string>
#include <string_view>

namespace xq::ui {

// Shown texts pass the translation: in English, a text of the program reads
// in English; anything else (names, what people type) stays as it is.
inline QString Unicode(std::string_view bytes, bool big5) {
    return Translated(QString::fromStdString(ToUtf8(bytes, big5 ? CodePage::Big5 : CodePage::Gbk)));
}

inline std::string Bytes(const QString& text, bool big5) {
    return FromUtf8(text.toStdString(), big5 ? CodePage::Big5 : CodePage::Gbk);
}

// A fixed UTF-8 text of the program as the window shows it: through the code
// page, and through the Big5 table on a traditional-Chinese system, so that
// simplified-only characters read right there too.
inline QString FixedText(std::string_view utf8, bool big5) {
    return Unicode(ShowText(FromUtf8(utf8, CodePage::Gbk), big5), big5);
}

// The same without the translation: the characters carved on the pieces stay
// characters in every language.
inline QString FixedGlyphs(std::string_view utf8, bool big5) {
    return QString::fromStdString(ToUtf8(ShowText(FromUtf8(utf8, CodePage::Gbk), big5),
                                         big5 ? CodePage::Big5 : CodePage::Gbk));
}

} // namespace xq::ui
