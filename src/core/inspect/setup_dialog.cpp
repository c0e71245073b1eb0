/*
 * Turns the settings dialog's fields into the mask and parameter texts a frame stores, tidies the
 * range fields as they are left, and measures a picture to propose a count section. SetupTexts
 * joins five comma-separated sections with kSectionSeparator: the count section, then the top,
 * bottom, left and right edges. DetectObjects runs GrabGray, Binarize, RemoveNoise and
 * LabelObjects on one WorkArea in that order. DetectedCountSection then writes what it found.
 */
#include "core/inspect/setup_dialog.h"

#include <algorithm>
#include <vector>

#include "core/base/text.h"

namespace orvanto::inspect {

namespace {

// Only a truly empty text is replaced, so no field between commas is ever empty; a text of spaces
// is kept as it is.
std::string Or(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// Four fields: interval flag, OKNG, tolerance, width. Example: interval on, OKNG 0, tolerance 25
// and an empty width give "1,0,25,0".
std::string Edge(const TDialogLimit& e) {
  return Flag(e.Interval) + "," + std::to_string(e.OKNG) + "," + std::to_string(e.Tolerance) + "," +
         Or(e.Width, "0");
}

}  // namespace

InspectTexts SetupTexts(int mask, const TDialogParams& f) {
  InspectTexts out;
  // Bits outside kAllChecks are dropped, so only the known checks are stored.
  out.Mask = std::to_string(mask & kAllChecks);
  // Eight fields: interval, open/close, colour, size max, size min, count max, count min,
  // tolerance. With the flags off, colour 0, tolerance 5 and every text field empty this gives
  // "0,0,0,3000,1000,100,0,5".
  const std::string count = Flag(f.Interval) + "," + Flag(f.OpenClose) + "," +
                            std::to_string(f.ObjectColor) + "," + Or(f.SizeMax, "3000") + "," +
                            Or(f.SizeMin, "1000") + "," + Or(f.CountMax, "100") + "," +
                            Or(f.CountMin, "0") + "," + std::to_string(f.Tolerance);
  const std::string sep(kSectionSeparator);
  out.Params =
      count + sep + Edge(f.Top) + sep + Edge(f.Bottom) + sep + Edge(f.Left) + sep + Edge(f.Right);
  return out;
}

std::string NormalizeRangeField(const std::string& text) {
  if (text.empty()) return text;
  const auto v = ParseInt32(text);
  // A value ParseInt32 accepts is written back through std::to_string, so the stored text is plain
  // decimal.
  return v && *v >= 0 ? std::to_string(*v) : std::string("0");
}

void OrderRangePair(std::string& maximum, std::string& minimum, bool leftMaximum) {
  const auto max = ParseInt32(maximum), min = ParseInt32(minimum);
  // If either text is not an integer, both fields stay as they are.
  if (!max || !min) return;
  // Only the field just left changes, and it takes the other field's text. Example: leaving
  // maximum 50 with minimum 80 makes the maximum "80".
  if (leftMaximum && *max < *min) maximum = minimum;
  if (!leftMaximum && *min > *max) minimum = maximum;
}

std::optional<AutoDetection> DetectObjects(const ImageView& picture, const Rect& rect,
                                           WorkArea& work) {
  if (GrabGray(picture, rect, work) != kNoMessage) return std::nullopt;
  // The counts below use the work area's rectangle, not `rect`.
  const Rect& r = work.rect();
  // This first pass takes dark objects, so binary 0 marks the darker class.
  Binarize(false, work);
  // The class with fewer pixels is taken as the objects.
  std::int64_t objects = 0;
  std::vector<uint8_t> row(static_cast<size_t>(r.width));
  for (int y = r.top; y < r.bottom(); ++y) {
    work.BinaryRow(y, row.data());
    objects += std::count(row.begin(), row.end(), uint8_t{0});
  }
  const std::int64_t area = static_cast<std::int64_t>(r.width) * r.height;
  AutoDetection found;
  // Ties keep dark objects. Example: 100 pixels with 60 zeros gives 60 > 40, so the picture is
  // binarised again with bright objects.
  found.brightObjects = objects > area - objects;
  if (found.brightObjects) Binarize(true, work);
  RemoveNoise(work);
  // LabelObjects takes an int, so an area above 2147483647 is cut to that value.
  const int areaLimit = static_cast<int>(std::min<std::int64_t>(area, 0x7FFFFFFF));
  const LabelResult labels = LabelObjects(work, 100, areaLimit);
  found.count = static_cast<int>(labels.objects.size());
  // With no object the range runs from 100 to the whole area, and the count is 0.
  if (labels.objects.empty()) {
    found.sizeMax = areaLimit;
    found.sizeMin = 100;
  } else {
    const auto [smallest, largest] = std::minmax_element(
        labels.objects.begin(), labels.objects.end(),
        [](const ObjectEntry& a, const ObjectEntry& b) { return a.area < b.area; });
    // Example: areas 500 and 1200 give sizeMax 1500 and sizeMin 200. A smallest area of 350 would
    // give 50, which is raised to 100.
    found.sizeMax = largest->area + 300;
    found.sizeMin = std::max(100, smallest->area - 300);
  }
  return found;
}

std::string DetectedCountSection(const AutoDetection& f) {
  // Both count fields get the detected count. Example: bright objects, sizes 1500 and 200, and 4
  // objects give "1,1,1,1500,200,4,4".
  return "1,1," + std::to_string(f.brightObjects ? 1 : 0) + "," + std::to_string(f.sizeMax) + "," +
         std::to_string(f.sizeMin) + "," + std::to_string(f.count) + "," + std::to_string(f.count);
}

}  // namespace orvanto::inspect
