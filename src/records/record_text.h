#pragma once
// The text of a record file in whichever encoding it came: UTF-8 (with or
// without a byte-order mark), GBK or Big5, told apart by the bytes and by
// which reading gives the characters of move notation.
#include <string>
#include <string_view>

namespace xq {

enum class TextEncoding { Utf8, Gbk, Big5 };

struct DecodedText {
    std::string Utf8;
    TextEncoding Encoding = TextEncoding::Utf8;
};

bool IsValidUtf8(std::string_view bytes);

// Never fails: bytes that no encoding reads whole are read as GBK, with '?'
// for what cannot be converted.
DecodedText DecodeRecordText(std::string_view bytes);

} // namespace xq
