/*
 * Checks conversion between UTF-8 and the two Chinese code pages both ways: Convert returns
 * nothing for input it cannot map, while ToUtf8 puts a question mark there.
 */
#include "text/codec.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(Codec, RoundTripsThroughBothCodePages) {
    const std::string utf8 = "中国象棋 Qarvel";
    const std::string gbk = FromUtf8(utf8, CodePage::Gbk);
    EXPECT_EQ(gbk, "\xD6\xD0\xB9\xFA\xCF\xF3\xC6\xE5 Qarvel");
    EXPECT_EQ(ToUtf8(gbk, CodePage::Gbk), utf8);
    const std::string big5 = FromUtf8("中國象棋", CodePage::Big5);
    EXPECT_EQ(big5, "\xA4\xA4\xB0\xEA\xB6\x48\xB4\xD1");
    EXPECT_EQ(ToUtf8(big5, CodePage::Big5), "中國象棋");
}

TEST(Codec, StrictFailsLenientReplaces) {
    // The last argument gives the direction, true for decoding to UTF-8.
    EXPECT_FALSE(Convert("\xD6", CodePage::Gbk, true)) << "lone lead byte";
    EXPECT_EQ(ToUtf8("a\xD6", CodePage::Gbk), "a?");
    EXPECT_FALSE(Convert("国", CodePage::Big5, false)) << "simplified character has no Big5 code";
    EXPECT_EQ(ToUtf8("", CodePage::Gbk), "");
}

} // namespace
} // namespace xq
