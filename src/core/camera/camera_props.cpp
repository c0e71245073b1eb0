/*
 * Fixed tables of the adjustable properties, one per kind, each ordered so that an entry's
 * position equals its index. Lookups and the push order both rely on that.
 */
#include "core/camera/camera_props.h"

#include <array>

namespace orvanto::camera {

namespace {

constexpr PropertyKind kPic = PropertyKind::Picture;
constexpr PropertyKind kCam = PropertyKind::CameraControl;

// Contrast, Saturation and Sharpness push 128 when nothing is stored; the other picture properties
// push 0.
constexpr std::array<PropertyInfo, 10> kPicture = {{
    {kPic, kBrightness, "Brightness", 0},
    {kPic, kContrast, "Contrast", 128},
    {kPic, kHue, "Hue", 0},
    {kPic, kSaturation, "Saturation", 128},
    {kPic, kSharpness, "Sharpness", 128},
    {kPic, kGamma, "Gamma", 0},
    {kPic, kColorEnable, "ColorEnable", 0},
    {kPic, kWhiteBalance, "WhiteBalance", 0},
    {kPic, kBacklight, "Backlight", 0},
    {kPic, kGain, "Gain", 0},
}};

constexpr std::array<PropertyInfo, 7> kCamera = {{
    {kCam, kPan, "Pan", 0},
    {kCam, kTilt, "Tilt", 0},
    {kCam, kRoll, "Roll", 0},
    {kCam, kZoom, "Zoom", 0},
    {kCam, kExposure, "Exposure", 128},
    {kCam, kIris, "Iris", 0},
    {kCam, kFocus, "Focus", 0},
}};

// These are pointers into the tables, taken by enum index, so a reordered table would point at the
// wrong entries. ColorEnable, Backlight and every camera control but Exposure are left out.
constexpr std::array<const PropertyInfo*, 9> kPushOrder = {{
    &kPicture[kBrightness],
    &kPicture[kContrast],
    &kPicture[kHue],
    &kPicture[kSaturation],
    &kPicture[kSharpness],
    &kPicture[kGamma],
    &kPicture[kGain],
    &kPicture[kWhiteBalance],
    &kCamera[kExposure],
}};

}  // namespace

std::span<const PropertyInfo> PictureProperties() { return kPicture; }
std::span<const PropertyInfo> CameraControlProperties() { return kCamera; }

std::span<const PropertyInfo> Properties(PropertyKind kind) {
  // Any kind other than Picture gives the camera controls.
  return kind == PropertyKind::Picture ? PictureProperties() : CameraControlProperties();
}

const PropertyInfo* FindProperty(PropertyKind kind, int index) {
  auto table = Properties(kind);
  // Index -1, or 10 for the picture table, gives nullptr.
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(index)];
}

std::span<const PropertyInfo* const> HdPushOrder() { return kPushOrder; }

}  // namespace orvanto::camera
