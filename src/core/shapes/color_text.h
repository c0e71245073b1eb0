#pragma once
// Colour texts: how a colour is written wherever the program keeps it as
// text (the line files, the PenColor key of a set). A colour with a name in
// the colour table is written by that name, any other as "$" and eight
// upper-case hexadecimal digits.

#include <optional>
#include <string>
#include <string_view>

#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

// The name of a colour in the colour table ("clRed", "clBtnFace"), if any.
std::optional<std::string_view> ColorName(TColor color);

// The colour of a name in the colour table, letter case ignored.
std::optional<TColor> ColorFromName(std::string_view name);

// "clRed" for a named colour, else "$0080FF00".
std::string ColorToText(TColor color);

// A name of the colour table (any letter case), a signed decimal number or
// "$" followed by hexadecimal digits whose value fits 32 bits.
std::optional<TColor> ParseColorText(std::string_view text);

}  // namespace orvanto::shapes
