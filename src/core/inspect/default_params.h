#pragma once

#include <string_view>

namespace orvanto::inspect {

// The check mask and parameter string of a newly drawn (or cut) frame:
// every check off, count tolerance 25, edge tolerance 0 and width 25.
inline constexpr std::string_view kDefaultCheckMask = "0";
inline constexpr std::string_view kDefaultInspectParams =
    "0,0,0,,,,,25/n0,0,0,25/n0,0,0,25/n0,0,0,25/n0,0,0,25";

}  // namespace orvanto::inspect
