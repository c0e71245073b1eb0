// Read-out numbers and the coordinate systems kept in the set.

#include "core/shapes/coordinates.h"

#include <gtest/gtest.h>

#include "core/base/ini_file.h"

namespace orvanto::shapes {
namespace {

// The product of value and rate is rounded to seven significant digits, halves away from zero,
// then shown with three decimals and no sign when it rounds to zero; for example 123456789 ×
// 0.0001 = 12345.6789 shows as 12345.680.
TEST(FormatCoord, SevenSignificantDigitsAndThreeDecimals) {
  struct Case {
    const char* what;
    int value;
    float rate;
    const char* text;
  } cases[] = {
      {"pixels", 640, 1.0f, "640.000"},
      {"inches", 100, 0.0254f, "2.540"},
      {"negative", -100, 0.0254f, "-2.540"},
      {"rate 0", 640, 0.0f, "0.000"},
      {"rate 0, negative value: no sign", -640, 0.0f, "0.000"},
      {"rounds to zero: no sign", -1, 0.0004f, "0.000"},
      {"the float nearest 0.1 shows as 0.1", 1, 0.1f, "0.100"},
      {"half a thousandth rounds away from zero", 33, 0.0625f, "2.063"},
      {"the same below zero", -33, 0.0625f, "-2.063"},
      {"a thousandth just below half rounds down", 1, 0.00049f, "0.000"},
      {"carry into a new digit", 1, 9999.9996f, "10000.000"},
      {"five integer digits keep two decimals", 123456789, 0.0001f, "12345.680"},
      {"seven integer digits keep none", 1851850, 1.0f, "1851850.000"},
      {"and round at the units", 1234567, 1.5f, "1851851.000"},
      {"eight integer digits lose the last", 12345678, 1.0f, "12345680.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The braces build the format from the rate and the decimal separator.
    EXPECT_EQ(FormatCoord(c.value, {c.rate, '.'}), c.text);
  }
  // The separator replaces only the decimal point.
  EXPECT_EQ(FormatCoord(100, {0.0254f, ','}), "2,540");
}

// Blanks around the number, a sign, an exponent, zero and negative values are accepted; empty
// text, letters, the other separator, values beyond float range and nan give nullopt.
TEST(ConvRate, TypedRates) {
  struct Case {
    const char* text;
    char separator;
    std::optional<float> rate;
  } cases[] = {
      {"0.1", '.', 0.1f},         {" 2.5 ", '.', 2.5f},        {"-1", '.', -1.0f},
      {"0", '.', 0.0f},           {"1e3", '.', 1000.0f},       {"1,5", ',', 1.5f},
      {"", '.', std::nullopt},    {"abc", '.', std::nullopt},  {"1.5", ',', std::nullopt},
      {"1,5", '.', std::nullopt}, {"1e39", '.', std::nullopt}, {"nan", '.', std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseConvRate(c.text, c.separator), c.rate);
  }
}

// Coordinate 1 reads as the default value whatever the rate, and so does an empty set; 2 and 3
// fall back to rate 1 when the rate is missing, unreadable or beyond float range; any other
// Coordinate value gives nullopt.
TEST(ConvRate, ReadFromTheSet) {
  struct Case {
    const char* set;
    std::optional<Coordinates> read;
  } cases[] = {
      {"", Coordinates{}},
      {"[Set]\nCoordinate=1\nConvRate=0.5\n", Coordinates{}},  // pixels ignore the rate
      {"[Set]\nCoordinate=2\nConvRate=0.0254\n", Coordinates{CoordinateSystem::Imperial, 0.0254f}},
      {"[Set]\nCoordinate=3\nConvRate=abc\n", Coordinates{CoordinateSystem::Metric, 1.0f}},
      {"[Set]\nCoordinate=3\n", Coordinates{CoordinateSystem::Metric, 1.0f}},
      {"[Set]\nCoordinate=2\nConvRate=1e300\n", Coordinates{CoordinateSystem::Imperial, 1.0f}},
      {"[Set]\nCoordinate=4\nConvRate=2\n", std::nullopt},
      {"[Set]\nCoordinate=0\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // A fresh file per case keeps keys from reaching the next case.
    TMemIniFile set;
    set.SetText(c.set);
    EXPECT_EQ(ReadCoordinates(set), c.read);
  }
}

TEST(ConvRate, WrittenAsTheFloatWidened) {
  TMemIniFile set;
  WriteCoordinates(set, {CoordinateSystem::Imperial, 0.1f});
  EXPECT_EQ(set.GetText(), "[Set]\r\nConvRate=0.100000001490116\r\nCoordinate=2\r\n\r\n");
  WriteCoordinates(set, {});
  EXPECT_EQ(set.GetText(), "[Set]\r\nConvRate=1\r\nCoordinate=1\r\n\r\n");
  // Read back, the rate is the same float.
  WriteCoordinates(set, {CoordinateSystem::Metric, 0.1f});
  // Fifteen significant digits round back to the very same float.
  EXPECT_EQ(ReadCoordinates(set), (Coordinates{CoordinateSystem::Metric, 0.1f}));
}

TEST(CoordinateMenu, PixelSystemOnlyWhenAnotherIsActive) {
  // From pixels there is nothing to switch to; from another system the choice is the default
  // value, dropping the rate.
  EXPECT_EQ(ChoosePixelSystem({}), std::nullopt);
  EXPECT_EQ(ChoosePixelSystem({CoordinateSystem::Metric, 0.5f}), Coordinates{});
}

TEST(CoordinateMenu, UnitSystemFromTheAnswer) {
  const Coordinates inches{CoordinateSystem::Imperial, 0.5f};
  // The answer goes through the rate parsing: no answer or unreadable text gives nullopt, while a
  // negative rate is kept.
  EXPECT_EQ(ChooseUnitSystem(CoordinateSystem::Imperial, "0.5"), inches);
  EXPECT_EQ(ChooseUnitSystem(CoordinateSystem::Imperial, std::nullopt), std::nullopt);
  EXPECT_EQ(ChooseUnitSystem(CoordinateSystem::Metric, "x"), std::nullopt);
  EXPECT_EQ(ChooseUnitSystem(CoordinateSystem::Metric, "-2"),
            (Coordinates{CoordinateSystem::Metric, -2.0f}));
  // A rate of 0 is taken, and every read-out then shows 0.000.
  const auto zero = ChooseUnitSystem(CoordinateSystem::Metric, "0");
  ASSERT_TRUE(zero);
  EXPECT_EQ(MouseReadout({321, 45}, 480, {zero->convRate}), "( 0.000, 0.000 )");

  EXPECT_EQ(RatePromptText(CoordinateSystem::Imperial), 160);
  EXPECT_EQ(RatePromptText(CoordinateSystem::Metric), 161);
  EXPECT_EQ(UnitText(CoordinateSystem::Pixel), 162);
  EXPECT_EQ(UnitText(CoordinateSystem::Imperial), 163);
  EXPECT_EQ(UnitText(CoordinateSystem::Metric), 164);
}

TEST(Readouts, Texts) {
  const CoordFormat px{};
  // The bottom row of a 480-row picture, also below it in a taller pane.
  EXPECT_EQ(MouseReadout({10, 479}, 480, px), "( 10.000, 479.000 )");
  EXPECT_EQ(MouseReadout({10, 600}, 480, px), "( 10.000, 479.000 )");
  // Negative x is not clamped: −3 × 0.5 = −1.5.
  EXPECT_EQ(MouseReadout({-3, 2}, 480, {0.5f}), "( -1.500, 1.000 )");
  // A vertical line shows y as a bare 0 without decimals; a horizontal line does the same for x.
  EXPECT_EQ(VerticalLineReadout(640, px), "( 640.000,  0 )");
  EXPECT_EQ(HorizontalLineReadout(12, px), "(  0, 12.000 )");
  EXPECT_EQ(CornerReadout({100, 20}, {0.0254f}), "( 2.540, 0.508 )");
}

// In the listed cases pane 1 reads out on bar 1 only in expand mode, without a second camera, or
// with exactly two monitors; otherwise bar 2 shows it.
TEST(Readouts, BarOfEachPane) {
  struct Case {
    int pane, monitors;
    bool camera2, single;
    int bar;
  } cases[] = {
      {1, 1, true, false, 2},   // one monitor, two panes: only bar 2 shows
      {1, 1, true, true, 1},    // expand mode
      {1, 1, false, false, 1},  // no second camera
      {1, 2, true, false, 1},   // two monitors
      {1, 3, true, false, 2},  {2, 1, true, false, 2},
      {2, 2, true, false, 2},  {2, 1, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pane << " " << c.monitors << c.camera2 << c.single);
    EXPECT_EQ(ReadoutBar(c.pane, c.monitors, c.camera2, c.single), c.bar);
  }
}

}  // namespace
}  // namespace orvanto::shapes
