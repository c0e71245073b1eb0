#pragma once
// The camera's adjustable properties as the program numbers them: picture
// properties (kind 0, index 0..9) and camera controls (kind 1, index 0..6),
// each stored under a key of the camera's set section.

#include <span>
#include <string_view>

namespace orvanto::camera {

enum class PropertyKind { Picture = 0, CameraControl = 1 };

// Indexes of the picture properties.
enum PictureIndex {
  kBrightness = 0,
  kContrast = 1,
  kHue = 2,
  kSaturation = 3,
  kSharpness = 4,
  kGamma = 5,
  kColorEnable = 6,
  kWhiteBalance = 7,
  kBacklight = 8,
  kGain = 9,
};

// Indexes of the camera controls.
enum CameraControlIndex {
  kPan = 0,
  kTilt = 1,
  kRoll = 2,
  kZoom = 3,
  kExposure = 4,
  kIris = 5,
  kFocus = 6,
};

struct PropertyInfo {
  PropertyKind kind;
  int index;
  std::string_view key;  // set key in the camera's section
  int pushDefault;       // default used when the stored value is pushed
};

// Index order: picture properties 0..9, camera controls 0..6.
std::span<const PropertyInfo> PictureProperties();
std::span<const PropertyInfo> CameraControlProperties();
std::span<const PropertyInfo> Properties(PropertyKind kind);

// Nothing when the index is outside the kind's table.
const PropertyInfo* FindProperty(PropertyKind kind, int index);

// What is pushed into a high-definition camera, in this order: Brightness,
// Contrast, Hue, Saturation, Sharpness, Gamma, Gain, WhiteBalance, then the
// camera control Exposure.
std::span<const PropertyInfo* const> HdPushOrder();

}  // namespace orvanto::camera
