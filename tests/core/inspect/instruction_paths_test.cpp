// The image steps give the same results on every instruction set path, on
// frames of every width around the word and register boundaries, with the
// pair counting of large frames, with a work area reused from frame to
// frame, and painted from their bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_pane.h"
#include "core/inspect/pane_paint.h"
#include "reference_steps.h"
#include "test_pictures.h"

namespace orvanto::inspect {
namespace {

using reference::ReferenceSteps;
using test::Disc;
using test::DiscPicture;
using test::GrayPicture;

std::vector<SimdLevel> Levels() {
  std::vector<SimdLevel> levels;
  for (int l = 0; l <= static_cast<int>(SupportedSimdLevel()); ++l)
    levels.push_back(static_cast<SimdLevel>(l));
  return levels;
}

// Runs the steps on one instruction set path, and the previous limit again
// afterwards.
class OnLevel {
 public:
  explicit OnLevel(SimdLevel level) : before_(LimitSimdLevel(level)) {}
  ~OnLevel() { LimitSimdLevel(before_); }

 private:
  SimdLevel before_;
};

// A 24-bit picture of discs on a shaded, noisy background, every channel
// different.
Image NoisyDiscs(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Disc> discs;
  for (int i = 0; i < 2 + width * height / 3000; ++i)
    discs.push_back({static_cast<int>(rng() % width), static_cast<int>(rng() % height),
                     static_cast<int>(rng() % 12)});
  Image shape = DiscPicture(width, height, discs, 50, 200);
  Image picture(width, height, 24);
  std::uniform_int_distribution<int> noise(-30, 30);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 3 * width; ++x)
      picture.Row(y)[x] =
          static_cast<uint8_t>(std::clamp(shape.Row(y)[x] + noise(rng) + x / 40, 0, 255));
  return picture;
}

// Everything the steps leave that anyone can read: histogram, threshold,
// the bits of rectangle and margins after every step, the objects.
struct Outcome {
  std::array<uint32_t, 256> histogram{};
  int threshold = 0;
  std::vector<std::vector<bool>> bits;  // after binarising and after each of the four passes
  std::vector<std::string> objects;
  bool stopped = false;
  bool operator==(const Outcome&) const = default;
};

std::vector<bool> Bits(const WorkArea& work) {
  std::vector<bool> bits;
  const Rect& r = work.rect();
  for (int y = r.top - 2; y < r.bottom() + 2; ++y)
    for (int x = r.left - 2; x < r.right() + 2; ++x) bits.push_back(work.ObjectAt(x, y));
  return bits;
}

Outcome RunSteps(const ImageView& picture, const Rect& rect, bool bright, WorkArea& work) {
  Outcome o;
  EXPECT_EQ(GrabGray(picture, rect, work), kNoMessage);
  o.histogram = work.histogram();
  o.threshold = Binarize(bright, work);
  o.bits.push_back(Bits(work));
  for (void (*step)(WorkArea&) : {GrowObjects, ShrinkObjects, ShrinkObjects, GrowObjects}) {
    step(work);
    o.bits.push_back(Bits(work));
  }
  const LabelResult labels = LabelObjects(work, 2, 100000);
  for (const ObjectEntry& e : labels.objects) o.objects.push_back(FormatObjectEntry(e));
  o.stopped = labels.stoppedAtLimit;
  return o;
}

// The transcription's outcome, for frames inside picture and work area.
Outcome Reference(const ImageView& picture, const Rect& rect, bool bright) {
  Outcome o;
  ReferenceSteps ref;
  ref.GrabGray(picture, rect);
  for (int y = rect.top; y < rect.bottom(); ++y)
    for (int x = rect.left; x < rect.right(); ++x) {
      const uint8_t* p = picture.Row(y) + 3 * x;
      ++o.histogram[(p[0] + p[1] + p[2]) / 3];
    }
  o.threshold = ref.Binarize(bright);
  auto bits = [&] {
    std::vector<bool> b;
    for (int y = rect.top - 2; y < rect.bottom() + 2; ++y)
      for (int x = rect.left - 2; x < rect.right() + 2; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < kWorkColumns && y < kWorkRows;
        b.push_back(inside && ref.At(x, y) == 0);
      }
    return b;
  };
  o.bits.push_back(bits());
  ref.GrowObjects();
  o.bits.push_back(bits());
  ref.ShrinkObjects();
  o.bits.push_back(bits());
  ref.ShrinkObjects();
  o.bits.push_back(bits());
  ref.GrowObjects();
  o.bits.push_back(bits());
  o.stopped = ref.LabelObjects(2, 100000, o.objects) == -1;
  return o;
}

// Where the outcomes first differ, for the failure message.
std::string FirstDifference(const Outcome& a, const Outcome& b) {
  if (a.histogram != b.histogram) return "histogram";
  if (a.threshold != b.threshold) return "threshold";
  for (size_t i = 0; i < a.bits.size() && i < b.bits.size(); ++i)
    if (a.bits[i] != b.bits[i]) return "bits after step " + std::to_string(i);
  if (a.objects != b.objects) return "objects";
  return a.stopped != b.stopped ? "object limit" : "";
}

TEST(InstructionPaths, EveryPathEqualsTheTranscription) {
  // Widths around the 16, 32 and 64 pixel blocks and the four-word
  // registers of bit rows (252 + 4 margin columns fill four words).
  const int widths[] = {1, 15, 31, 33, 62, 63, 64, 65, 96, 127, 129, 191, 252, 253, 260};
  Image picture = NoisyDiscs(300, 60, 5);
  std::mt19937 rng(9);
  for (const int w : widths) {
    const int left = w == 300 ? 0 : static_cast<int>(rng() % (301 - w));
    const Rect rect{w % 2 ? 0 : left, static_cast<int>(rng() % 20), w, 40};
    const bool bright = w % 3 == 0;
    const Outcome expected = Reference(picture.view(), rect, bright);
    for (const SimdLevel level : Levels()) {
      OnLevel on(level);
      WorkArea work;
      EXPECT_EQ(FirstDifference(RunSteps(picture.view(), rect, bright, work), expected), "")
          << "width " << w << " level " << static_cast<int>(level);
    }
  }
}

TEST(InstructionPaths, EveryPathAgreesOnLargeAndEdgeFrames) {
  // Large frames count pairs of values; frames at the far edges of the work
  // area have margins beyond it.
  Image large = NoisyDiscs(701, 400, 6);
  Image wide = NoisyDiscs(kWorkColumns, 30, 7);
  struct Case {
    const Image* picture;
    Rect rect;
  } cases[] = {
      {&large, {0, 0, 701, 400}},                 // odd width: one value of each row alone
      {&large, {3, 1, 661, 399}},                 // pairs from an odd column, one value left
      {&wide, {kWorkColumns - 261, 2, 261, 28}},  // right edge of the work area
      {&wide, {kWorkColumns - 64, 0, 64, 30}},    // right edge, one word of pixels
      {&wide, {1, 0, 255, 30}},                   // left edge one column away
  };
  for (const Case& c : cases) {
    Image picture = *c.picture;
    WorkArea plain;
    Outcome expected;
    {
      OnLevel on(SimdLevel::kPortable);
      expected = RunSteps(picture.view(), c.rect, false, plain);
    }
    uint32_t pixels = 0;
    for (uint32_t n : expected.histogram) pixels += n;
    EXPECT_EQ(pixels, static_cast<uint32_t>(c.rect.width * c.rect.height));
    for (const SimdLevel level : Levels()) {
      OnLevel on(level);
      WorkArea work;
      EXPECT_EQ(FirstDifference(RunSteps(picture.view(), c.rect, false, work), expected), "")
          << "rect " << c.rect.left << "," << c.rect.top << " level " << static_cast<int>(level);
    }
  }
  // The large frames against the histogram counted by hand.
  std::array<uint32_t, 256> counted{};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 701; ++x) {
      const uint8_t* p = large.Row(y) + 3 * x;
      ++counted[(p[0] + p[1] + p[2]) / 3];
    }
  WorkArea work;
  ASSERT_EQ(GrabGray(large.view(), {0, 0, 701, 400}, work), kNoMessage);
  EXPECT_EQ(work.histogram(), counted);
  // A second grab counts afresh.
  ASSERT_EQ(GrabGray(large.view(), {0, 0, 701, 400}, work), kNoMessage);
  EXPECT_EQ(work.histogram(), counted);
}

TEST(InstructionPaths, AReusedWorkAreaGivesWhatAFreshOneGives) {
  // Large, small, wide, narrow frames in turn: nothing of an earlier frame
  // shows through in a later one.
  Image picture = NoisyDiscs(600, 500, 8);
  const Rect frames[] = {{0, 0, 600, 500},   {10, 20, 40, 30}, {0, 0, 600, 3},       {5, 5, 1, 200},
                         {300, 0, 260, 500}, {2, 2, 70, 70},   {0, 0, 520, 510 - 10}};
  WorkArea reused;
  for (const Rect& rect : frames) {
    for (const bool bright : {false, true}) {
      WorkArea fresh;
      EXPECT_EQ(FirstDifference(RunSteps(picture.view(), rect, bright, reused),
                                RunSteps(picture.view(), rect, bright, fresh)),
                "")
          << "rect " << rect.left << "," << rect.top << "," << rect.width << "," << rect.height;
    }
  }
}

TEST(InstructionPaths, BinaryPicturesPaintTheirPartInsideThePicture) {
  Image picture = NoisyDiscs(150, 90, 10);
  shapes::ShapeList records = {
      test::FrameRecord({-20, 10, 130, 70}, "1", "0,1,0,100000,1,1000,0,25/n0,0/n0,0/n0,0/n0,0")};
  PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  WorkArea work;
  const PaneResult result = InspectPane(in, work);
  ASSERT_FALSE(result.items.empty());
  const BinaryPicture& binary = result.items[0].binary;
  ASSERT_EQ(binary.rect(), (Rect{0, 10, 110, 70}));
  for (int y = 10; y < 80; ++y)
    for (int x = 0; x < 110; ++x) ASSERT_EQ(binary.Value(x, y), work.Binary(x, y));

  // A displayed picture smaller than the frame: only its own pixels change.
  for (const int bpp : {24, 8}) {
    Image shown(100, 50, bpp);
    std::fill(shown.pixels().begin(), shown.pixels().end(), uint8_t{77});
    PaintPaneItems(shown, result);
    const int bytes = bpp / 8;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) {
        // The verdict text is painted at the frame's top left.
        if (y < 20 && x < 60) continue;
        const uint8_t expected = y >= 10 ? work.Binary(x, y) : 77;
        for (int c = 0; c < bytes; ++c)
          ASSERT_EQ(shown.Row(y)[bytes * x + c], expected) << bpp << " bits at " << x << "," << y;
      }
  }
}

TEST(WorkArea, PixelsBeyondTheWorkAreaAreNeverObjects) {
  Image dark = GrayPicture(20, 12, [](int, int) { return 10; });
  WorkArea work;
  ASSERT_EQ(GrabGray(dark.view(), {0, 0, 20, 12}, work), kNoMessage);
  Binarize(false, work);
  GrowObjects(work);
  EXPECT_TRUE(work.ObjectAt(0, 0));
  EXPECT_TRUE(work.ObjectAt(20, 13)) << "a growth mark inside the work area";
  EXPECT_FALSE(work.ObjectAt(-1, 0));
  EXPECT_FALSE(work.ObjectAt(5, -2));
}

}  // namespace
}  // namespace orvanto::inspect
