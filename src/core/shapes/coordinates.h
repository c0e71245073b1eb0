#pragma once
// Coordinate systems of the read-outs under the camera panes: positions are
// measured in picture pixels and shown in pixels, inches or millimetres. The
// inch and millimetre systems multiply every pixel value by a rate the
// operator enters; the system and the rate belong to the current set. Only
// the read-outs use the rate: shapes, inspection and files stay in pixels.

#include <optional>
#include <string>
#include <string_view>

#include "core/base/geometry.h"
#include "core/base/ini_file.h"

namespace orvanto::shapes {

// The values are those of the set key Coordinate and of the system panes' Tag.
enum class CoordinateSystem { Pixel = 1, Imperial = 2, Metric = 3 };

// The active system and its rate (units per pixel; 1 in the pixel system).
// The rate is a 32-bit float: an entered 0.1 is the float nearest to 0.1.
struct Coordinates {
  CoordinateSystem system = CoordinateSystem::Pixel;
  float convRate = 1.0f;
  bool operator==(const Coordinates&) const = default;
};

// How read-outs write numbers: the rate and the decimal separator of the
// system's number format.
struct CoordFormat {
  float convRate = 1.0f;
  char decimalSeparator = '.';
};

// Text numbers of the rate question and the unit names.
inline constexpr int kTextRateCaption = 40;  // "Warning !"
// The prompt of the rate question: 160 (inch/pixel) or 161 (mm/pixel).
int RatePromptText(CoordinateSystem system);
// The caption of both system panes: 162 "pixel", 163 "inch" or 164 "mm".
int UnitText(CoordinateSystem system);

// A pixel value as the read-outs show it: value times the rate, rounded to
// 7 significant digits and to 3 decimals (half away from zero), written in
// fixed-point notation with exactly 3 decimals. 640 at rate 1 gives
// "640.000", 100 at rate 0.0254 gives "2.540"; a result that rounds to zero
// has no sign.
std::string FormatCoord(int value, const CoordFormat& format);

// The rate the operator typed: a decimal number in the system's format
// (blanks around it allowed, any sign, zero included) that a 32-bit float
// holds. Anything else, an empty text included, gives nothing.
std::optional<float> ParseConvRate(std::string_view text, char decimalSeparator = '.');

// The system of a set (keys Coordinate and ConvRate of section Set). The
// pixel system ignores a stored rate; the inch and millimetre systems read
// it, a missing rate or one that is not a number giving 1. Any other
// Coordinate value gives nothing: what is active stays.
std::optional<Coordinates> ReadCoordinates(const TMemIniFile& set);
// Writes ConvRate (the float widened to double: 0.1 is stored as
// 0.100000001490116) and then Coordinate.
void WriteCoordinates(TMemIniFile& set, const Coordinates& coordinates);

// The pixel item of the coordinate menus: nothing when the pixel system is
// active already (no question, the set stays unmodified), else the pixel
// system with rate 1.
std::optional<Coordinates> ChoosePixelSystem(const Coordinates& active);
// The inch or millimetre item, asked again even when that system is active:
// `answer` is the text entered in the rate question, nothing when the
// operator cancelled. Gives nothing when the answer is not a rate; the
// window then changes nothing.
std::optional<Coordinates> ChooseUnitSystem(CoordinateSystem system,
                                            std::optional<std::string_view> answer,
                                            char decimalSeparator = '.');

// Read-out texts. "( x, y )" with one blank inside each parenthesis.
//
// The mouse over a picture, at `onPicture` in picture coordinates; the row
// shown is at most the picture's last row.
std::string MouseReadout(Point onPicture, int pictureHeight, const CoordFormat& format);
// The column of a vertical line: "( x,  0 )".
std::string VerticalLineReadout(int column, const CoordFormat& format);
// The row of a horizontal line: "(  0, y )".
std::string HorizontalLineReadout(int row, const CoordFormat& format);
// The top left corner of a frame, circle or free line: "( x, y )".
std::string CornerReadout(Point corner, const CoordFormat& format);

// The status bar (1 or 2) that shows the read-outs of pane 1 or 2. Pane 2's
// always go to bar 2. Pane 1's go to bar 1 with two monitors, without a
// bound second camera or in expand mode; otherwise the one-monitor layout
// shows bar 2 alone under both panes, and pane 1's read-outs go there too.
int ReadoutBar(int pane, int monitorCount, bool camera2Bound, bool singlePanel);

}  // namespace orvanto::shapes
