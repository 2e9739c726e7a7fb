#pragma once
// The window's texts are code-page bytes; Qt wants Unicode.
#include "text/big5.h"
#include "text/codec.h"

#include <QString>

#include <string>
#include <string_view>

namespace xq::ui {

inline QString Unicode(std::string_view bytes, bool big5) {
    return QString::fromStdString(ToUtf8(bytes, big5 ? CodePage::Big5 : CodePage::Gbk));
}

inline std::string Bytes(const QString& text, bool big5) {
    return FromUtf8(text.toStdString(), big5 ? CodePage::Big5 : CodePage::Gbk);
}

// A fixed text of the program (UTF-8 in the source) as the user sees it: in
// the code page, through ShowText, so that a Big5 display gets the
// traditional forms of the table rather than what Big5 happens to lack.
inline QString Fixed(std::string_view utf8, bool big5) {
    return Unicode(ShowText(FromUtf8(utf8, CodePage::Gbk), big5), big5);
}

} // namespace xq::ui
