#pragma once
// The video input device enumerator: the cameras of the computer in a stable
// order, or virtual cameras when ORVANTO_VIRTUAL_CAMERAS is set.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera/camera_device.h"

namespace orvanto::platform {

struct CameraBackend {
  bool isVirtual = false;
  std::vector<std::uint16_t> virtualVendors;  // one virtual camera per id
};

// Virtual cameras when ORVANTO_VIRTUAL_CAMERAS holds a count or a vendor
// list (see camera::ParseVirtualCameraList); V4L2 otherwise, and also when
// the value cannot be read.
CameraBackend BackendFromEnvironment();

// Lists V4L2 capture devices (metadata-only nodes left out), ordered by
// device node number.
std::vector<DeviceInfo> ListV4l2Devices();
// The virtual cameras for a vendor list; unplugged ones are left out.
std::vector<DeviceInfo> ListVirtualDevices(const std::vector<std::uint16_t>& vendors);

// Pretends the virtual camera at this path was pulled out (or put back): an
// open one stops delivering and reports the loss, and it is no longer
// listed; putting it back is announced to every DeviceWatch. For tests and
// demonstrations.
void SetVirtualCameraPlugged(const std::string& path, bool plugged);

// Tells when cameras are plugged in: a descriptor that becomes readable when
// something happened, for the window's event loop, and the events drained.
class DeviceWatch {
 public:
  virtual ~DeviceWatch() = default;
  // -1 when there is nothing to watch.
  virtual int Fd() const = 0;
  // Reads what happened; true when a camera was added.
  virtual bool TakeArrivals() = 0;
};

// udev's announcements of video4linux devices.
std::unique_ptr<DeviceWatch> WatchV4l2Devices();
// Virtual cameras put back with SetVirtualCameraPlugged.
std::unique_ptr<DeviceWatch> WatchVirtualDevices();

class TSysDevEnum {
 public:
  TSysDevEnum();  // backend from the environment
  explicit TSysDevEnum(CameraBackend backend);

  // Refreshes the list of video input devices.
  void SelectVideoInputCategory();
  int CountFilters() const { return static_cast<int>(devices_.size()); }
  // The device at a 0-based index; nothing outside the list.
  std::optional<DeviceInfo> GetMoniker(int index) const;
  const std::vector<DeviceInfo>& Devices() const { return devices_; }
  const CameraBackend& Backend() const { return backend_; }
  // A watch for cameras plugged in, of this enumerator's backend.
  std::unique_ptr<DeviceWatch> Watch() const;

 private:
  CameraBackend backend_;
  std::vector<DeviceInfo> devices_;
};

}  // namespace orvanto::platform
