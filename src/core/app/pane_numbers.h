#pragma once
// Pane numbers and camera numbers. Pane 1 is the upper pane of the main
// window and pane 2 the lower one; camera 1 and camera 2 are the capture
// slots. Which camera a pane shows depends on the camera switch, so the two
// are different types and one cannot be passed for the other.

#include <array>
#include <cstddef>
#include <string_view>

namespace orvanto {

class PaneNumber {
 public:
  // 2 is the lower pane; any other number the upper one.
  constexpr explicit PaneNumber(int n) : n_(n == 2 ? 2 : 1) {}
  constexpr int value() const { return n_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(n_ - 1); }
  constexpr bool operator==(const PaneNumber&) const = default;

 private:
  int n_;
};

class CameraNumber {
 public:
  // 2 is camera 2; any other number camera 1.
  constexpr explicit CameraNumber(int n) : n_(n == 2 ? 2 : 1) {}
  constexpr int value() const { return n_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(n_ - 1); }
  constexpr bool operator==(const CameraNumber&) const = default;

 private:
  int n_;
};

inline constexpr PaneNumber kUpperPane{1};
inline constexpr PaneNumber kLowerPane{2};
inline constexpr CameraNumber kCamera1{1};
inline constexpr CameraNumber kCamera2{2};
inline constexpr std::array kPanes{kUpperPane, kLowerPane};
inline constexpr std::array kCameras{kCamera1, kCamera2};

// The camera a pane shows: the upper pane shows camera `showCameraNum` (1 or
// 2), the lower pane the other one.
constexpr CameraNumber CameraOfPane(PaneNumber pane, int showCameraNum) {
  const int upper = showCameraNum == 2 ? 2 : 1;
  return CameraNumber(pane == kUpperPane ? upper : 3 - upper);
}

// The pane that shows a camera.
constexpr PaneNumber PaneOfCamera(CameraNumber camera, int showCameraNum) {
  const int upper = showCameraNum == 2 ? 2 : 1;
  return PaneNumber(camera.value() == upper ? 1 : 2);
}

// The pane of the same digit as a camera, whatever the switch: a slot's
// start-up messages and first picture size go to it.
constexpr PaneNumber SameDigitPane(CameraNumber camera) { return PaneNumber(camera.value()); }

// The camera of the same digit as a pane: a pane's menu items that need a
// camera are enabled by it.
constexpr CameraNumber SameDigitCamera(PaneNumber pane) { return CameraNumber(pane.value()); }

}  // namespace orvanto
