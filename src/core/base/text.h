#pragma once
// Small text helpers shared by the file formats and settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanto {

// Replaces every occurrence of pattern by replacement, scanning left to
// right. An empty text, pattern or replacement returns the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement);

// Removes leading and trailing characters up to and including the space
// (control characters and blanks).
std::string_view Trim(std::string_view s);

// ASCII comparison without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with ASCII capitals made small: equal for texts EqualsNoCase
// finds equal.
std::string FoldCase(std::string_view s);

// An optional "-" and decimal digits whose value fits 32 bits.
std::optional<int> ParseInt32(std::string_view s);

// A decimal number with "." as separator, optional sign and exponent.
std::optional<double> ParseDouble(std::string_view s);

// The shortest form with 15 significant digits: "1", "0.0254", "1E-7".
std::string FormatDouble(double value);

// Splits bytes into lines at CR LF, a lone CR or a lone LF. A final line
// break does not start another line.
std::vector<std::string> SplitLines(std::string_view bytes);

}  // namespace orvanto
