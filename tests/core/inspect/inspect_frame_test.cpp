// Frame checks and pane passes on small synthetic scenes.

#include "core/inspect/inspect_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "core/inspect/inspect_pane.h"
#include "core/inspect/pane_paint.h"
#include "test_pictures.h"

namespace orvanto::inspect {
namespace {

using test::FrameRecord;
using test::GrayPicture;

// Dark squares of side `side` centred on the given points, on a light picture.
// With two gray values only, the threshold would be the darker one, which is
// then not below it; one pixel of a middle value below each square moves the
// threshold of any frame around a square above it.
Image Squares(int width, int height, const std::vector<std::pair<int, int>>& centres, int side) {
  return GrayPicture(width, height, [&](int x, int y) {
    for (auto [cx, cy] : centres)
      if (x == cx && y == cy + side) return 100;
    for (auto [cx, cy] : centres)
      if (std::abs(x - cx) <= side / 2 && std::abs(y - cy) <= side / 2) return 30;
    return 210;
  });
}

int Inspect(Image& picture, const char* mask, const std::string& params, Rect bounds) {
  WorkArea work;
  FrameOutcome f = InspectFrame(picture.view(), mask, params, bounds, 0, 0, work);
  EXPECT_TRUE(f.evaluated);
  return f.code;
}

std::string CountParams(int sizeMin, int sizeMax, int countMin, int countMax, bool interval,
                        int tolerance = 25) {
  return std::string(interval ? "1" : "0") + ",0,0," + std::to_string(sizeMax) + "," +
         std::to_string(sizeMin) + "," + std::to_string(countMax) + "," + std::to_string(countMin) +
         "," + std::to_string(tolerance) + "/n0,0,0,0/n0,0,0,0/n0,0,0,0/n0,0,0,0";
}

TEST(InspectFrame, CountPartCountsObjectsInTheirSizeRange) {
  // Four blobs of 23 x 23 = 529 pixels, then a fifth.
  std::vector<std::pair<int, int>> centres = {{20, 20}, {60, 20}, {100, 20}, {140, 20}};
  Image four = Squares(200, 60, centres, 23);
  EXPECT_EQ(Inspect(four, "1", CountParams(100, 3000, 4, 4, false), {0, 0, 200, 60}), 0);
  centres.push_back({180, 40});
  Image five = Squares(200, 60, centres, 23);
  EXPECT_EQ(Inspect(five, "1", CountParams(100, 3000, 4, 4, false), {0, 0, 200, 60}), irCount);
  // Too small to count: below SizeMin.
  EXPECT_EQ(Inspect(five, "1", CountParams(600, 3000, 0, 0, false), {0, 0, 200, 60}), 0);
}

TEST(InspectFrame, SpacingCheckOfTheCountPart) {
  struct Case {
    std::vector<int> xs;
    int tolerance;
    int code;
  } cases[] = {
      {{10, 20, 30, 40}, 25, 0},
      {{10, 30, 40}, 0, 0},                    // three objects: no spacing check
      {{10, 20, 30, 40, 55}, 25, irInterval},  // 15 - 11.25 > 2.8125
      {{10, 20, 30, 40, 55}, 34, 0},           // 3.75 <= 3.825
      {{10, 20, 30, 40, 50}, 0, 0},            // equal gaps never fail
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> centres;
    for (int x : c.xs) centres.push_back({x, 10});
    Image picture = Squares(70, 20, centres, 3);
    EXPECT_EQ(Inspect(picture, "1", CountParams(1, 100, 0, 100, true, c.tolerance), {0, 0, 70, 20}),
              c.code)
        << c.xs.size() << " objects, tolerance " << c.tolerance;
  }
  // Sorted along the longer extent (x here), not left in scan order.
  Image picture = Squares(50, 30, {{5, 5}, {15, 9}, {25, 5}, {35, 9}}, 3);
  EXPECT_EQ(Inspect(picture, "1", CountParams(1, 100, 0, 100, true, 5), {0, 0, 50, 30}), 0);
}

TEST(InspectFrame, EdgeParts) {
  const std::string touchNg = "0,0,0,100,1,100,0,25/n0,1,0,0/n0,1,0,0/n0,1,0,0/n0,1,0,0";
  struct Case {
    std::vector<std::pair<int, int>> pixels;  // single dark pixels
    const char* mask;
    std::string params;
    int code;
  } cases[] = {
      {{{5, 0}}, "2", touchNg, irTop},
      {{{5, 1}}, "2", touchNg, 0},
      {{{0, 4}}, "8", touchNg, irLeft},
      {{{9, 4}}, "16", touchNg, irRight},
      {{{3, 9}}, "30", touchNg, irBottom},
      // Touching is good: crossings must number CountMin to CountMax even with
      // the count part off; a one-pixel run has length 0 and is not counted.
      {{{5, 0}}, "2", "0,0,0,100,1,1,1,25/n0,0,0,0/n0,0/n0,0/n0,0", irTop},
      {{{5, 0}, {6, 0}}, "2", "0,0,0,100,1,1,1,25/n0,0,0,0/n0,0/n0,0/n0,0", 0},
      {{{5, 0}, {6, 0}}, "2", "0,0,0,100,1,1,1,25/n0,0,0,1/n0,0/n0,0/n0,0", irTop},
      {{{5, 0}, {6, 0}}, "2", "0,0,0,100,1,0,0,25/n0,0,0,0/n0,0/n0,0/n0,0", irTop},
  };
  for (const Case& c : cases) {
    Image picture = GrayPicture(10, 10, [&](int x, int y) {
      for (auto [px, py] : c.pixels)
        if (px == x && py == y) return 0;
      return 200;
    });
    EXPECT_EQ(Inspect(picture, c.mask, c.params, {0, 0, 10, 10}), c.code)
        << c.mask << " " << c.params;
  }
}

TEST(InspectFrame, EdgeSpacingSetsOnlyTheIntervalBit) {
  // Runs of two pixels on the top row centred at 1.5, 11.5, 21.5, 31.5, 51.5.
  Image picture = GrayPicture(60, 5, [](int x, int y) {
    return y == 0 && (x == 1 || x == 2 || x == 11 || x == 12 || x == 21 || x == 22 || x == 31 ||
                      x == 32 || x == 51 || x == 52)
               ? 0
               : 200;
  });
  EXPECT_EQ(Inspect(picture, "2", "0,0,0,100,1,9,0,25/n1,0,25,0/n0,0/n0,0/n0,0", {0, 0, 60, 5}),
            irInterval);
  EXPECT_EQ(Inspect(picture, "2", "0,0,0,100,1,9,0,25/n0,0,25,0/n0,0/n0,0/n0,0", {0, 0, 60, 5}), 0);
}

// Spacing is judged from four crossings or objects on: three uneven ones pass,
// four uneven ones fail, on every edge and in the count part.
TEST(InspectFrame, SpacingIsJudgedFromFourOn) {
  // Positions along the line of runs of two pixels (crossings) or of 3 x 3
  // squares (objects). Gaps of 10, 20 and of 10, 10, 20: the 20 exceeds the
  // mean by more than 25 percent.
  const std::vector<int> threeUneven = {5, 15, 35};
  const std::vector<int> fourUneven = {5, 15, 25, 45};
  const std::string edgeInterval = "0,0,0,100,1,9,0,25/n1,0,25,0/n1,0,25,0/n1,0,25,0/n1,0,25,0";
  struct EdgeCase {
    const char* mask;
    // The pixel at position p of the edge line.
    std::pair<int, int> (*at)(int p);
  } edges[] = {
      {"2",
       [](int p) {
         return std::pair{p, 0};
       }},
      {"4",
       [](int p) {
         return std::pair{p, 59};
       }},
      {"8",
       [](int p) {
         return std::pair{0, p};
       }},
      {"16",
       [](int p) {
         return std::pair{59, p};
       }},
  };
  for (const EdgeCase& e : edges) {
    for (const auto& [positions, code] :
         {std::pair{threeUneven, 0}, std::pair{fourUneven, int{irInterval}}}) {
      Image picture = GrayPicture(60, 60, [&](int x, int y) {
        for (int p : positions)
          if (e.at(p) == std::pair{x, y} || e.at(p + 1) == std::pair{x, y}) return 0;
        return 200;
      });
      EXPECT_EQ(Inspect(picture, e.mask, edgeInterval, {0, 0, 60, 60}), code)
          << "mask " << e.mask << ", " << positions.size() << " crossings";
    }
  }
  for (const auto& [xs, code] :
       {std::pair{threeUneven, 0}, std::pair{fourUneven, int{irInterval}}}) {
    std::vector<std::pair<int, int>> centres;
    for (int x : xs) centres.push_back({x + 5, 10});
    Image picture = Squares(70, 20, centres, 3);
    EXPECT_EQ(Inspect(picture, "1", CountParams(1, 100, 0, 100, true), {0, 0, 70, 20}), code)
        << xs.size() << " objects";
  }
}

TEST(InspectFrame, FramesThatCannotBeEvaluatedAreNotGood) {
  Image picture = GrayPicture(20, 20, [](int, int) { return 200; });
  WorkArea work;
  struct Case {
    const char* mask;
    const char* params;
    Rect bounds;
    int bitsPerPixel;
    int code;
    StepMessage message;
  } cases[] = {
      {"6",
       "0,0,0,,,,,25/n0,0,0,25/n0,0,0,25/n0,0,0,25/n0,0,0,25",
       {0, 0, 10, 10},
       24,
       6,
       kNoMessage},
      {"x", "0,0,0,1,1,1,1/n0,0/n0,0/n0,0/n0,0", {0, 0, 10, 10}, 24, 31, kNoMessage},
      {"32", "0,0,0,1,1,1,1/n0,0/n0,0/n0", {0, 0, 10, 10}, 24, 31, kNoMessage},
      {"1", "0,0,0,1,0,1,0/n0,0/n0,0/n0,0/n0,0", {20, 0, 10, 10}, 24, 1, kSelectionAreaError},
      {"17", "0,0,0,1,0,1,0/n0,0/n0,0/n0,0/n0,0", {0, 0, 10, 10}, 32, 17, kImageFormatError},
  };
  for (const Case& c : cases) {
    Image pic = c.bitsPerPixel == 24 ? picture : Image(20, 20, c.bitsPerPixel);
    FrameOutcome f = InspectFrame(pic.view(), c.mask, c.params, c.bounds, 0, 0, work);
    EXPECT_FALSE(f.evaluated) << c.mask;
    EXPECT_EQ(f.code, c.code) << c.mask;
    EXPECT_EQ(f.message, c.message) << c.mask;
  }
}

TEST(VerdictText, FailedPartsInBitOrderThenNG) {
  VerdictTexts texts = EnglishVerdictTexts();
  EXPECT_EQ(VerdictText(0, texts), "OK");
  EXPECT_EQ(VerdictText(irCount | irInterval, texts), "Count,Interval,NG");
  EXPECT_EQ(VerdictText(63, texts), "Count,Top,Bottom,Left,Right,Interval,NG");
}

std::vector<const PaneItem*> Verdicts(const PaneResult& r) {
  std::vector<const PaneItem*> v;
  for (const PaneItem& i : r.items)
    if (i.kind == PaneItem::kVerdict) v.push_back(&i);
  return v;
}

TEST(InspectPane, PaneVerdictFollowsEveryFrameAndCopy) {
  // Two blobs at x = 20 and x = 80; frames look for exactly one object.
  Image picture = Squares(120, 40, {{20, 20}, {80, 20}}, 9);
  const std::string one = CountParams(10, 1000, 1, 1, false);
  WorkArea work;
  PaneInput in;
  in.frame = picture.view();
  shapes::ShapeList records = {FrameRecord({0, 0, 40, 40}, "1", one),
                               FrameRecord({0, 0, 120, 40}, "1", one)};
  in.records = &records;
  PaneResult r = InspectPane(in, work);
  ASSERT_EQ(Verdicts(r).size(), 2u);
  EXPECT_EQ(Verdicts(r)[0]->text, "OK");
  EXPECT_EQ(Verdicts(r)[1]->text, "Count,NG");
  EXPECT_EQ(Verdicts(r)[1]->color, shapes::clRed);
  EXPECT_EQ(r.verdict, PaneVerdict::kNg);
  EXPECT_EQ(r.ledCaption, "NG");
  EXPECT_EQ(r.ledColor, 255);

  records.pop_back();
  r = InspectPane(in, work);
  EXPECT_EQ(r.ledCaption, "OK");
  EXPECT_EQ(r.ledColor, 65280);

  // A = 2, B = 1 with step 60: the frame, copy (0, 0) on it, copy (1, 0).
  records[0].RepeatText = "2,1,60,0";
  r = InspectPane(in, work);
  auto v = Verdicts(r);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[2]->rect, (Rect{60, 0, 40, 40}));
  EXPECT_EQ(r.ledCaption, "OK");
  // Copies draw their outline before their verdict.
  EXPECT_EQ(r.items.back().kind, PaneItem::kVerdict);
  EXPECT_EQ(r.items[r.items.size() - 2].kind, PaneItem::kOutline);
  EXPECT_EQ(r.items[r.items.size() - 2].outline.x1, 60);

  records[0].RepeatText = "2,1,90,0";  // the second copy misses the blob
  EXPECT_EQ(InspectPane(in, work).ledCaption, "NG");

  // Mask "0", inspection off, or no camera: nothing is judged.
  records[0].Shape.Hint = "0";
  r = InspectPane(in, work);
  EXPECT_TRUE(Verdicts(r).empty());
  EXPECT_EQ(r.ledCaption, "");
  EXPECT_FALSE(r.ledColor.has_value());
  records[0].Shape.Hint = "1";
  in.inspecting = false;
  r = InspectPane(in, work);
  EXPECT_TRUE(Verdicts(r).empty());
  EXPECT_EQ(r.items.size(), 2u);  // the copies' outlines are still drawn
  in.cameraBound = false;
  EXPECT_FALSE(InspectPane(in, work).processed);
}

TEST(InspectPane, ExtremeBoundsAndStepsStayInRange) {
  Image picture = Squares(40, 30, {{10, 10}}, 5);
  shapes::ShapeList records = {FrameRecord({0, 0, 40, 30}, "1", CountParams(1, 100, 1, 1, false),
                                           "2,2,2147483647,-2147483648")};
  records[0].Shape.Left = 2147483000;
  records[0].Shape.Width = 2147483647;
  PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  in.pictureLeft = -2147483647 - 1;
  WorkArea work;
  PaneResult r = InspectPane(in, work);
  EXPECT_EQ(Verdicts(r).size(), 5u);
  EXPECT_EQ(r.ledCaption, "NG");
  Image shown = picture;
  PaintPaneItems(shown, r);  // outlines far away are cut, not walked
  // Every frame and copy was pulled back to the last column: nothing else
  // of the picture is drawn on.
  for (int y = 0; y < 30; ++y)
    EXPECT_EQ(std::memcmp(shown.Row(y), picture.Row(y), 3 * 39), 0) << "row " << y;
}

// A repeat pattern that asks for more than 100 copies along x or y (more than
// the repeat window gives) skips its record, frame and copies alike, and the
// pass says why; the records after it are inspected as usual.
TEST(InspectPane, TooManyCopiesSkipTheRecordWithAnError) {
  Image picture = Squares(40, 30, {{10, 10}}, 5);
  const std::string one = CountParams(1, 100, 1, 1, false);
  struct Case {
    const char* repeat;
    int kind;
    bool skipped;
    size_t verdicts, outlines;  // of the first record
  } cases[] = {
      {"2147483647,2147483647,0,0", shapes::skFrame, true, 0, 0},
      {"101,1,0,0", shapes::skFrame, true, 0, 0},
      {"1,101,0,0", shapes::skFrame, true, 0, 0},
      {"0,1000,0,0", shapes::skFrame, true, 0, 0},
      {"101,1,0,0", shapes::skVerticalLine, true, 0, 0},
      {"100,100,0,0", shapes::skFrame, false, 1 + 100 * 100, 100 * 100},
      {"100,100,0,0", shapes::skVerticalLine, false, 0, 100 * 100},
      {"-5,3,0,0", shapes::skFrame, false, 1, 0},
  };
  for (const Case& c : cases) {
    shapes::ShapeList records = {FrameRecord({0, 0, 40, 30}, "1", one, c.repeat),
                                 FrameRecord({0, 0, 40, 30}, "1", one)};
    records[0].Kind = c.kind;
    PaneInput in;
    in.frame = picture.view();
    in.records = &records;
    WorkArea work;
    PaneResult r = InspectPane(in, work);
    size_t outlines = 0;
    for (const PaneItem& item : r.items) outlines += item.kind == PaneItem::kOutline;
    EXPECT_EQ(Verdicts(r).size(), c.verdicts + 1) << c.repeat;
    EXPECT_EQ(outlines, c.outlines) << c.repeat;
    EXPECT_EQ(r.ledCaption, "OK") << c.repeat;
    EXPECT_EQ(r.status.ok(), !c.skipped) << c.repeat;
    if (c.skipped) {
      EXPECT_EQ(r.status.code(), StatusCode::InvalidArgument);
      EXPECT_NE(r.status.detail().find(c.repeat), std::string::npos) << r.status.detail();
    }
  }
}

TEST(DrawShapeOutline, GeometryByKind) {
  using shapes::TShapeStyle;
  const Rect c{10, 20, 40, 60};
  struct Case {
    int kind;
    TShapeStyle style;
    std::optional<Outline> outline;
  } cases[] = {
      {shapes::skVerticalLine, TShapeStyle::ssVLine, Outline{OutlineFigure::kLine, 11, 20, 11, 80}},
      {shapes::skHorizontalLine, TShapeStyle::ssHLine,
       Outline{OutlineFigure::kLine, 10, 21, 50, 21}},
      {shapes::skFrame, TShapeStyle::ssRectangle,
       Outline{OutlineFigure::kRectangle, 10, 20, 50, 80}},
      {shapes::skCircle, TShapeStyle::ssEllipse, Outline{OutlineFigure::kEllipse, 10, 20, 50, 80}},
      {shapes::skFreeLine, TShapeStyle::ssMLine, Outline{OutlineFigure::kLine, 10, 20, 49, 79}},
      {shapes::skFreeLine, TShapeStyle::ssPLine, Outline{OutlineFigure::kLine, 49, 20, 10, 79}},
      {shapes::skFreeLine, TShapeStyle::ssRectangle, std::nullopt},
  };
  for (const Case& k : cases) {
    auto o = DrawShapeOutline(k.kind, k.style, c, 3);
    ASSERT_EQ(o.has_value(), k.outline.has_value()) << k.kind;
    if (!o) continue;
    EXPECT_EQ(o->figure, k.outline->figure);
    EXPECT_EQ(std::tie(o->x1, o->y1, o->x2, o->y2),
              std::tie(k.outline->x1, k.outline->y1, k.outline->x2, k.outline->y2))
        << k.kind;
  }
  EXPECT_FALSE(ParseRepeatText("").has_value());
  EXPECT_FALSE(ParseRepeatText("2,1,x,0").has_value());
  EXPECT_FALSE(ParseRepeatText("2,1,0").has_value());
  EXPECT_EQ(ParseRepeatText("3,2,40,-25")->stepY, -25);
}

TEST(PaintPaneItems, BinaryAreaThenVerdictAndOutline) {
  Image picture = Squares(60, 40, {{30, 25}}, 5);
  shapes::ShapeList records = {
      FrameRecord({10, 10, 40, 30}, "1", CountParams(1, 100, 1, 1, false), "2,1,0,0")};
  PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  WorkArea work;
  PaneResult r = InspectPane(in, work);
  Image shown = picture;
  PaintPaneItems(shown, r);
  auto px = [&](int x, int y) {
    const uint8_t* p = shown.Row(y) + 3 * x;
    return std::tuple<int, int, int>(p[0], p[1], p[2]);
  };
  EXPECT_EQ(px(30, 25), std::make_tuple(0, 0, 0));        // object: black
  EXPECT_EQ(px(40, 35), std::make_tuple(255, 255, 255));  // background: white
  EXPECT_EQ(px(5, 5), std::make_tuple(210, 210, 210));    // outside the frame: as it was
  EXPECT_EQ(px(49, 30), std::make_tuple(0, 0, 255));      // the copy outline in red
}

}  // namespace
}  // namespace orvanto::inspect
