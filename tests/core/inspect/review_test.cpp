// Second look at the engine: cases worked out by hand from the rules of the
// inspection, each one where a misreading would show.

#include <gtest/gtest.h>

#include "core/inspect/inspect_frame.h"
#include "core/inspect/inspect_pane.h"
#include "core/inspect/pane_paint.h"
#include "test_pictures.h"

namespace orvanto::inspect {
namespace {

// An 8-bit picture gets the work-area byte itself (0 object, 255
// background), whatever colours its palette holds.
TEST(Review, EightBitPictureIsPaintedWithTheBinaryByte) {
  // Bytes 0 and 200: the threshold falls back to 128, byte 0 is a dark object.
  Image picture(30, 20, 8);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) picture.Row(y)[x] = (x == 15 && y == 15) ? 0 : 200;
  struct Case {
    const char* name;
    uint32_t (*entry)(uint32_t);
  } palettes[] = {
      {"inverted gray", [](uint32_t i) { return (255 - i) * 0x010101u; }},
      {"all red", [](uint32_t) { return 0xFF0000u; }},
  };
  for (const Case& c : palettes) {
    SCOPED_TRACE(c.name);
    Image shown = picture;
    shown.palette().resize(256);
    for (uint32_t i = 0; i < 256; ++i) shown.palette()[i] = c.entry(i);
    shapes::ShapeList records = {
        test::FrameRecord({0, 0, 30, 20}, "1", "0,0,0,100,1,1,1,25/n0,0/n0,0/n0,0/n0,0")};
    PaneInput in;
    in.frame = picture.view();
    in.records = &records;
    WorkArea work;
    PaneResult r = InspectPane(in, work);
    ASSERT_EQ(r.ledCaption, "OK");
    PaintPaneItems(shown, r);
    // Below the verdict text: the object byte and a background byte.
    EXPECT_EQ(shown.Row(15)[15], 0);
    EXPECT_EQ(shown.Row(15)[5], 255);
    EXPECT_EQ(shown.Row(19)[29], 255);
  }
}

// Equal x and y spans with more than three objects: sorted by y. Single
// pixels of value 0 on 200 (threshold 128) at (2,2), (12,2), (5,12), (12,12).
// By y: distances 10, sqrt(149) = 12.2066, 7; mean 9.7355; 12.2066 - 9.7355
// = 2.4711 exceeds 25% of the mean (2.4339). By x they would be 10.4403,
// 12.2066, 10 with mean 10.8823, and nothing would fail.
TEST(Review, EqualSpansSortByYBeforeTheSpacingCheck) {
  Image picture = test::GrayPicture(20, 20, [](int x, int y) {
    return (x == 2 && y == 2) || (x == 12 && y == 2) || (x == 5 && y == 12) || (x == 12 && y == 12)
               ? 0
               : 200;
  });
  struct Case {
    int tolerance;
    int code;
  } cases[] = {{25, irInterval}, {26, 0}};  // 26% of the mean is 2.5312
  for (const Case& c : cases) {
    WorkArea work;
    const std::string params =
        "1,0,0,10,1,100,0," + std::to_string(c.tolerance) + "/n0,0/n0,0/n0,0/n0,0";
    FrameOutcome f = InspectFrame(picture.view(), "1", params, {0, 0, 20, 20}, 0, 0, work);
    ASSERT_TRUE(f.evaluated);
    EXPECT_EQ(f.objects.size(), 4u);
    EXPECT_EQ(f.code, c.code) << "tolerance " << c.tolerance;
  }
}

// Noise removal closes gaps up to four pixels wide: two bars of 8 x 10 (value
// 0 on 200) with a gap of 4 columns grow into one 24 x 14 block, shrink twice
// to 16 x 6 and grow back to one 20 x 10 object (columns 5 to 24, rows 5 to
// 14). With a gap of 5 a column stays background after the first growth and
// the bars come back as they were.
TEST(Review, NoiseRemovalClosesGapsUpToFourPixels) {
  struct Case {
    int gap;
    std::vector<ObjectEntry> objects;
  } cases[] = {
      {4, {{1, 200, 14.5f, 9.5f}}},
      {5, {{1, 80, 8.5f, 9.5f}, {2, 80, 21.5f, 9.5f}}},
  };
  for (const Case& c : cases) {
    const int second = 13 + c.gap;
    Image picture = test::GrayPicture(34, 20, [&](int x, int y) {
      const bool bar =
          y >= 5 && y <= 14 && ((x >= 5 && x <= 12) || (x >= second && x < second + 8));
      return bar ? 0 : 200;
    });
    WorkArea work;
    FrameOutcome f = InspectFrame(picture.view(), "1", "0,1,0,1000,1,100,0,25/n0,0/n0,0/n0,0/n0,0",
                                  {0, 0, 34, 20}, 0, 0, work);
    ASSERT_TRUE(f.evaluated);
    EXPECT_EQ(f.objects, c.objects) << "gap " << c.gap;
  }
}

}  // namespace
}  // namespace orvanto::inspect
