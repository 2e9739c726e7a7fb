#pragma once
// The window's texts are code-page bytes; Qt wants Unicode.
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

} // namespace xq::ui
