#include "core/inspect/wizard_presets.h"

#include <utility>

#include "core/inspect/inspect_params.h"

namespace orvanto::inspect {

namespace {

constexpr std::string_view kCounted = "1,0";  // crossings counted and spaced
constexpr std::string_view kNoTouch = "1,1";  // any touch fails

constexpr WizardPreset kPresets[kWizardKinds] = {
    {icCount | icTop | icBottom, kNoTouch, kNoTouch, kCounted, kCounted},  // Horizontal
    {icCount | icLeft | icRight, kCounted, kCounted, kNoTouch, kNoTouch},  // Vertical
    {icTop | icBottom, kCounted, kNoTouch, kCounted, kCounted},            // Up Datum
    {icTop | icBottom, kNoTouch, kCounted, kCounted, kCounted},            // Down Datum
    {icLeft | icRight, kCounted, kCounted, kCounted, kNoTouch},            // Left Datum
    {icLeft | icRight, kCounted, kCounted, kNoTouch, kCounted},            // Right Datum
};

constexpr int kSize = kWizardPictureSize;

void Fill(WizardPicture& p, int x0, int y0, int x1, int y1, WizardInk ink) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p[static_cast<size_t>(y * kSize + x)] = ink;
}

// The frame outline, one pixel wide.
void Outline(WizardPicture& p) {
  constexpr int a = kWizardFrameFirst, b = kWizardFrameLast;
  Fill(p, a, a, b, a, kInkFrame);
  Fill(p, a, b, b, b, kInkFrame);
  Fill(p, a, a, a, b, kInkFrame);
  Fill(p, b, a, b, b, kInkFrame);
}

// Three bars lying across the frame, through its left and right edges and
// five rows clear of its top and bottom edges.
WizardPicture Bars() {
  WizardPicture p{};
  Outline(p);
  for (int top : {13, 23, 33}) Fill(p, 3, top, 46, top + 3, kInkPart);
  return p;
}

// A body in the lower part of the frame, clear of its bottom edge, with three
// pins leaving it through the top edge.
WizardPicture Pins() {
  WizardPicture p{};
  Outline(p);
  Fill(p, 13, 29, 37, 36, kInkBody);
  for (int centre : {18, 25, 32}) Fill(p, centre - 1, 2, centre + 1, 28, kInkPart);
  return p;
}

// The picture turned: across the diagonal (rows become columns), then
// mirrored left to right and/or top to bottom.
WizardPicture Turned(const WizardPicture& p, bool transpose, bool mirrorX, bool mirrorY) {
  WizardPicture out{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int sx = mirrorX ? kSize - 1 - x : x;
      int sy = mirrorY ? kSize - 1 - y : y;
      if (transpose) std::swap(sx, sy);
      out[static_cast<size_t>(y * kSize + x)] = p[static_cast<size_t>(sy * kSize + sx)];
    }
  return out;
}

}  // namespace

std::optional<WizardPreset> WizardPresetOf(int item) {
  if (item < 0 || item >= kWizardKinds) return std::nullopt;
  return kPresets[item];
}

WizardPicture PaintWizardPicture(int item) {
  switch (static_cast<WizardKind>(item)) {
    case WizardKind::Horizontal:
      return Bars();
    case WizardKind::Vertical:
      return Turned(Bars(), true, false, false);
    case WizardKind::UpDatum:
      return Pins();
    case WizardKind::DownDatum:
      return Turned(Pins(), false, false, true);
    case WizardKind::LeftDatum:
      return Turned(Pins(), true, false, false);
    case WizardKind::RightDatum:
      return Turned(Pins(), true, true, false);
  }
  return WizardPicture{};
}

}  // namespace orvanto::inspect
