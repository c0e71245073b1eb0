#pragma once
// The virtual camera's picture: dark parts with pins riding along a light
// belt between two dark guide rails, moving a fixed step per frame so that
// frame n always looks the same. Picture properties act on the few colours
// of the scene, which keeps a frame as cheap as filling its rows.

#include <cstdint>

#include "platform/camera/camera_device.h"

namespace orvanto::platform {

// The controls of the virtual camera that change the picture.
struct SceneLook {
  int brightness = 0;     // -128..127, added
  int contrast = 128;     // 0..255, 128 leaves the picture as it is
  int saturation = 128;   // 0..255, 0 is gray
  int gain = 0;           // 0..255, multiplies by 1 + gain / 64
  double exposure = 1.0;  // relative exposure time (1 with the automatic mode)
  double warmth = 0.0;    // -1..1 colour cast from the white balance
  bool monochrome = false;
};

// Renders frame number `sequence` of the scene at the frame's size (width,
// height and stride must be set; bytes is resized).
void RenderScene(CameraFrame& frame, std::uint64_t sequence, const SceneLook& look);

}  // namespace orvanto::platform
