/*
 * Tests ToUtf8 and FromUtf8, which convert table lines between each Chinese table's code page and
 * UTF-8; English is treated as UTF-8 already. Bytes that do not decode become U+FFFD, and a
 * character the code page cannot hold becomes '?'.
 */
#include "core/lang/text_codec.h"

#include <gtest/gtest.h>

#include "core/lang/language.h"

namespace orvanto::lang {
namespace {

TEST(TextCodec, ConvertsBothCodePagesToUtf8) {
  EXPECT_EQ(ToUtf8(BuiltinTable(kTraditionalChinese)[1], kTraditionalChinese),
            "//  對應的行數不可以變動");
  EXPECT_EQ(ToUtf8(BuiltinTable(kSimplifiedChinese)[1], kSimplifiedChinese),
            "//  对应的行数不可以变动");
  EXPECT_EQ(ToUtf8(BuiltinTable(kTraditionalChinese)[9], kTraditionalChinese),
            "簡体中文 ( Simplified Chinese )");
  EXPECT_EQ(ToUtf8(BuiltinTable(kSimplifiedChinese)[51], kSimplifiedChinese),
            "设定有变更，是否后储存离开？");
  EXPECT_EQ(ToUtf8(BuiltinTable(kEnglish)[4], kEnglish), "Color Change (&C)");
}

TEST(TextCodec, BrokenBytesBecomeReplacementCharacters) {
  // A lead byte at the end of the input has no trail byte, so it is replaced.
  EXPECT_EQ(ToUtf8("a\xA4", kTraditionalChinese), "a\xEF\xBF\xBD");  // cut-off lead byte
  EXPECT_EQ(ToUtf8("\xFF"
                   "b",
                   kSimplifiedChinese),
            "\xEF\xBF\xBD"
            "b");
  // In English, bytes that are not valid UTF-8 are replaced one by one, while valid sequences pass
  // through unchanged.
  EXPECT_EQ(ToUtf8("x\x80y", kEnglish), "x\xEF\xBF\xBDy");
  EXPECT_EQ(ToUtf8("caf\xC3\xA9", kEnglish), "caf\xC3\xA9");  // valid UTF-8 kept
}

TEST(TextCodec, RoundTripsThroughTheCodePage) {
  for (int n : {kTraditionalChinese, kSimplifiedChinese}) {
    // Each built-in line survives the round trip byte for byte.
    for (std::string_view line : BuiltinTable(n)) EXPECT_EQ(FromUtf8(ToUtf8(line, n), n), line);
  }
  // The emoji has no form in the simplified code page, so it becomes '?'.
  EXPECT_EQ(FromUtf8("a😀b", kSimplifiedChinese), "a?b");
}

}  // namespace
}  // namespace orvanto::lang
