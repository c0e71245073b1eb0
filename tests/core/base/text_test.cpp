/*
 * Checks the text helpers against fixed literal cases. The helpers covered are pattern
 * replacement, strict integer and double parsing, shortest double formatting that parses back,
 * line splitting across the three line-end styles, trimming, and case-free comparison. Each test
 * calls the helpers directly and shares no state with the others.
 */
#include "core/base/text.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

// An empty pattern or an empty replacement returns the text unchanged, so an empty replacement
// does not delete matches. In "aaa" each of the three matches becomes "bb", giving six b's.
TEST(ReplaceAll, ReplacesEveryOccurrenceAndKeepsEmptyArgumentsAsIs) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"Vertical Line$nPress", "$n", "\n", "Vertical Line\nPress"},
      {"a$n$nb", "$n", "\n", "a\n\nb"},
      {"$n", "$n", "\n", "\n"},
      {"none", "$n", "\n", "none"},
      {"", "$n", "\n", ""},
      {"a$nb", "", "\n", "a$nb"},
      {"a$nb", "$n", "", "a$nb"},
      {"aaa", "a", "bb", "bbbbbb"},
  };
  // Streaming the input into the expectation names the failing case in the report.
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text;
}

// Leading zeros pass, but a sign other than minus, any blank, a point, a prefix or a value one
// past either 32-bit limit is refused.
TEST(ParseInt32, AcceptsOnlyOptionalMinusAndDigitsThatFit) {
  EXPECT_EQ(ParseInt32("0"), 0);
  EXPECT_EQ(ParseInt32("-17"), -17);
  EXPECT_EQ(ParseInt32("007"), 7);
  EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
  // Written as a subtraction because the literal 2147483648 does not fit an int, so "-2147483648"
  // would be a negated wider literal.
  EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", "-", "+5", " 5", "5 ", "2147483648", "-2147483649", "1.5", "$10",
                          "0x10", "abc", "99999999999999999999"})
    EXPECT_FALSE(ParseInt32(bad).has_value()) << bad;
}

// Unlike ParseInt32, a leading plus and an exponent are accepted. A comma separator, trailing
// text, inf and nan are refused.
TEST(ParseDouble, UsesPointAsSeparator) {
  EXPECT_EQ(ParseDouble("1"), 1.0);
  EXPECT_EQ(ParseDouble("0.0254"), 0.0254);
  EXPECT_EQ(ParseDouble("-2.5E-3"), -0.0025);
  EXPECT_EQ(ParseDouble("+3"), 3.0);
  for (const char* bad : {"", "1,5", "abc", "1.5x", "inf", "nan", "++1"})
    EXPECT_FALSE(ParseDouble(bad).has_value()) << bad;
}

// The exponent is written with a capital E and no plus sign or leading zeros. 0.1 + 0.2 is
// 0.30000000000000004 in binary, and fifteen significant digits print it as "0.3".
TEST(FormatDouble, ShortestFormWithFifteenDigits) {
  EXPECT_EQ(FormatDouble(1.0), "1");
  EXPECT_EQ(FormatDouble(0.0254), "0.0254");
  EXPECT_EQ(FormatDouble(-12.5), "-12.5");
  EXPECT_EQ(FormatDouble(1e-7), "1E-7");
  EXPECT_EQ(FormatDouble(1e15), "1E15");
  EXPECT_EQ(FormatDouble(0.1 + 0.2), "0.3");
  // Fifteen digits cannot always restore every bit (1/3, for one), so the round trip is held to a
  // relative error of 1e-14 rather than equality.
  for (double v : {0.0254, 1.0 / 3.0, 25.4, 1e-7})
    EXPECT_NEAR(*ParseDouble(FormatDouble(v)), v, v * 1e-14);
}

// A terminator at the very end adds no empty line: "a\r\n" is one line and "\r\n\r\n" is two. In
// "a\n\rb" the \n and the \r are separate ends, so an empty line sits between them.
TEST(SplitLines, EndsLinesAtCrLfLoneCrAndLoneLf) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), V{});
  EXPECT_EQ(SplitLines("a"), V{"a"});
  EXPECT_EQ(SplitLines("a\r\n"), V{"a"});
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("\r\n\r\n"), (V{"", ""}));
  EXPECT_EQ(SplitLines("a\n\rb"), (V{"a", "", "b"}));
}

// Tabs and carriage returns are trimmed like spaces, and an all-blank string becomes empty.
// EqualsNoCase still needs equal lengths.
TEST(Trim, RemovesBlanksAndControlCharacters) {
  EXPECT_EQ(Trim("  a b\t\r"), "a b");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_TRUE(EqualsNoCase("CCD1", "ccd1"));
  EXPECT_FALSE(EqualsNoCase("CCD1", "CCD"));
}

}  // namespace
}  // namespace orvanto
