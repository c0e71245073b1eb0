#pragma once
// The check mask and parameter string of an inspection frame, and their
// parsed form. The strings are the stored form; they are parsed again on
// every use.

#include <string>
#include <string_view>

#include "core/inspect/default_params.h"

namespace orvanto::inspect {

// Check mask bits; a check is on when its bit is set.
enum TInspectCheck : int {
  icCount = 1,
  icTop = 2,
  icBottom = 4,
  icLeft = 8,
  icRight = 16,
};
inline constexpr int kAllChecks = icCount | icTop | icBottom | icLeft | icRight;

// Separator of the five sections of a parameter string.
inline constexpr std::string_view kSectionSeparator = "/n";

struct TCountSection {
  bool Interval = false;   // spacing check among the objects in the frame
  bool OpenClose = false;  // noise removal before any check
  int ObjectColor = 0;     // 0 dark objects, 1 bright objects
  int SizeMax = 0;
  int SizeMin = 0;
  int CountMax = 0;
  int CountMin = 0;
  int Tolerance = 25;  // percent of the mean spacing
};

struct TLimitSection {
  bool Interval = false;  // spacing check among the crossings of this edge
  int OKNG = 0;           // 0 crossings expected and counted, 1 touching fails
  int Tolerance = 25;
  int Width = 0;  // a crossing counts only when longer than this
};

struct TInspectParams {
  TCountSection Count;
  TLimitSection Top, Bottom, Left, Right;
  int Mask = 0;
};

// The n-th piece (from 1) of text cut at every separator (empty: ","). A
// separator at the very end does not start another piece. n out of range or
// an empty text give the empty text.
std::string SplitField(std::string_view text, std::string_view separator, int n);

// Reads mask and string for inspection. Flags read "0" as off and any other
// integer as on; tolerances and widths fall back to 25 and 0. False when the
// mask is not a number or a required field (count fields 0 to 6, edge fields 0
// and 1) is missing or not an integer: such a frame cannot be evaluated.
// `params` is filled as far as it could be read.
bool ParseInspectParams(std::string_view mask, std::string_view text, TInspectParams& params);

// The mask text and the full parameter string (8 + 4 x 4 fields).
struct InspectTexts {
  std::string Mask;
  std::string Params;
};
InspectTexts FormatInspectParams(const TInspectParams& params);

// What the settings dialog shows for a frame: the flags ("0" off, any other
// text on; a field that is not there at all is off), the size and count
// fields as they are written, the tolerances as integers kept in their
// slider's range (25 when unreadable), the width texts ("0" when missing).
struct TDialogLimit {
  bool Interval = false;
  int OKNG = 0;
  int Tolerance = 25;
  std::string Width = "0";
};
struct TDialogParams {
  bool Interval = false;
  bool OpenClose = false;
  int ObjectColor = 0;
  std::string SizeMax, SizeMin, CountMax, CountMin;
  int Tolerance = 25;
  TDialogLimit Top, Bottom, Left, Right;
};
TDialogParams ReadDialogParams(std::string_view text);

}  // namespace orvanto::inspect
