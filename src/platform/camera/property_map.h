#pragma once
// The program's property tables (kind, index) as V4L2 controls, with the
// automatic mode that blocks a manual value where the device has one.

#include <cstdint>
#include <vector>

#include "core/camera/camera_props.h"

namespace orvanto::platform {

struct PropertyControl {
  std::uint32_t cid = 0;         // the V4L2 control
  std::uint32_t autoCid = 0;     // its automatic mode, 0 when none
  std::int32_t manualValue = 0;  // value of autoCid that lets cid act
  bool inverted = false;         // a 0/1 property stored as the opposite control
};

// Nothing for a property V4L2 has no control for (roll) or an index outside
// the tables.
const PropertyControl* ControlForProperty(camera::PropertyKind kind, int index);

// The controls an automatic mode holds while it is on (exposure time under
// automatic exposure, the white balance temperature under automatic white
// balance, ...); none for a control that is no automatic mode.
std::vector<std::uint32_t> ControlsHeldBy(std::uint32_t mode);

}  // namespace orvanto::platform
