#pragma once
// Positions and sizes of windows and pictures, in pixels.

namespace orvanto {

// Left, top, width and height.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

}  // namespace orvanto
