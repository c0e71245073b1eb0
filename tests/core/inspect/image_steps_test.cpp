// The fast image steps against the plain transcription, on random and
// structured pictures, and the telling cases of each step.

#include "core/inspect/image_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "reference_steps.h"
#include "test_pictures.h"

namespace orvanto::inspect {
namespace {

using reference::ReferenceOtsu;
using reference::ReferenceSteps;
using test::Disc;
using test::DiscPicture;
using test::GrayPicture;
using test::NoisePicture;

// Three hundred seeded rounds cycle through five histogram kinds by round % 5. Kind 0 makes one to
// four draws; the others make up to 256. Kind 1 adds one per draw, kind 2 adds 1 to 5, and kinds
// 0, 3 and 4 add up to 5000. Kind 3 also gets two heavy peaks. Draws can land in the same bin, so
// `levels` counts draws, not distinct values.
TEST(OtsuThreshold, EqualsTheClassicLoopOnRandomHistograms) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::array<uint32_t, 256> h{};
    const int kind = round % 5;
    const int levels =
        kind == 0 ? 1 + static_cast<int>(rng() % 4) : 1 + static_cast<int>(rng() % 256);
    for (int i = 0; i < levels; ++i) {
      // For kind 1 the ternary skips the rng() call, so the sequence of random draws differs by
      // kind.
      const auto count = static_cast<uint32_t>(kind == 1 ? 1 : 1 + rng() % (kind == 2 ? 5 : 5000));
      h[rng() % 256] += count;
    }
    if (kind == 3) {  // two peaks with a long thin tail
      // The peaks sit in bins 0 to 63 and 192 to 255, far apart, with the random counts forming
      // the thin tail.
      h[rng() % 64] += 100000;
      h[192 + rng() % 64] += 80000;
    }
    // The round number goes into the failure message, so with the fixed seed a failing histogram
    // can be rebuilt.
    EXPECT_EQ(OtsuThreshold(h), ReferenceOtsu(h)) << "round " << round;
  }
}

// The cases show a winning t of 0 reported as 128, while a lower tie bound above 0, such as 30 or
// 254, is returned as is.
TEST(OtsuThreshold, FlatAndTwoLevelFrames) {
  struct Case {
    std::vector<std::pair<int, uint32_t>> bins;
    int threshold;
  } cases[] = {
      {{{77, 100}}, 128},           // one value: every t ties, t = 0 wins
      {{{0, 50}, {200, 50}}, 128},  // a = 0: t = 0 is among the best
      {{{30, 10}, {90, 500}}, 30},  // lowest t of the tie from a to b - 1
      {{{254, 1}, {255, 1}}, 254},
  };
  // Both the fast function and the transcription are checked against fixed values, so an error
  // they share still shows.
  for (const Case& c : cases) {
    std::array<uint32_t, 256> h{};
    for (auto [level, count] : c.bins) h[level] = count;
    EXPECT_EQ(OtsuThreshold(h), c.threshold);
    EXPECT_EQ(ReferenceOtsu(h), c.threshold);
  }
}

// Runs the fast steps and the transcription side by side on one frame and
// compares every intermediate picture, margins included, and the objects.
void ExpectSameSteps(const Image& picture, const Rect& rect, bool bright, int sizeMin,
                     int sizeMax) {
  // The trace puts rect edges and polarity on every failure raised inside the comparison lambdas
  // below.
  SCOPED_TRACE(::testing::Message()
               << "rect " << rect.left << "," << rect.top << "," << rect.right() << ","
               << rect.bottom() << " bright " << bright);
  Image copy = picture;
  WorkArea work;
  // A failed ASSERT here leaves only this helper, so the calling loops go on with their next case.
  ASSERT_EQ(GrabGray(copy.view(), rect, work), kNoMessage);
  ReferenceSteps ref;
  ref.GrabGray(copy.view(), rect);
  // Binarize returns the threshold, and the two thresholds must match before any pixels are
  // compared.
  ASSERT_EQ(Binarize(bright, work), ref.Binarize(bright));

  // The scan reaches two pixels past each side of the frame, clipped to the work area. A grown
  // lone pixel reaches exactly that far out. Reference value 0 means object.
  auto compare = [&](const char* step) {
    for (int y = rect.top - 2; y < rect.bottom() + 2; ++y)
      for (int x = rect.left - 2; x < rect.right() + 2; ++x) {
        if (x < 0 || y < 0 || x >= kWorkColumns || y >= kWorkRows) continue;
        ASSERT_EQ(work.ObjectAt(x, y), ref.At(x, y) == 0) << step << " at " << x << "," << y;
      }
  };
  // BinaryRow fills only the frame's columns, so index 0 of `row` is column rect.left. The raw
  // bytes are compared, not just the object flag.
  auto compareRows = [&] {
    std::vector<uint8_t> row(static_cast<size_t>(rect.width));
    for (int y = rect.top; y < rect.bottom(); ++y) {
      work.BinaryRow(y, row.data());
      for (int x = rect.left; x < rect.right(); ++x)
        ASSERT_EQ(row[x - rect.left], ref.At(x, y)) << "row " << y << " column " << x;
    }
  };
  // The reference signals the object limit with -1 and fills a text list. Fast entries are
  // formatted the same way, so the two lists must agree in order and in every digit.
  auto compareObjects = [&](const char* step) {
    LabelResult fast = LabelObjects(work, sizeMin, sizeMax);
    std::vector<std::string> list;
    int flag = ref.LabelObjects(sizeMin, sizeMax, list);
    EXPECT_EQ(fast.stoppedAtLimit, flag == -1) << step;
    std::vector<std::string> texts;
    for (const ObjectEntry& e : fast.objects) texts.push_back(FormatObjectEntry(e));
    EXPECT_EQ(texts, list) << step;
  };
  // Each step runs on both sides before comparing, and the step name in each message shows where
  // they first part.
  compare("binarize");
  compareObjects("binarize");
  GrowObjects(work);
  ref.GrowObjects();
  compare("grow");
  ShrinkObjects(work);
  ref.ShrinkObjects();
  compare("shrink");
  ShrinkObjects(work);
  ref.ShrinkObjects();
  compare("shrink twice");
  GrowObjects(work);
  ref.GrowObjects();
  compare("grow again");
  compareRows();
  compareObjects("noise removed");
}

// The seeded discs take centres inside 90 x 70 and a third value from 1 to 9. The dotted picture
// yields far more than 51 squares, so labelling stops at its limit.
TEST(ImageSteps, EqualTheTranscriptionOnStructuredPictures) {
  std::mt19937 rng(11);
  std::vector<Disc> discs;
  for (int i = 0; i < 12; ++i)
    discs.push_back({static_cast<int>(rng() % 90), static_cast<int>(rng() % 70),
                     1 + static_cast<int>(rng() % 9)});
  // 9 x 5 grid of 2 x 2 squares and more: more than the labelling takes.
  Image many =
      GrayPicture(70, 40, [](int x, int y) { return (x % 4 < 2 && y % 4 < 2) ? 10 : 240; });
  struct Case {
    const char* name;
    Image picture;
    Rect rect;
  } cases[] = {
      {"flat dark", GrayPicture(40, 30, [](int, int) { return 60; }), {3, 4, 32, 24}},
      {"flat light", GrayPicture(40, 30, [](int, int) { return 200; }), {0, 0, 40, 30}},
      {"two levels",
       GrayPicture(40, 30, [](int x, int y) { return (x / 7 + y / 5) % 2 ? 90 : 180; }),
       {1, 2, 38, 27}},
      {"two levels from 0",
       GrayPicture(40, 30, [](int x, int) { return x % 9 < 4 ? 0 : 200; }),
       {0, 0, 40, 30}},
      {"noise", NoisePicture(50, 40, 3), {2, 3, 45, 35}},
      {"discs", DiscPicture(90, 70, discs), {0, 0, 90, 70}},
      {"more than 51 objects", many, {1, 1, 69, 39}},
      {"one column", NoisePicture(20, 30, 5), {7, 0, 1, 30}},
      {"one row", NoisePicture(30, 20, 6), {0, 9, 30, 1}},
  };
  // The size range 1 to 100000 keeps every object, so only the labelling itself is compared here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool bright : {false, true}) ExpectSameSteps(c.picture, c.rect, bright, 1, 100000);
  }
  // The discs case (index 5) is run again with sizes 20 to 150, so the size filter is exercised.
  ExpectSameSteps(cases[5].picture, cases[5].rect, false, 20, 150);
}

TEST(ImageSteps, EqualTheTranscriptionOnRandomFrames) {
  std::mt19937 rng(23);
  for (int round = 0; round < 12; ++round) {
    // Width is 8 to 47 and height 8 to 37, so w / 2 and h / 2 are never zero in the modulo below.
    const int w = 8 + static_cast<int>(rng() % 40), h = 8 + static_cast<int>(rng() % 30);
    std::vector<Disc> discs;
    for (int i = 0; i < 6; ++i)
      discs.push_back(
          {static_cast<int>(rng() % w), static_cast<int>(rng() % h), static_cast<int>(rng() % 6)});
    Image blobs = DiscPicture(w, h, discs, static_cast<int>(rng() % 128),
                              128 + static_cast<int>(rng() % 128));
    std::uniform_int_distribution<int> noise(-20, 20);
    Image picture = GrayPicture(
        w, h, [&](int x, int y) { return std::clamp(blobs.Row(y)[3 * x] + noise(rng), 0, 255); });
    const int left = static_cast<int>(rng() % (w / 2)), top = static_cast<int>(rng() % (h / 2));
    // The right edge is pulled in by 0 to 2 columns while the bottom stays at h. Polarity
    // alternates by round, and sizes 2 to 400 are kept.
    ExpectSameSteps(picture, Rect::FromEdges(left, top, w - static_cast<int>(rng() % 3), h),
                    round % 2 == 1, 2, 400);
  }
}

TEST(ImageSteps, EqualTheTranscriptionOnTheWorkAreaEdges) {
  // Frames touching column 0 and 4799 and row 0 and 1199: growth marks
  // beyond the work area are dropped and never count against an object.
  Image wide = GrayPicture(kWorkColumns, 12,
                           [](int x, int y) { return ((x / 3 + y / 2) % 3 == 0) ? 20 : 230; });
  Image tall = GrayPicture(12, kWorkRows,
                           [](int x, int y) { return ((x / 2 + y / 3) % 3 == 0) ? 20 : 230; });
  // Dark runs of 30 columns alternate with 10 light ones, so objects are cut by the frame edge at
  // both ends of the work area.
  Image solid = GrayPicture(kWorkColumns, 8, [](int x, int) { return x % 40 < 30 ? 20 : 230; });
  ExpectSameSteps(wide, {kWorkColumns - 30, 0, 30, 12}, false, 1, 1000);
  ExpectSameSteps(wide, {0, 0, 25, 12}, false, 1, 1000);
  ExpectSameSteps(tall, {0, kWorkRows - 20, 12, 20}, false, 1, 1000);
  ExpectSameSteps(solid, {kWorkColumns - 45, 0, 45, 8}, false, 1, 1000);
  ExpectSameSteps(solid, {0, 0, 50, 8}, false, 1, 1000);
}

// Bounds move by minus left and top. A second case gives 10 + 40 = 50 and 20 + 30 = 50. Width and
// height are clipped to w and h: 90 + 60 becomes width 10. Width may come out zero or negative.
TEST(FrameRect, MovesClipsAndPullsBackAsTheProgramDoes) {
  struct Case {
    Rect bounds;
    int left, top, w, h;
    Rect expected;
  } cases[] = {
      {{10, 20, 40, 40}, 0, 0, 100, 100, {10, 20, 40, 40}},
      {{10, 20, 40, 40}, -40, -30, 100, 100, {50, 50, 40, 40}},
      {{90, 90, 60, 70}, 0, 0, 100, 100, {90, 90, 10, 10}},
      {{120, 130, 30, 30}, 0, 0, 100, 100, {99, 99, 1, 1}},   // beyond: last column/row
      {{100, 10, 50, 50}, 0, 0, 100, 100, {100, 10, 0, 50}},  // left = W: empty
      {{-10, -5, 30, 35}, 0, 0, 100, 100, {0, 0, 20, 30}},    // clipped at 0
      // Wholly left: empty, with the right edge kept where it was.
      {{-30, 10, 20, 20}, 0, 0, 100, 100, {0, 10, -10, 20}},
  };
  for (const Case& c : cases) {
    Rect r = FrameRect(c.bounds, c.left, c.top, c.w, c.h);
    EXPECT_EQ(r, c.expected) << c.bounds.left << "," << c.bounds.top;
  }
  // The ends are exclusive: rowEnd = 7 + 10 and columnEnd = 5 + 20.
  TRectSpans s = RectSpans({5, 7, 20, 10});
  EXPECT_EQ(s.firstRow, 7);
  EXPECT_EQ(s.firstColumn, 5);
  EXPECT_EQ(s.rowEnd, 17);
  EXPECT_EQ(s.columnEnd, 25);
  EXPECT_EQ(s.width, 20);
  EXPECT_EQ(s.height, 10);
}

TEST(GrabGray, ThirdOfTheChannelSumOrTheByteElseAMessage) {
  Image bgr(4, 1, 24);
  const uint8_t px[] = {255, 255, 254, 1, 1, 0, 10, 20, 31, 0, 0, 2};
  std::copy(std::begin(px), std::end(px), bgr.Row(0));
  WorkArea work;
  ASSERT_EQ(GrabGray(bgr.view(), {0, 0, 4, 1}, work), kNoMessage);
  // For 24-bit pixels the sum of the three bytes is divided by 3 and truncated: 255 + 255 + 254 =
  // 764 gives 254, and 10 + 20 + 31 = 61 gives 20.
  EXPECT_EQ(work.Gray(0, 0), 254);
  EXPECT_EQ(work.Gray(1, 0), 0);
  EXPECT_EQ(work.Gray(2, 0), 20);
  EXPECT_EQ(work.Gray(3, 0), 0);

  // For 8-bit pixels the byte itself becomes the gray value; the untouched byte at (1, 1) reads 0.
  Image indexed(3, 2, 8);
  indexed.Row(1)[2] = 201;
  indexed.palette().assign(256, 0xFFFFFF);  // the palette is not applied
  ASSERT_EQ(GrabGray(indexed.view(), {1, 1, 2, 1}, work), kNoMessage);
  EXPECT_EQ(work.Gray(2, 1), 201);
  EXPECT_EQ(work.Gray(1, 1), 0);

  Image deep(3, 2, 32);
  ImageView device{bgr.pixels().data(), 4, 1, 12, 0};  // no pixel format of its own
  EXPECT_EQ(GrabGray(deep.view(), {0, 0, 3, 2}, work), kImageFormatError);
  EXPECT_EQ(GrabGray(device, {0, 0, 3, 1}, work), kImageSourceError);
  EXPECT_EQ(GrabGray(bgr.view(), {4, 0, 0, 1}, work), kSelectionAreaError);
  // A 32-bit picture with an empty area reports the area error, not the format error, so the area
  // is checked first.
  EXPECT_EQ(GrabGray(deep.view(), {1, 1, 0, 1}, work), kSelectionAreaError);
  EXPECT_EQ(PaintWorkArea(deep.view(), work), kImageFormatError);
}

TEST(Binarize, ThresholdValueIsBackgroundForDarkAndObjectForBright) {
  // Values 30 and 90: the threshold is 30, so 30 is not dark.
  Image picture = GrayPicture(4, 1, [](int x, int) { return x < 2 ? 30 : 90; });
  WorkArea work;
  ASSERT_EQ(GrabGray(picture.view(), {0, 0, 4, 1}, work), kNoMessage);
  // With dark objects only values below 30 count, so both 30 and 90 become background 255. With
  // bright objects both become object 0.
  EXPECT_EQ(Binarize(false, work), 30);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(work.Binary(x, 0), 255);
  EXPECT_EQ(Binarize(true, work), 30);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(work.Binary(x, 0), 0);
  // A flat frame below 128 is all object with dark objects.
  Image flat = GrayPicture(3, 3, [](int, int) { return 127; });
  ASSERT_EQ(GrabGray(flat.view(), {0, 0, 3, 3}, work), kNoMessage);
  EXPECT_EQ(Binarize(false, work), 128);
  EXPECT_EQ(work.Binary(1, 1), 0);
  Image painted = flat;
  EXPECT_EQ(PaintWorkArea(painted.view(), work), kNoMessage);
  // PaintWorkArea writes the binary value back into the picture; byte 3 is the first channel of
  // pixel (1, 1).
  EXPECT_EQ(painted.Row(1)[3], 0);
}

TEST(NoiseRemoval, LonePixelBecomesHollowSquareThenVanishes) {
  Image picture = GrayPicture(11, 11, [](int x, int y) { return x == 5 && y == 5 ? 0 : 200; });
  WorkArea work;
  ASSERT_EQ(GrabGray(picture.view(), {0, 0, 11, 11}, work), kNoMessage);
  Binarize(false, work);
  GrowObjects(work);
  // One grow turns the lone pixel into a 5 x 5 square at 3 to 7 whose centre is background. Column
  // 2 stays background, and one shrink then clears everything.
  for (int y = 3; y <= 7; ++y)
    for (int x = 3; x <= 7; ++x) EXPECT_EQ(work.Binary(x, y), x == 5 && y == 5 ? 255 : 0);
  EXPECT_EQ(work.Binary(2, 5), 255);
  ShrinkObjects(work);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) EXPECT_EQ(work.Binary(x, y), 255);
}

TEST(LabelObjects, SizeLimitsCornersAndTheObjectLimit) {
  // Areas 4 (2 x 2), 9 (3 x 3), 16 (4 x 4), and two pixels touching at a corner.
  Image picture = GrayPicture(30, 10, [](int x, int y) {
    if (x < 2 && y < 2) return 0;
    if (x >= 5 && x < 8 && y < 3) return 0;
    if (x >= 10 && x < 14 && y < 4) return 0;
    if ((x == 20 && y == 5) || (x == 21 && y == 6)) return 0;
    return 200;
  });
  WorkArea work;
  ASSERT_EQ(GrabGray(picture.view(), {0, 0, 30, 10}, work), kNoMessage);
  Binarize(false, work);
  // Limits are inclusive, so areas 4 and 9 are kept while 16 and 2 are dropped. The first field
  // numbers every object found, filtered ones included, so the corner pair is 4.
  LabelResult r = LabelObjects(work, 4, 9);
  ASSERT_EQ(r.objects.size(), 2u);
  EXPECT_EQ(FormatObjectEntry(r.objects[0]), "1,4,0.5000000,0.5000000");
  EXPECT_EQ(FormatObjectEntry(r.objects[1]), "2,9,6.0000000,1.0000000");
  // The corner-touching pair counts as one object of area 2 with centroid (20.5, 5.5), so diagonal
  // neighbours connect.
  r = LabelObjects(work, 2, 2);
  ASSERT_EQ(r.objects.size(), 1u);
  EXPECT_EQ(FormatObjectEntry(r.objects[0]), "4,2,20.5000000,5.5000000");
  EXPECT_FALSE(r.stoppedAtLimit);

  // 52 separate pixels: exactly 51 are measured.
  Image dots = GrayPicture(104, 1, [](int x, int) { return x % 2 ? 200 : 0; });
  ASSERT_EQ(GrabGray(dots.view(), {0, 0, 104, 1}, work), kNoMessage);
  Binarize(false, work);
  r = LabelObjects(work, 1, 1);
  EXPECT_EQ(r.objects.size(), 51u);
  // The dots sit on even columns, so the 51st measured one is at x = 2 * 50 = 100.
  EXPECT_EQ(r.objects.back().x, 100.0f);
  EXPECT_TRUE(r.stoppedAtLimit);
}

TEST(LabelObjects, LimitFlagFromTheFiftyFirstObjectOn) {
  struct Case {
    int objects;
    size_t measured;
    bool stopped;
  } cases[] = {{50, 50, false}, {51, 51, true}, {52, 51, true}};
  for (const Case& c : cases) {
    // Separate one-pixel objects on every other column.
    Image dots = GrayPicture(2 * c.objects, 1, [](int x, int) { return x % 2 ? 200 : 0; });
    WorkArea work;
    ASSERT_EQ(GrabGray(dots.view(), {0, 0, 2 * c.objects, 1}, work), kNoMessage);
    Binarize(false, work);
    LabelResult r = LabelObjects(work, 1, 1);
    EXPECT_EQ(r.objects.size(), c.measured) << c.objects << " objects";
    EXPECT_EQ(r.stoppedAtLimit, c.stopped) << c.objects << " objects";
    ReferenceSteps ref;
    ref.GrabGray(dots.view(), {0, 0, 2 * c.objects, 1});
    ref.Binarize(false);
    std::vector<std::string> list;
    EXPECT_EQ(ref.LabelObjects(1, 1, list) == -1, c.stopped) << c.objects << " objects";
    EXPECT_EQ(list.size(), c.measured) << c.objects << " objects";
  }
}

TEST(SortByField, AscendingAndStable) {
  std::vector<std::string> list = {"1,5,3.5,9", "2,5,1.25,9", "3,5,3.5,1", "4,5,-2,1"};
  // Fields count from 1, and field 3 holds -2, 1.25, 3.5, 3.5. The tie keeps entry 1 before entry
  // 3, which shows stability.
  SortByField(list, 3);
  EXPECT_EQ(list, (std::vector<std::string>{"4,5,-2,1", "2,5,1.25,9", "1,5,3.5,9", "3,5,3.5,1"}));
  SortByField(list, 4);
  // Field 4 holds 1, 1, 9, 9, and within each tie the order from the previous sort is kept.
  EXPECT_EQ(list, (std::vector<std::string>{"4,5,-2,1", "3,5,3.5,1", "2,5,1.25,9", "1,5,3.5,9"}));
}

}  // namespace
}  // namespace orvanto::inspect
