/*
 * Runs the image steps on one frame and turns the result into a bit code of failed checks.
 * InspectFrame clips the frame, parses its parameters, grabs, binarises and optionally removes
 * noise in the shared WorkArea, then runs the count part on labelled objects and edge parts on the
 * rectangle's outer rows and columns. A frame that cannot be parsed or grabbed gets
 * UnevaluatedCode's bits instead. VerdictText turns a code into the texts of its set bits.
 */
#include "core/inspect/inspect_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/text.h"
#include "core/lang/language.h"

namespace orvanto::inspect {

namespace {

constexpr int kFirstVerdictText = 150;

// The count part: number of objects in range, then their spacing along the
// longer extent of their centres.
int CountPart(const TCountSection& c, std::vector<ObjectEntry> objects) {
  // objects is taken by value, so the sort below leaves the caller's list in found order.
  int code = 0;
  const int n = static_cast<int>(objects.size());
  if (n > c.CountMax || n < c.CountMin) code |= irCount;
  // Three or fewer objects skip the spacing check.
  if (n <= 3) return code;
  float maxX = -1, minX = 10000, maxY = -1, minY = 10000;
  for (const ObjectEntry& o : objects) {
    maxX = std::max(maxX, o.x);
    minX = std::min(minX, o.x);
    maxY = std::max(maxY, o.y);
    minY = std::min(minY, o.y);
  }
  // Sorts along the axis of larger spread, ties by y; e.g. centres spread 300 in x and 20 in y
  // sort by x.
  const bool byY = maxY - minY >= maxX - minX;
  std::stable_sort(
      objects.begin(), objects.end(),
      [byY](const ObjectEntry& a, const ObjectEntry& b) { return byY ? a.y < b.y : a.x < b.x; });
  if (c.Interval) {
    std::vector<double> distances;
    for (int i = 1; i < n; ++i) {
      const double dx = static_cast<double>(objects[i].x) - objects[i - 1].x;
      const double dy = static_cast<double>(objects[i].y) - objects[i - 1].y;
      distances.push_back(std::sqrt(dx * dx + dy * dy));
    }
    if (SpacingFails(distances, c.Tolerance)) code |= irInterval;
  }
  return code;
}

// One edge part on its line: bit `failBit` for touching or a crossing count
// out of range, irInterval for uneven crossings.
int EdgePart(const TLimitSection& s, const TCountSection& c, const std::vector<bool>& line,
             int firstPosition, int failBit) {
  // With OKNG non-zero, any object pixel on the line fails the edge; counts and spacing are not
  // checked.
  if (s.OKNG != 0) return std::find(line.begin(), line.end(), true) != line.end() ? failBit : 0;
  int code = 0;
  std::vector<double> centres = CrossingCentres(line, firstPosition, s.Width);
  const int n = static_cast<int>(centres.size());
  // Crossing counts use the count section's limits, the same ones as the object count.
  if (n > c.CountMax || n < c.CountMin) code |= failBit;
  // Spacing is checked only with more than three crossings.
  if (s.Interval && n > 3) {
    std::vector<double> gaps;
    for (int i = 1; i < n; ++i) gaps.push_back(centres[i] - centres[i - 1]);
    if (SpacingFails(gaps, s.Tolerance)) code |= irInterval;
  }
  return code;
}

std::vector<bool> RowLine(const WorkArea& work, int row) {
  std::vector<bool> line;
  for (int x = work.rect().left; x < work.rect().right(); ++x)
    line.push_back(work.ObjectAt(x, row));
  return line;
}

std::vector<bool> ColumnLine(const WorkArea& work, int column) {
  std::vector<bool> line;
  for (int y = work.rect().top; y < work.rect().bottom(); ++y)
    line.push_back(work.ObjectAt(column, y));
  return line;
}

}  // namespace

std::vector<double> CrossingCentres(const std::vector<bool>& line, int firstPosition, int width) {
  std::vector<double> centres;
  const int n = static_cast<int>(line.size());
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (!line[i]) continue;
    // A run starts after background and ends before background or at the line's end.
    if (i == 0 || !line[i - 1]) start = i;
    if (i == n - 1 || !line[i + 1]) {
      // i - start is the run length minus one, so width 2 keeps runs of 4 pixels or more. E.g. a
      // run from 5 to 9 with firstPosition 100 gives (200 + 5 + 9) / 2 = 107.
      if (i - start > width) centres.push_back((2.0 * firstPosition + start + i) / 2);
    }
  }
  return centres;
}

bool SpacingFails(const std::vector<double>& gaps, int tolerance) {
  if (gaps.empty()) return false;
  double sum = 0;
  for (double g : gaps) sum += g;
  const double mean = sum / static_cast<double>(gaps.size());
  for (double g : gaps)
    if (g - mean > tolerance * mean * 0.01) return true;
  return false;
}

int UnevaluatedCode(std::string_view mask) {
  std::optional<int> m = ParseInt32(mask);
  // Non-numeric, zero or negative masks count as no checks; other masks are cut to the known check
  // bits, and if none remain all are returned.
  const int checks = m && *m > 0 ? (*m & kAllChecks) : 0;
  return checks != 0 ? checks : kAllChecks;
}

FrameOutcome InspectFrame(const ImageView& picture, std::string_view mask, std::string_view text,
                          const Rect& bounds, int pictureLeft, int pictureTop, WorkArea& work,
                          bool listObjects) {
  FrameOutcome out;
  // Set before any early return, so a verdict can still be placed where the frame lies.
  out.rect = FrameRect(bounds, pictureLeft, pictureTop, picture.width, picture.height);
  TInspectParams p;
  if (!ParseInspectParams(mask, text, p)) {
    out.code = UnevaluatedCode(mask);
    return out;
  }
  out.message = GrabGray(picture, out.rect, work);
  // An empty picture is a source error even when grabbing reported none.
  if (out.message == kNoMessage && picture.empty()) out.message = kImageSourceError;
  if (out.message != kNoMessage) {
    out.code = UnevaluatedCode(mask);
    return out;
  }
  // ObjectColor non-zero means bright objects.
  Binarize(p.Count.ObjectColor != 0, work);
  if (p.Count.OpenClose) RemoveNoise(work);
  out.evaluated = true;

  const Rect& r = work.rect();
  // Labels also when only the list is wanted; the code then stays unchanged.
  if ((p.Mask & icCount) || listObjects) {
    out.objects = LabelObjects(work, p.Count.SizeMin, p.Count.SizeMax).objects;
    if (p.Mask & icCount) out.code |= CountPart(p.Count, out.objects);
  }
  // Edge lines are the rectangle's outermost rows and columns; positions start at its left or top,
  // so crossing centres come out in picture pixels.
  if (p.Mask & icTop) out.code |= EdgePart(p.Top, p.Count, RowLine(work, r.top), r.left, irTop);
  if (p.Mask & icBottom)
    out.code |= EdgePart(p.Bottom, p.Count, RowLine(work, r.bottom() - 1), r.left, irBottom);
  if (p.Mask & icLeft)
    out.code |= EdgePart(p.Left, p.Count, ColumnLine(work, r.left), r.top, irLeft);
  if (p.Mask & icRight)
    out.code |= EdgePart(p.Right, p.Count, ColumnLine(work, r.right() - 1), r.top, irRight);
  return out;
}

VerdictTexts VerdictTextsOf(const lang::TextTable& table) {
  VerdictTexts texts;
  for (int i = 0; i < 7; ++i) texts[i] = table.Text(kFirstVerdictText + i);
  return texts;
}

VerdictTexts EnglishVerdictTexts() {
  auto table = lang::BuiltinTable(lang::kEnglish);
  VerdictTexts texts;
  for (size_t i = 0; i < 7; ++i) texts[i] = std::string(table[kFirstVerdictText + i]);
  return texts;
}

std::string VerdictText(int code, const VerdictTexts& texts) {
  if (code == 0) return "OK";
  std::string text;
  // Only the six result bits are named; e.g. code 34 sets bits 1 and 5, giving "Top,Interval,NG"
  // with the English texts.
  for (int i = 0; i < 6; ++i)
    if (code & (1 << i)) text += texts[i] + ",";
  return text + texts[6];
}

}  // namespace orvanto::inspect
