#pragma once
// The inspection wizard's six kinds of inspection: what Done presets in the
// settings dialog for each (the check mask and the four edge sections), and
// the small picture that shows each kind to the operator.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvanto::inspect {

// The wizard's items, in their order on screen.
enum class WizardKind : int {
  Horizontal = 0,  // objects lying across the frame, kept off top and bottom
  Vertical,        // the same upright, kept off left and right
  UpDatum,         // parts leaving a body through the top edge
  DownDatum,       // ... through the bottom edge
  LeftDatum,       // ... through the left edge
  RightDatum,      // ... through the right edge
};
inline constexpr int kWizardKinds = 6;

// The preset of one kind. The edge texts have two fields only (spacing check,
// OK/NG): "1,0" counts the crossings of that edge and checks their spacing,
// "1,1" fails on any touch. The dialog reads the missing tolerance and width
// as 25 and 0.
struct WizardPreset {
  int mask = 0;  // the checks switched on
  std::string_view top, bottom, left, right;
};

// The preset of item `item` (0 to 5); nothing when no item is chosen (-1) or
// for any other number.
std::optional<WizardPreset> WizardPresetOf(int item);

// The kind's picture: 50 x 50 pixels, row by row, each pixel one ink. A frame
// outline stands for the inspection frame; parts are drawn over it, so a
// part crossing an edge shows part ink on that edge's line.
enum WizardInk : std::uint8_t {
  kInkPaper = 0,
  kInkFrame = 1,
  kInkPart = 2,
  kInkBody = 3,  // the body the pins of a datum kind leave
};
inline constexpr int kWizardPictureSize = 50;
// The frame outline's first and last row and column.
inline constexpr int kWizardFrameFirst = 8;
inline constexpr int kWizardFrameLast = 41;
using WizardPicture = std::array<std::uint8_t, kWizardPictureSize * kWizardPictureSize>;

// All paper for an item out of range.
WizardPicture PaintWizardPicture(int item);

}  // namespace orvanto::inspect
