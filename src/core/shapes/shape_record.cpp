/*
 * Maps the figure and brush style enums to the names the control's files use, and back. The enum's
 * value is used as the index into a fixed name table, so each table must list its names in the
 * enum's order. Lookup by name ignores letter case and gives nullopt for an unknown name.
 */
#include "core/shapes/shape_record.h"

#include <array>

#include "core/base/text.h"

namespace orvanto::shapes {

namespace {

constexpr std::array<std::string_view, 10> kShapeStyleNames{
    "ssRectangle", "ssEllipse", "ssVLine",    "ssHLine", "ssMLine",
    "ssPLine",     "ssPolygon", "ssPolyline", "ssRing",  "ssPie"};

constexpr std::array<std::string_view, 8> kBrushStyleNames{
    "bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
    "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};

// Scans the table in order and casts the first matching index to the enum. This only works because
// both enums count from 0 without gaps.
template <typename Enum, size_t N>
std::optional<Enum> FindName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (EqualsNoCase(names[i], name)) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ShapeStyleName(TShapeStyle style) {
  // at() throws std::out_of_range for a value past the table, such as a TShapeStyle cast from 10.
  return kShapeStyleNames.at(static_cast<size_t>(style));
}

std::string_view BrushStyleName(TBrushStyle style) {
  return kBrushStyleNames.at(static_cast<size_t>(style));
}

std::optional<TShapeStyle> ParseShapeStyle(std::string_view name) {
  return FindName<TShapeStyle>(kShapeStyleNames, name);
}

std::optional<TBrushStyle> ParseBrushStyle(std::string_view name) {
  return FindName<TBrushStyle>(kBrushStyleNames, name);
}

}  // namespace orvanto::shapes
