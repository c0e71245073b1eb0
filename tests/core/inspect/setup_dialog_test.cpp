#include "core/inspect/setup_dialog.h"

#include <gtest/gtest.h>

namespace orvanto::inspect {
namespace {

TEST(SetupDialog, SavedFieldsGiveTheMaskAndTheParameterString) {
  TDialogParams f;  // all size and count fields empty
  f.Interval = true;
  f.Tolerance = 30;
  f.Top.OKNG = 1;
  f.Top.Width = "";
  f.Right.Interval = true;
  f.Right.Tolerance = 40;
  f.Right.Width = "3";
  const InspectTexts t = SetupTexts(icCount | icRight, f);
  EXPECT_EQ(t.Mask, "17");
  EXPECT_EQ(t.Params, "1,0,0,3000,1000,100,0,30/n0,1,25,0/n0,0,25,0/n0,0,25,0/n1,0,40,3");
  // What the dialog reads back is what it wrote.
  const TDialogParams back = ReadDialogParams(t.Params);
  EXPECT_EQ(back.SizeMax, "3000");
  EXPECT_EQ(back.Right.Width, "3");
  EXPECT_EQ(SetupTexts(icCount | icRight, back).Params, t.Params);
}

TEST(SetupDialog, RangeFieldsWhenLeft) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"abc", "0"}, {"-5", "0"}, {"007", "7"}, {"", ""}, {"12", "12"}, {"1.5", "0"}};
  for (const Case& c : cases) EXPECT_EQ(NormalizeRangeField(c.typed), c.shown) << c.typed;

  struct Pair {
    std::string max, min;
    bool leftMax;
    std::string wantMax, wantMin;
  } pairs[] = {
      {"0", "10", true, "10", "10"},            // "abc" left in Edit1 became 0, below Edit2's 10
      {"3000", "5000", false, "3000", "3000"},  // Edit2 above Edit1
      {"4", "9", false, "4", "4"},              // Edit4 above Edit3
      {"", "9", true, "", "9"},                 // nothing to compare with
      {"20", "10", true, "20", "10"},
  };
  for (Pair p : pairs) {
    OrderRangePair(p.max, p.min, p.leftMax);
    EXPECT_EQ(p.max, p.wantMax);
    EXPECT_EQ(p.min, p.wantMin);
  }
}

// A 24-bit picture of a background gray with square blobs of another gray,
// both varying by up to 10 as a camera's picture does.
Image Blobs(int background, int blob, const std::vector<std::pair<int, int>>& squares) {
  Image image(120, 60, 24);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      int v = background;
      for (auto [x0, side] : squares)
        if (x >= x0 && x < x0 + side && y >= 10 && y < 10 + side) v = blob;
      v += (x * 7 + y * 3) % 21 - 10;
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
    }
  return image;
}

TEST(SetupDialog, DetectionTakesTheRarerClassAsObjects) {
  WorkArea work;
  // Mostly dark with three bright blobs of 15 x 15, 20 x 20 and 25 x 25.
  Image dark = Blobs(40, 220, {{5, 15}, {35, 20}, {70, 25}});
  auto found = DetectObjects(dark.view(), {0, 0, 120, 60}, work);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->brightObjects);
  EXPECT_EQ(found->count, 3);
  EXPECT_EQ(found->sizeMin, 100);  // about 225 - 300, raised to 100
  // The largest blob's area (625, give or take its ragged edge) plus 300.
  EXPECT_NEAR(found->sizeMax, 625 + 300, 40);
  EXPECT_EQ(DetectedCountSection(*found), "1,1,1," + std::to_string(found->sizeMax) + ",100,3,3");

  // Dark blobs on a light picture: the dark ones, sizes 400 and 900.
  Image light = Blobs(220, 40, {{10, 20}, {50, 30}});
  found = DetectObjects(light.view(), {0, 0, 120, 60}, work);
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->brightObjects);
  EXPECT_EQ(found->count, 2);
  EXPECT_NEAR(found->sizeMin, 400 - 300, 40);
  EXPECT_NEAR(found->sizeMax, 900 + 300, 40);

  // No object of 100 pixels: the range is 100 to the frame's area, 0 objects.
  Image small = Blobs(220, 40, {{10, 8}});
  found = DetectObjects(small.view(), {0, 0, 120, 60}, work);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->count, 0);
  EXPECT_EQ(found->sizeMin, 100);
  EXPECT_EQ(found->sizeMax, 120 * 60);
}

}  // namespace
}  // namespace orvanto::inspect
