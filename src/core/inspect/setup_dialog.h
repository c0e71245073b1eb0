#pragma once
// The arithmetic of the inspection settings dialog: writing its fields back
// into a frame's mask and parameter string, normalising and ordering the
// size and count fields when they are left, and automatic detection of the
// object size and count on a picture.

#include <optional>
#include <string>

#include "core/base/geometry.h"
#include "core/base/image.h"
#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_params.h"

namespace orvanto::inspect {

// SaveSetBack: the mask text (the five check boxes) and the parameter string
// of the dialog's fields; empty size and count fields store 3000, 1000, 100
// and 0, an empty width 0.
InspectTexts SetupTexts(int mask, const TDialogParams& fields);

// A size, count or width field when it is left: empty stays empty; a text
// that is not an integer, or a negative one, becomes "0"; any other integer
// is written back in plain decimal.
std::string NormalizeRangeField(const std::string& text);

// The pair after leaving one of its fields: a maximum below its minimum
// takes the minimum's value, a minimum above its maximum the maximum's.
// Where the other field is empty there is nothing to compare with.
void OrderRangePair(std::string& maximum, std::string& minimum, bool leftMaximum);

// What automatic detection found in a frame.
struct AutoDetection {
  int sizeMax = 0, sizeMin = 0;
  int count = 0;               // both ends of the count range
  bool brightObjects = false;  // the class with fewer pixels was the bright one
};

// Automatic detection on `rect` (picture pixels, as FrameRect gives it) of
// the picture: binarised with dark objects, turned over when the objects
// outnumber the background, cleaned of noise, then the objects of 100 pixels
// up to the rectangle's area give the size range (smallest - 300, at least
// 100, to largest + 300) and the count. Nothing when nothing can be grabbed.
std::optional<AutoDetection> DetectObjects(const ImageView& picture, const Rect& rect,
                                           WorkArea& work);

// The count section with the detected values (seven fields: interval and
// noise removal on, the colour, the ranges; no tolerance).
std::string DetectedCountSection(const AutoDetection& found);

}  // namespace orvanto::inspect
