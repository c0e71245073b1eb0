#pragma once
// The inspection of one frame (or one repeated copy of it) on a camera
// picture: the image steps, then the count and edge checks its mask enables.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/image.h"
#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_params.h"

namespace orvanto::lang {
class TextTable;
}

namespace orvanto::inspect {

// Result code bits of a frame: the failed parts. 0 is good.
enum TInspectResult : int {
  irCount = 1,
  irTop = 2,
  irBottom = 4,
  irLeft = 8,
  irRight = 16,
  irInterval = 32,
};

struct FrameOutcome {
  int code = 0;
  // False when the frame could not be looked at: unreadable parameters or a
  // picture that could not be grabbed. Such a frame is not good.
  bool evaluated = false;
  StepMessage message = kNoMessage;  // from grabbing the picture
  Rect rect;                         // the frame rectangle in picture pixels
  std::vector<ObjectEntry> objects;  // when the count part ran (or was asked for)
};

// The code of a frame that cannot be evaluated: the bits of the checks its
// mask enables, or all five check bits when it enables none that are known.
int UnevaluatedCode(std::string_view mask);

// Inspects the frame with the given bounds (pane coordinates) on the picture
// placed at (pictureLeft, pictureTop) in the pane. The work area keeps the
// frame's binary picture afterwards. listObjects labels the objects even
// when the count part is off.
FrameOutcome InspectFrame(const ImageView& picture, std::string_view mask, std::string_view params,
                          const Rect& bounds, int pictureLeft, int pictureTop, WorkArea& work,
                          bool listObjects = false);

// Texts 150 to 156: Count, Top, Bottom, Left, Right, Interval, NG.
using VerdictTexts = std::array<std::string, 7>;
VerdictTexts VerdictTextsOf(const lang::TextTable& table);
VerdictTexts EnglishVerdictTexts();

// "OK" for 0; else the texts of the set bits in bit order, each followed by
// ",", then "NG".
std::string VerdictText(int code, const VerdictTexts& texts);

// Positions (as decimals) of the runs along one edge line longer than
// `width`: (start + end) / 2 of each run of object pixels.
std::vector<double> CrossingCentres(const std::vector<bool>& line, int firstPosition, int width);
// True when a gap between neighbours exceeds the mean by more than
// tolerance percent of the mean.
bool SpacingFails(const std::vector<double>& gaps, int tolerance);

}  // namespace orvanto::inspect
