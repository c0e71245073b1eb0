/*
 * Maps the program's (kind, index) properties to V4L2 controls through two fixed tables whose
 * position is the property index, and lists the manual controls each automatic mode holds.
 * ControlForProperty picks the Picture table for Picture and the Camera table for any other kind.
 */
#include "platform/camera/property_map.h"

#include <linux/videodev2.h>

#include <array>

namespace orvanto::platform {

namespace {

// Picture properties in index order. Colour enable is the opposite of the
// colour killer.
constexpr std::array<PropertyControl, 10> kPicture = {{
    {V4L2_CID_BRIGHTNESS, 0, 0, false},
    {V4L2_CID_CONTRAST, 0, 0, false},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO, 0, false},
    {V4L2_CID_SATURATION, 0, 0, false},
    {V4L2_CID_SHARPNESS, 0, 0, false},
    {V4L2_CID_GAMMA, 0, 0, false},
    {V4L2_CID_COLOR_KILLER, 0, 0, true},
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, 0, false},
    {V4L2_CID_BACKLIGHT_COMPENSATION, 0, 0, false},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN, 0, false},
}};

// Camera controls in index order; roll has no V4L2 control.
constexpr std::array<PropertyControl, 7> kCamera = {{
    {V4L2_CID_PAN_ABSOLUTE, 0, 0, false},
    {V4L2_CID_TILT_ABSOLUTE, 0, 0, false},
    {0, 0, 0, false},
    {V4L2_CID_ZOOM_ABSOLUTE, 0, 0, false},
    {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL, false},
    {V4L2_CID_IRIS_ABSOLUTE, 0, 0, false},
    {V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, 0, false},
}};

}  // namespace

// Keyed by the automatic-mode control itself; any other id, including a manual control, gives an
// empty list.
std::vector<std::uint32_t> ControlsHeldBy(std::uint32_t mode) {
  switch (mode) {
    case V4L2_CID_EXPOSURE_AUTO:
      // The iris is listed too, as automatic exposure may drive it alongside the exposure time.
      return {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE, V4L2_CID_IRIS_ABSOLUTE};
    case V4L2_CID_AUTO_WHITE_BALANCE:
      return {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_RED_BALANCE, V4L2_CID_BLUE_BALANCE};
    case V4L2_CID_AUTOGAIN:
      return {V4L2_CID_GAIN};
    case V4L2_CID_FOCUS_AUTO:
      return {V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_RELATIVE};
    case V4L2_CID_HUE_AUTO:
      return {V4L2_CID_HUE};
    default:
      return {};
  }
}

const PropertyControl* ControlForProperty(camera::PropertyKind kind, int index) {
  const PropertyControl* table =
      kind == camera::PropertyKind::Picture ? kPicture.data() : kCamera.data();
  std::size_t size = kind == camera::PropertyKind::Picture ? kPicture.size() : kCamera.size();
  // For example Camera index 7 is past the seven entries and gives null, as does any negative
  // index.
  if (index < 0 || static_cast<std::size_t>(index) >= size) return nullptr;
  const PropertyControl* control = &table[index];
  // An entry with cid 0, such as Camera index 2 (roll), also gives null.
  return control->cid == 0 ? nullptr : control;
}

}  // namespace orvanto::platform
