#pragma once
// Geometry of the main window: where the two panes, their pictures and LED
// read-outs go for one or two monitors, expanded mode and the camera switch.
// Pure arithmetic; the window applies the result.

#include <string>
#include <vector>

#include "core/base/geometry.h"

namespace orvanto {

// One pane picture's keys from its camera section.
struct PictureKeys {
  int posX = 0;
  int posY = 0;
  int width = 1280;
  int height = 1024;
  bool stretched = false;
};

struct LayoutInput {
  std::vector<Size> monitors;  // in the order the system lists them
  // The window's client size on one monitor, once it covers the screen
  // (normally the monitor's size).
  Size clientOnOneMonitor;
  bool camera2Bound = false;
  bool singlePanel = false;
  PictureKeys upper;  // keys of the section shown in the upper pane
  PictureKeys lower;
  int ledWidth = 116;
};

struct LayoutResult {
  bool changed = false;  // false for three or more monitors: nothing moves
  Rect window;
  Rect panel1;
  Rect panel2;
  Rect picture1;
  Rect picture2;
  int led1Left = 0;
  int led2Left = 0;
  // Enabled states; unset means "leave as it is".
  enum class Toggle { Keep, Enable, Disable };
  Toggle panel2Enabled = Toggle::Keep;
  Toggle statusBar1Enabled = Toggle::Keep;
  // The sizes shown after text 37 "Resolution :" in the two information panes.
  Size info1;
  Size info2;
};

LayoutResult ComputeLayout(const LayoutInput& in);

// A pane picture at its section's position: a stretched picture takes the
// given width and keeps the camera's aspect; a width of 0 or less cannot be
// scaled and keeps the camera size.
Rect PlacePicture(const PictureKeys& keys, int stretchWidth);

// "Resolution :" text followed by "W X H".
std::string ResolutionText(const std::string& text37, Size size);

}  // namespace orvanto
