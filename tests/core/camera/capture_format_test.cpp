// Frame interval, row size and timer arithmetic; size and interval lists.

#include "core/camera/capture_format.h"

#include <gtest/gtest.h>

namespace orvanto::camera {
namespace {

// Intervals are in 100 ns units, computed as numerator × 10,000,000 / denominator and truncated.
// For example, 1001/30000 is 333666.67, giving 333666, and 2/15 gives 1333333. A zero in either
// part gives 0.
TEST(CaptureFormat, IntervalsConvertBetweenFractionsAnd100nsUnits) {
  struct Case {
    std::uint32_t num, den;
    std::int64_t interval;
  } cases[] = {
      {1, 30, 333333},
      {1, 15, 666666},
      {1, 10, 1000000},
      {2, 15, 1333333},
      {1, 25, 400000},
      {333333, 10000000, 333333},
      {1001, 30000, 333666},
      {5, 1, 50000000},
      {1, 0, 0},
      {0, 30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntervalFromFraction(c.num, c.den), c.interval) << c.num << "/" << c.den;
  }
  // The conversion back reduces interval/10,000,000. 1000000 becomes 1/10, while 333333 shares no
  // factor with 10,000,000 and stays as it is. Non-positive intervals give 0/1.
  struct Back {
    std::int64_t interval;
    std::uint32_t num, den;
  } backs[] = {
      {333333, 333333, 10000000}, {1000000, 1, 10}, {400000, 1, 25}, {0, 0, 1}, {-5, 0, 1}};
  for (const Back& b : backs) {
    Fraction f = FractionFromInterval(b.interval);
    EXPECT_EQ(f.numerator, b.num) << b.interval;
    EXPECT_EQ(f.denominator, b.den) << b.interval;
    // Only positive intervals are expected to round-trip, since 0/1 converts to 0 and not to -5.
    if (b.interval > 0) {
      EXPECT_EQ(IntervalFromFraction(f.numerator, f.denominator), b.interval);
    }
  }
  EXPECT_DOUBLE_EQ(FramesPerSecond(400000), 25.0);
  // A zero interval gives 0 frames a second instead of dividing by zero.
  EXPECT_EQ(FramesPerSecond(0), 0.0);
}

TEST(CaptureFormat, RowsArePaddedToWholeWordsAndTimerPeriodsTruncate) {
  // Rows are rounded up to a multiple of four bytes: 1281 × 3 = 3843 becomes 3844, and 3 bytes at
  // 8 bits become 4. A negative width gives 0.
  EXPECT_EQ(PaddedRowBytes(24, 1280), 3840);
  EXPECT_EQ(PaddedRowBytes(24, 1281), 3844);
  EXPECT_EQ(PaddedRowBytes(8, 3), 4);
  EXPECT_EQ(PaddedRowBytes(24, -1), 0);
  // The image size takes the height's magnitude, so -480 counts as 480 rows of 641 × 3 = 1923
  // bytes, padded to 1924. The 65535 case (196605 padded to 196608 bytes a row) exceeds 32 bits,
  // so the size is 64-bit.
  EXPECT_EQ(PaddedImageSize(24, 641, -480), 1924 * 480);
  EXPECT_EQ(PaddedImageSize(24, 65535, 65535), 196608LL * 65535);

  struct Case {
    std::int64_t rate;
    int ms;
  } cases[] = {{333333, 33},
               {666666, 66},
               {10000, 1},
               {9999, 0},
               {0, 0},
               {-333333, 0},
               {std::int64_t{1} << 50, 2147483647}};
  // The period is interval / 10000 in whole milliseconds, truncated: 333333 gives 33 and 9999
  // gives 0. Non-positive rates give 0, and 2^50 saturates at the int maximum.
  for (const Case& c : cases) EXPECT_EQ(TimerPeriodMs(c.rate), c.ms) << c.rate;
}

TEST(CaptureFormat, NearestIntervalAndFrameSizeLookup) {
  std::vector<std::int64_t> list = {333333, 666666, 1000000};
  EXPECT_EQ(NearestInterval(list, 333333), 333333);
  // 400000 is 66667 from 333333 and 266666 from 666666. 900000 is 100000 from 1000000. An empty
  // list returns the wanted value itself.
  EXPECT_EQ(NearestInterval(list, 400000), 333333);
  EXPECT_EQ(NearestInterval(list, 900000), 1000000);
  EXPECT_EQ(NearestInterval(list, 0), 333333);
  EXPECT_EQ(NearestInterval({400000, 200000}, 300000), 200000);  // tie: the shorter
  EXPECT_EQ(NearestInterval({}, 123), 123);

  PixelFormatInfo f{MakeFourcc('M', 'J', 'P', 'G'), "Motion-JPEG", {{640, 480, list}}};
  EXPECT_EQ(FourccText(f.fourcc), "MJPG");
  // The characters print lowest byte first, and bytes that are not printable show as '.'.
  EXPECT_EQ(FourccText(0x01020341), "A...");
  ASSERT_NE(FindFrameSize(f, 640, 480), nullptr);
  // Width and height must match exactly; the swapped size is not found.
  EXPECT_EQ(FindFrameSize(f, 480, 640), nullptr);
}

TEST(CaptureFormat, RangesBecomeRepresentativeLists) {
  // 800 x 600 is off the 16-pixel grid that starts at 240 rows.
  auto sizes = SizesInRange(320, 1280, 16, 240, 1024, 16);
  std::string text;
  for (const auto& s : sizes)
    text += std::to_string(s.width) + "x" + std::to_string(s.height) + " ";
  // The heights on the grid are 240 + 16k, and 600 is 360 past 240, which is not a multiple of 16.
  EXPECT_EQ(text, "320x240 640x480 1024x768 1280x720 1280x960 1280x1024 ");
  // Odd ranges still offer their largest size; empty ranges nothing.
  auto odd = SizesInRange(100, 1000, 3, 100, 700, 3);
  ASSERT_FALSE(odd.empty());
  EXPECT_EQ(odd.back().width, 1000);
  EXPECT_EQ(odd.back().height, 700);
  // A zero minimum, or a minimum above the maximum, yields no sizes.
  EXPECT_TRUE(SizesInRange(0, 100, 1, 1, 100, 1).empty());
  EXPECT_TRUE(SizesInRange(200, 100, 1, 1, 100, 1).empty());

  // Common rates of 30, 25, 20, 15 and 10 a second that lie inside the bounds are listed. When
  // none lie strictly inside, the two bounds alone are returned. A zero minimum yields nothing.
  EXPECT_EQ(IntervalsInRange(333333, 1000000),
            (std::vector<std::int64_t>{333333, 400000, 500000, 666666, 1000000}));
  EXPECT_EQ(IntervalsInRange(100000, 200000), (std::vector<std::int64_t>{100000, 200000}));
  EXPECT_EQ(IntervalsInRange(333333, 333333), (std::vector<std::int64_t>{333333}));
  EXPECT_TRUE(IntervalsInRange(0, 10).empty());
}

// In wanted, the last field is the operator's format, where 0 means none was chosen. The cases
// show YUYV taken when its list holds the wanted interval, and otherwise the format whose listed
// interval comes nearest. A chosen format keeps its nearest rate, H.264 is never taken, and the
// size must be listed exactly. Without lists, YUYV keeps the wanted interval, or 333333 when none
// is given.
TEST(CaptureFormat, EncodingFollowsTheOperatorElseTheIntervalUncompressedFirst) {
  constexpr std::uint32_t kMjpg = MakeFourcc('M', 'J', 'P', 'G');
  constexpr std::uint32_t kYuyv = MakeFourcc('Y', 'U', 'Y', 'V');
  constexpr std::uint32_t kH264 = MakeFourcc('H', '2', '6', '4');
  // A typical USB 2.0 camera: MJPG keeps 30 frames a second at every size,
  // YUYV only at the small ones; H.264 is never taken.
  const std::vector<PixelFormatInfo> camera = {
      {kH264, "H.264", {{1280, 1024, {333333}}, {1600, 1200, {333333}}}},
      {kYuyv, "YUYV", {{640, 480, {333333, 666666}}, {1280, 1024, {1333333, 2000000}}}},
      {kMjpg, "MJPG", {{640, 480, {333333, 666666}}, {1280, 1024, {333333, 666666}}}},
  };
  // A driver without interval lists.
  const std::vector<PixelFormatInfo> bare = {{kYuyv, "YUYV", {{640, 480, {}}}},
                                             {kMjpg, "MJPG", {{640, 480, {}}}}};
  struct Case {
    const char* what;
    const std::vector<PixelFormatInfo>* offered;
    CaptureFormat wanted;
    std::optional<CaptureFormat> chosen;
  } cases[] = {
      {"YUYV reaches 30 at 640 x 480",
       &camera,
       {640, 480, 24, 333333, 0},
       CaptureFormat{640, 480, 24, 333333, kYuyv}},
      {"only MJPG reaches 30 at 1280 x 1024",
       &camera,
       {1280, 1024, 24, 333333, 0},
       CaptureFormat{1280, 1024, 24, 333333, kMjpg}},
      {"7.5 a second: YUYV reaches it",
       &camera,
       {1280, 1024, 24, 1333333, 0},
       CaptureFormat{1280, 1024, 24, 1333333, kYuyv}},
      {"between two rates: the nearest",
       &camera,
       {1280, 1024, 24, 400000, 0},
       CaptureFormat{1280, 1024, 24, 333333, kMjpg}},
      {"no interval: the fastest",
       &camera,
       {1280, 1024, 24, 0, 0},
       CaptureFormat{1280, 1024, 24, 333333, kMjpg}},
      {"the operator's MJPG at a small size",
       &camera,
       {640, 480, 24, 333333, kMjpg},
       CaptureFormat{640, 480, 24, 333333, kMjpg}},
      {"the operator's YUYV at its nearest rate",
       &camera,
       {1280, 1024, 24, 333333, kYuyv},
       CaptureFormat{1280, 1024, 24, 1333333, kYuyv}},
      {"only H.264 has the size", &camera, {1600, 1200, 24, 333333, 0}, std::nullopt},
      {"the operator's H.264", &camera, {1280, 1024, 24, 333333, kH264}, std::nullopt},
      {"no format of the size", &camera, {1000, 700, 24, 333333, 0}, std::nullopt},
      {"the operator's format lacks the size",
       &camera,
       {800, 600, 24, 333333, kYuyv},
       std::nullopt},
      {"no intervals listed: uncompressed, the wanted interval",
       &bare,
       {640, 480, 24, 666666, 0},
       CaptureFormat{640, 480, 24, 666666, kYuyv}},
      {"no intervals listed and none wanted: 30 a second",
       &bare,
       {640, 480, 24, 0, 0},
       CaptureFormat{640, 480, 24, 333333, kYuyv}},
  };
  // The expected results are optionals, so a refusal compares equal only to nullopt.
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseCaptureFormat(*c.offered, c.wanted), c.chosen) << c.what;
  }
  // A zero or negative interval becomes 333333, which is 30 frames a second.
  EXPECT_EQ(IntervalOrDefault(0), 333333);
  EXPECT_EQ(IntervalOrDefault(-5), 333333);
  EXPECT_EQ(IntervalOrDefault(666666), 666666);
}

}  // namespace
}  // namespace orvanto::camera
