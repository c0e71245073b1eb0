/*
 * Computes the main window's rectangles from monitor sizes and set keys. ComputeLayout picks the
 * one-monitor or two-monitor arrangement, sizes each pane picture through PlacePicture, and puts
 * the LED read-outs at the right edge of each pane.
 */
#include "core/app/layout.h"

namespace orvanto {

namespace {

// A hidden pane gets no size and sits just outside the top-left corner.
constexpr Rect kOutOfSight{-1, -1, 0, 0};

}  // namespace

Rect PlacePicture(const PictureKeys& keys, int stretchWidth) {
  Rect r{keys.posX, keys.posY, keys.width, keys.height};
  if (keys.stretched && keys.width > 0) {
    r.width = stretchWidth;
    // The product is taken in 64 bits so height times width cannot overflow; 1024 × 1920 / 1280
    // gives 1536.
    r.height = static_cast<int>(static_cast<long long>(keys.height) * stretchWidth / keys.width);
  }
  return r;
}

LayoutResult ComputeLayout(const LayoutInput& in) {
  LayoutResult out;
  using T = LayoutResult::Toggle;
  // With no listed monitor, the client size stands in for the screen.
  if (in.monitors.size() == 1 || in.monitors.empty()) {
    const Size screen = in.monitors.empty() ? in.clientOnOneMonitor : in.monitors[0];
    const int w = in.clientOnOneMonitor.width;
    const int h = in.clientOnOneMonitor.height;
    out.window = {0, 0, screen.width, screen.height};
    // The two half panes overlap: for h = 1024, pane 1 is 522 rows tall and pane 2 starts at row
    // 503.
    out.panel1 = {0, 0, w, (h + 20) / 2};
    out.panel2 = {0, (h - 18) / 2, w, (h + 20) / 2};
    out.panel2Enabled = T::Enable;
    out.statusBar1Enabled = T::Disable;
    if (!in.camera2Bound || in.singlePanel) {
      out.panel1 = {0, 0, w, h};
      out.panel2 = kOutOfSight;
      out.panel2Enabled = T::Disable;
      out.statusBar1Enabled = T::Enable;
    }
    out.picture1 = PlacePicture(in.upper, w);
    out.picture2 = PlacePicture(in.lower, w);
    out.info1 = out.info2 = {w, h};
  } else if (in.monitors.size() == 2) {
    const Size m0 = in.monitors[0];
    const Size m1 = in.monitors[1];
    if (in.camera2Bound) {
      out.window = {0, 0, m0.width + m1.width, m0.height > m1.height ? m0.height : m1.height};
      out.panel1 = {0, 0, m0.width, m0.height};
      out.panel2 = {m0.width, 0, m1.width, m1.height};
    } else {
      out.window = {0, 0, m0.width, m0.height};
      out.panel1 = {0, 0, m0.width, m0.height};
      out.panel2 = kOutOfSight;
    }
    out.picture1 = PlacePicture(in.upper, m0.width);
    out.picture2 = PlacePicture(in.lower, m1.width);
    out.info1 = m0;
    out.info2 = m1;
  } else {
    return out;  // three or more monitors: left as they are
  }
  out.changed = true;
  // For a pane width of 1280 and the default ledWidth of 116, the LED starts at column 1164.
  out.led1Left = out.panel1.width - in.ledWidth;
  out.led2Left = out.panel2.width - in.ledWidth;
  return out;
}

std::string ResolutionText(const std::string& text37, Size size) {
  return text37 + std::to_string(size.width) + " X " + std::to_string(size.height);
}

}  // namespace orvanto
