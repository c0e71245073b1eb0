#include "core/shapes/color_text.h"

#include <gtest/gtest.h>

#include <set>

namespace orvanto::shapes {
namespace {

TEST(ColorText, EveryNameOfTheTableFormatsAndParsesBack) {
  const char* names[] = {"clBlack",
                         "clMaroon",
                         "clGreen",
                         "clOlive",
                         "clNavy",
                         "clPurple",
                         "clTeal",
                         "clGray",
                         "clSilver",
                         "clRed",
                         "clLime",
                         "clYellow",
                         "clBlue",
                         "clFuchsia",
                         "clAqua",
                         "clWhite",
                         "clMoneyGreen",
                         "clSkyBlue",
                         "clCream",
                         "clMedGray",
                         "clNone",
                         "clDefault",
                         "clScrollBar",
                         "clBackground",
                         "clActiveCaption",
                         "clInactiveCaption",
                         "clMenu",
                         "clWindow",
                         "clWindowFrame",
                         "clMenuText",
                         "clWindowText",
                         "clCaptionText",
                         "clActiveBorder",
                         "clInactiveBorder",
                         "clAppWorkSpace",
                         "clHighlight",
                         "clHighlightText",
                         "clBtnFace",
                         "clBtnShadow",
                         "clGrayText",
                         "clBtnText",
                         "clInactiveCaptionText",
                         "clBtnHighlight",
                         "cl3DDkShadow",
                         "cl3DLight",
                         "clInfoText",
                         "clInfoBk",
                         "clHotLight",
                         "clGradientActiveCaption",
                         "clGradientInactiveCaption",
                         "clMenuHighlight",
                         "clMenuBar"};
  std::set<TColor> values;
  for (const char* name : names) {
    auto value = ParseColorText(name);
    ASSERT_TRUE(value) << name;
    EXPECT_EQ(ColorToText(*value), name);
    values.insert(*value);
  }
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
