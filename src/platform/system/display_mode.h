#pragma once
// The display mode of the primary monitor (X11 with XRandR). Where that is
// not available, reads give nothing and changes do nothing.

#include <optional>

namespace orvanto::platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool operator==(const DisplayMode&) const = default;
};

// The current mode of the primary monitor, if it can be read.
std::optional<DisplayMode> ReadDisplayMode();

// Switches the primary monitor to the mode when the system offers it with
// that size and depth; returns whether the change was made. Nothing is
// reported when the mode is refused.
bool ChangeDisplayMode(const DisplayMode& mode);

}  // namespace orvanto::platform
