#pragma once
// The display mode of the primary monitor (X11 with XRandR). Where that is
// not available, reads give nothing and changes do nothing.

#include <optional>

#include "core/app/display_switch.h"

namespace orvanto::platform {

// The current mode of the primary monitor (size, refresh rate and the
// screen's real colour depth), if it can be read.
std::optional<DisplayMode> ReadDisplayMode();

// Switches the primary monitor to a mode of the wanted size (and refresh rate,
// where it names one) and sizes the desktop to the monitors, so windows see
// the new screen size. The colour depth is not compared. Returns whether the
// change was made; nothing is reported when the monitor offers no such mode.
bool ChangeDisplayMode(const DisplayMode& wanted);

}  // namespace orvanto::platform
