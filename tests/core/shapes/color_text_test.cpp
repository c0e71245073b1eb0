/*
 * Tests turning colours into text and back. A value with a name in the table is written as that
 * name; any other value is written as "$" and eight upper-case hex digits. Reading accepts names
 * in any letter case, signed decimal, and "$" hex whose value fits 32 bits, and refuses anything
 * else.
 */
#include "core/shapes/color_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace orvanto::shapes {
namespace {

TEST(ColorText, EveryNameOfTheTableHasItsValueAndParsesBack) {
  // System colours are 0x80000000 plus the system colour index.
  const struct {
    const char* name;
    uint32_t value;
  } table[] = {
      {"clBlack", 0x000000},
      {"clMaroon", 0x000080},
      {"clGreen", 0x008000},
      {"clOlive", 0x008080},
      {"clNavy", 0x800000},
      {"clPurple", 0x800080},
      {"clTeal", 0x808000},
      {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},
      {"clLime", 0x00FF00},
      {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},
      {"clFuchsia", 0xFF00FF},
      {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0},
      {"clSkyBlue", 0xF0CAA6},
      {"clCream", 0xF0FBFF},
      {"clMedGray", 0xA4A0A0},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
      {"clScrollBar", 0x80000000},
      {"clBackground", 0x80000001},
      {"clActiveCaption", 0x80000002},
      {"clInactiveCaption", 0x80000003},
      {"clMenu", 0x80000004},
      {"clWindow", 0x80000005},
      {"clWindowFrame", 0x80000006},
      {"clMenuText", 0x80000007},
      {"clWindowText", 0x80000008},
      {"clCaptionText", 0x80000009},
      {"clActiveBorder", 0x8000000A},
      {"clInactiveBorder", 0x8000000B},
      {"clAppWorkSpace", 0x8000000C},
      {"clHighlight", 0x8000000D},
      {"clHighlightText", 0x8000000E},
      {"clBtnFace", 0x8000000F},
      {"clBtnShadow", 0x80000010},
      {"clGrayText", 0x80000011},
      {"clBtnText", 0x80000012},
      {"clInactiveCaptionText", 0x80000013},
      {"clBtnHighlight", 0x80000014},
      {"cl3DDkShadow", 0x80000015},
      {"cl3DLight", 0x80000016},
      {"clInfoText", 0x80000017},
      {"clInfoBk", 0x80000018},
      {"clHotLight", 0x8000001A},
      {"clGradientActiveCaption", 0x8000001B},
      {"clGradientInactiveCaption", 0x8000001C},
      {"clMenuHighlight", 0x8000001D},
      {"clMenuBar", 0x8000001E},
  };
  std::set<TColor> values;
  for (const auto& [name, value] : table) {
    // The cast keeps the bit pattern. The entry {-1, "$FFFFFFFF"} below compiles in braces, so
    // TColor is a signed integer type and the system colours read as negative numbers.
    const auto colour = static_cast<TColor>(value);
    EXPECT_EQ(ParseColorText(name), colour) << name;
    EXPECT_EQ(ColorName(colour), name) << name;
    EXPECT_EQ(ColorToText(colour), name);
    values.insert(colour);
  }
  // 52 entries give 52 distinct values, so no two names share a value and ColorName can map each
  // value back to a single name.
  EXPECT_EQ(values.size(), 52u);
}

TEST(ColorText, ValuesOfNamesAndUnnamedColours) {
  struct Case {
    TColor value;
    const char* text;
  } cases[] = {
      {0x0000FF, "clRed"},
      {static_cast<TColor>(0xF0CAA6), "clSkyBlue"},
      {0x1FFFFFFF, "clNone"},
      {0x20000000, "clDefault"},
      {static_cast<TColor>(0x80000000u), "clScrollBar"},
      {static_cast<TColor>(0x8000000Fu), "clBtnFace"},
      {static_cast<TColor>(0x80000019u), "$80000019"},  // index 25 has no name
      {static_cast<TColor>(0x8000001Eu), "clMenuBar"},
      {0x0080FF00, "$0080FF00"},
      {0x00000001, "$00000001"},
      {-1, "$FFFFFFFF"},
  };
  // Every text written here parses back to the same value.
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToText(c.value), c.text);
    EXPECT_EQ(ParseColorText(c.text), c.value) << c.text;
  }
}

TEST(ColorText, ReadsNamesInAnyCaseDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    std::optional<TColor> value;
  } cases[] = {
      {"CLRED", 0xFF},
      {"clbtnface", static_cast<TColor>(0x8000000Fu)},
      {"255", 0xFF},
      {"-16777201", static_cast<TColor>(0xFF00000Fu)},
      {"$ff", 0xFF},
      {"$0000000FF", 0xFF},
      {"$80000005", static_cast<TColor>(0x80000005u)},
      {"", std::nullopt},
      {"$", std::nullopt},
      {"$1FFFFFFFF", std::nullopt},
      {"$12G", std::nullopt},
      {"clFoo", std::nullopt},
      {"12a", std::nullopt},
      {" 12", std::nullopt},
      {"2147483648", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorText(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace orvanto::shapes
