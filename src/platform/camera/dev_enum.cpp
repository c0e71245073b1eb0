/*
 * Chooses the camera backend from the environment, lists that backend's devices and creates each
 * device wrapped in a bounded-wait guard. TSysDevEnum fixes its backend at construction and takes
 * a snapshot of the device list on SelectVideoInputCategory, so GetMoniker indexes the list as
 * last refreshed, not the live set.
 */
#include "platform/camera/dev_enum.h"

#include <cstdio>
#include <cstdlib>

#include "core/camera/camera_ids.h"
#include "platform/camera/guarded_device.h"
#include "platform/camera/virtual_camera.h"

namespace orvanto::platform {

namespace {
constexpr const char* kVirtualPrefix = "virtual:";
}

CameraBackend BackendFromEnvironment() {
  CameraBackend backend;
  const char* value = std::getenv("ORVANTO_VIRTUAL_CAMERAS");
  if (!value) return backend;
  std::vector<std::uint16_t> vendors;
  if (Status s = camera::ParseVirtualCameraList(value, vendors); !s) {
    std::fprintf(stderr, "orvanto: ORVANTO_VIRTUAL_CAMERAS ignored: %s\n", s.detail().c_str());
    return backend;
  }
  backend.isVirtual = true;
  backend.virtualVendors = std::move(vendors);
  return backend;
}

std::vector<DeviceInfo> ListVirtualDevices(const std::vector<std::uint16_t>& vendors) {
  std::vector<DeviceInfo> devices;
  for (std::size_t i = 0; i < vendors.size(); ++i) {
    DeviceInfo info;
    info.path = kVirtualPrefix + std::to_string(i);
    // Unplugged cameras keep their index, so paths can have gaps: with camera 1 of three
    // unplugged, virtual:0 and virtual:2 remain.
    if (VirtualCameraUnplugged(info.path)) continue;
    // The product id follows the position in the vendor list, e.g. index 2 gives 0xa002, so each
    // virtual camera gets distinct USB ids.
    auto product = static_cast<std::uint16_t>(0xa000 + i);
    info.displayName = camera::MakeUsbDisplayName({vendors[i], product},
                                                  "virtual-" + std::to_string(i) + "#video");
    info.friendlyName = "Orvanto Virtual Camera " + std::to_string(i);
    devices.push_back(std::move(info));
  }
  return devices;
}

std::unique_ptr<CameraDevice> CreateV4l2Device(const DeviceInfo& info);

// Every device the program opens answers within a bounded wait.
std::unique_ptr<CameraDevice> CreateCameraDevice(const DeviceInfo& info) {
  // The prefix is matched at position 0 only; a path holding it elsewhere goes to V4L2.
  if (info.path.rfind(kVirtualPrefix, 0) == 0)
    return GuardDevice(std::make_unique<VirtualCamera>(info));
  return GuardDevice(CreateV4l2Device(info));
}

TSysDevEnum::TSysDevEnum() : TSysDevEnum(BackendFromEnvironment()) {}

TSysDevEnum::TSysDevEnum(CameraBackend backend) : backend_(std::move(backend)) {
  SelectVideoInputCategory();
}

void TSysDevEnum::SelectVideoInputCategory() {
  devices_ = backend_.isVirtual ? ListVirtualDevices(backend_.virtualVendors) : ListV4l2Devices();
}

std::unique_ptr<DeviceWatch> TSysDevEnum::Watch() const {
  return backend_.isVirtual ? WatchVirtualDevices() : WatchV4l2Devices();
}

std::optional<DeviceInfo> TSysDevEnum::GetMoniker(int index) const {
  if (index < 0 || index >= CountFilters()) return std::nullopt;
  return devices_[static_cast<std::size_t>(index)];
}

}  // namespace orvanto::platform
