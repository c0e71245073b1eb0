#pragma once
// The overlay model: one record per shape drawn on a pane, in creation order.
// The windows show each record's shape as a control; the line files and the
// inspection read and write these records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanto::shapes {

// A colour as the program stores it: 0x00BBGGRR for an RGB colour, or a
// named special value (see colour texts).
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;  // the pen of the selected shape
inline constexpr TColor clWhite = 0xFFFFFF;

// The kind of a shape, kept in the shape's Tag.
enum TShapeKind : int {
  skVerticalLine = 0,
  skHorizontalLine = 1,
  skFrame = 2,  // rectangle; may be an inspection frame
  skCircle = 4,
  skFreeLine = 8,  // diagonal line
};

// The figure a shape control draws across its bounds.
enum class TShapeStyle : uint8_t {
  ssRectangle,
  ssEllipse,
  ssVLine,
  ssHLine,
  ssMLine,
  ssPLine,
  ssPolygon,
  ssPolyline,
  ssRing,
  ssPie,
};

enum class TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};

// A property of the shape control that the program itself never sets (say
// Visible or Pen.Width), kept as a line file had it so that saving the list
// again writes it back. Value is the typed value as stored: its type byte
// followed by its data.
struct ExtraProperty {
  std::string Name;  // the property's path as the control names it, e.g. "Pen.Width"
  std::string Value;
  bool operator==(const ExtraProperty&) const = default;
};

// The stored properties of a shape control; the defaults are those of a new
// control (65 x 65, black pen, white solid brush, rectangle).
struct ShapeProperties {
  int Tag = 0;
  int Left = 0;
  int Top = 0;
  int Width = 65;
  int Height = 65;
  std::string Hint;  // the check mask of an inspection frame
  TShapeStyle Shape = TShapeStyle::ssRectangle;
  TColor PenColor = clBlack;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  TColor DragBrushColor = clRed;
  TColor DragPenColor = clRed;
  std::vector<ExtraProperty> Extra;  // in the order the control lists them

  bool operator==(const ShapeProperties&) const = default;
};

struct TShapeRecord {
  int Kind = skVerticalLine;
  std::string Params;      // parameter string of an inspection frame
  std::string RepeatText;  // "X count,Y count,X step,Y step" or empty
  TColor Color = clRed;    // the shape's own colour
  ShapeProperties Shape;

  bool operator==(const TShapeRecord&) const = default;
};

using ShapeList = std::vector<TShapeRecord>;

// Names of the figure and brush styles as the control's files write them
// ("ssVLine", "bsClear"); parsing ignores letter case.
std::string_view ShapeStyleName(TShapeStyle style);
std::string_view BrushStyleName(TBrushStyle style);
std::optional<TShapeStyle> ParseShapeStyle(std::string_view name);
std::optional<TBrushStyle> ParseBrushStyle(std::string_view name);

}  // namespace orvanto::shapes
