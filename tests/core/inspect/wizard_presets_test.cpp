#include "core/inspect/wizard_presets.h"

#include <gtest/gtest.h>

#include <string>

#include "core/inspect/inspect_params.h"

namespace orvanto::inspect {
namespace {

TEST(WizardPresets, EachKindPresetsItsChecksAndEdges) {
  struct Case {
    int item;
    int mask;
    const char *top, *bottom, *left, *right;
  } cases[] = {
      {0, 7, "1,1", "1,1", "1,0", "1,0"},  {1, 25, "1,0", "1,0", "1,1", "1,1"},
      {2, 6, "1,0", "1,1", "1,0", "1,0"},  {3, 6, "1,1", "1,0", "1,0", "1,0"},
      {4, 24, "1,0", "1,0", "1,0", "1,1"}, {5, 24, "1,0", "1,0", "1,1", "1,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto preset = WizardPresetOf(c.item);
    ASSERT_TRUE(preset.has_value());
    EXPECT_EQ(preset->mask, c.mask);
    EXPECT_EQ(preset->top, c.top);
    EXPECT_EQ(preset->bottom, c.bottom);
    EXPECT_EQ(preset->left, c.left);
    EXPECT_EQ(preset->right, c.right);

    // What the dialog shows after the preset: the count section kept, every
    // edge with spacing on, its OK/NG choice, tolerance 25 and width 0.
    const std::string params = std::string("1,1,1,900,200,6,4,30/n") + std::string(preset->top) +
                               "/n" + std::string(preset->bottom) + "/n" +
                               std::string(preset->left) + "/n" + std::string(preset->right);
    const TDialogParams shown = ReadDialogParams(params);
    EXPECT_EQ(shown.SizeMax, "900");
    EXPECT_EQ(shown.Tolerance, 30);
    const TDialogLimit* edges[] = {&shown.Top, &shown.Bottom, &shown.Left, &shown.Right};
    const char* texts[] = {c.top, c.bottom, c.left, c.right};
    for (int e = 0; e < 4; ++e) {
      EXPECT_TRUE(edges[e]->Interval) << e;
      EXPECT_EQ(edges[e]->OKNG, texts[e][2] == '1' ? 1 : 0) << e;
      EXPECT_EQ(edges[e]->Tolerance, 25) << e;
      EXPECT_EQ(edges[e]->Width, "0") << e;
    }
  }
  for (int item : {-1, 6, 100}) EXPECT_FALSE(WizardPresetOf(item).has_value()) << item;
}

// The pictures, read as the operator reads them: which edges of the frame
// the parts cross, that the other edges stay clear, and how many parts show.
class Picture {
 public:
  explicit Picture(int item) : p_(PaintWizardPicture(item)) {}
  uint8_t at(int x, int y) const { return p_[static_cast<size_t>(y * kWizardPictureSize + x)]; }
  bool solid(int x, int y) const { return at(x, y) == kInkPart || at(x, y) == kInkBody; }

  // Part ink on the edge's line. Edges: 0 top, 1 bottom, 2 left, 3 right.
  bool crossed(int edge) const {
    for (int i = kWizardFrameFirst; i <= kWizardFrameLast; ++i)
      if (at(EdgeX(edge, i, 0), EdgeY(edge, i, 0)) == kInkPart) return true;
    return false;
  }
  // Nothing solid on the edge's line or within `gap` pixels inside it.
  bool clear(int edge, int gap) const {
    for (int d = 0; d <= gap; ++d)
      for (int i = kWizardFrameFirst; i <= kWizardFrameLast; ++i)
        if (solid(EdgeX(edge, i, d), EdgeY(edge, i, d))) return false;
    return true;
  }
  // Runs of solid pixels along a row (or a column).
  int runs(bool row, int at) const {
    int n = 0;
    bool inside = false;
    for (int i = 0; i < kWizardPictureSize; ++i) {
      const bool s = row ? solid(i, at) : solid(at, i);
      if (s && !inside) ++n;
      inside = s;
    }
    return n;
  }
  bool outlineWhole() const {
    for (int edge = 0; edge < 4; ++edge)
      for (int i = kWizardFrameFirst; i <= kWizardFrameLast; ++i)
        if (at(EdgeX(edge, i, 0), EdgeY(edge, i, 0)) == kInkPaper) return false;
    return true;
  }
  int count(WizardInk ink) const {
    int n = 0;
    for (uint8_t v : p_) n += v == ink;
    return n;
  }

 private:
  // Pixel i along the edge, `d` pixels inside the frame from its line.
  static int EdgeX(int edge, int i, int d) {
    return edge == 2 ? kWizardFrameFirst + d : edge == 3 ? kWizardFrameLast - d : i;
  }
  static int EdgeY(int edge, int i, int d) {
    return edge == 0 ? kWizardFrameFirst + d : edge == 1 ? kWizardFrameLast - d : i;
  }

  WizardPicture p_;
};

TEST(WizardPresets, PicturesShowWhatEachKindChecks) {
  constexpr int kCentre = kWizardPictureSize / 2;
  struct Case {
    int item;
    bool crossed[4];  // top, bottom, left, right
    bool row;         // the line that meets every part: a row (else a column)
    int line;
    bool body;
  } cases[] = {
      {0, {false, false, true, true}, false, kCentre, false},  // bars across
      {1, {true, true, false, false}, true, kCentre, false},   // bars upright
      {2, {true, false, false, false}, true, 4, true},         // pins above the frame
      {3, {false, true, false, false}, true, 45, true},        // below
      {4, {false, false, true, false}, false, 4, true},        // left of it
      {5, {false, false, false, true}, false, 45, true},       // right of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const Picture p(c.item);
    EXPECT_TRUE(p.outlineWhole());
    for (int edge = 0; edge < 4; ++edge) {
      EXPECT_EQ(p.crossed(edge), c.crossed[edge]) << edge;
      // An edge that must not be touched is kept well clear, so the picture
      // reads unmistakably at its size.
      if (!c.crossed[edge]) {
        EXPECT_TRUE(p.clear(edge, 3)) << edge;
      }
    }
    EXPECT_EQ(p.runs(c.row, c.line), 3);
    EXPECT_EQ(p.count(kInkBody) > 0, c.body);
    EXPECT_GT(p.count(kInkPaper), p.count(kInkPart));
  }
  const WizardPicture none = PaintWizardPicture(6);
  for (uint8_t v : none) ASSERT_EQ(v, kInkPaper);
}

}  // namespace
}  // namespace orvanto::inspect
