// Lists the V4L2 capture devices with libudev. Each display name carries the
// USB vendor and product ids the way the camera classification reads them.
#include <fcntl.h>
#include <libudev.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/camera/camera_ids.h"
#include "platform/camera/dev_enum.h"

namespace orvanto::platform {

namespace {

// One deleter with an overload for each libudev type, so every UdevPtr below drops its reference
// through the matching unref call when it leaves scope.
struct UdevDeleter {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
  void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// libudev getters return null for absent values, and this turns null into an empty string so the
// comparisons and concatenations below need no null checks.
std::string Text(const char* s) { return s ? s : ""; }

// "video12" -> 12; names without a number sort last.
int NodeNumber(const std::string& sysname) {
  // Parsing starts at the first digit and atoi stops at the next non-digit, so "video12" gives 12.
  std::size_t i = sysname.find_first_of("0123456789");
  return i == std::string::npos ? 1 << 30 : std::atoi(sysname.c_str() + i);
}

enum class Capture { Yes, No, Unknown };

// Asks the driver whether the node captures video (metadata nodes do not).
Capture QueryCapture(const char* devnode, std::string& card) {
  // The node is opened non-blocking so a busy device cannot stall enumeration; a failed open means
  // the answer is unknown, not no.
  int fd = ::open(devnode, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Capture::Unknown;
  v4l2_capability cap{};
  int r = ::ioctl(fd, VIDIOC_QUERYCAP, &cap);
  ::close(fd);
  if (r < 0) return Capture::Unknown;
  // When V4L2_CAP_DEVICE_CAPS is set, capabilities describes the whole device and device_caps
  // describes this node, so a metadata node that shares a device with a capture node is not
  // counted.
  std::uint32_t caps =
      (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  // The card field need not be NUL-terminated, so its length is bounded by the array size.
  card.assign(reinterpret_cast<const char*>(cap.card),
              strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING) ? Capture::Yes
                                                                        : Capture::No;
}

// Sysfs USB id attributes are hexadecimal text; a missing attribute gives 0, and the value is
// truncated to 16 bits.
std::uint16_t HexAttr(udev_device* d, const char* name) {
  const char* v = udev_device_get_sysattr_value(d, name);
  return v ? static_cast<std::uint16_t>(std::strtoul(v, nullptr, 16)) : 0;
}

std::optional<DeviceInfo> Describe(udev_device* dev) {
  const char* devnode = udev_device_get_devnode(dev);
  std::string sysname = Text(udev_device_get_sysname(dev));
  // rfind at position 0 is a prefix test, so only sysnames that start with "video" continue.
  if (!devnode || sysname.rfind("video", 0) != 0) return std::nullopt;  // radio, vbi, subdevs
  std::string card;
  Capture capture = QueryCapture(devnode, card);
  if (capture == Capture::Unknown) {
    // Not openable by us (permissions): trust udev's record of the node.
    capture = Text(udev_device_get_property_value(dev, "ID_V4L_CAPABILITIES")).find(":capture:") !=
                      std::string::npos
                  ? Capture::Yes
                  : Capture::No;
  }
  if (capture != Capture::Yes) return std::nullopt;

  DeviceInfo info;
  info.path = devnode;
  // The driver's card name is preferred; the sysfs name attribute is used when the ioctl failed or
  // returned an empty name.
  info.friendlyName = !card.empty() ? card : Text(udev_device_get_sysattr_value(dev, "name"));
  // The parent returned here belongs to dev, so it is not wrapped in a UdevPtr.
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device");
  if (usb) {
    camera::UsbIds ids{HexAttr(usb, "idVendor"), HexAttr(usb, "idProduct")};
    info.displayName =
        camera::MakeUsbDisplayName(ids, Text(udev_device_get_sysname(usb)) + "#" + sysname);
  } else {
    udev_device* parent = udev_device_get_parent(dev);
    std::string bus = parent ? Text(udev_device_get_subsystem(parent)) : "video4linux";
    std::string where = parent ? Text(udev_device_get_sysname(parent)) + "#" : "";
    // Non-USB names take the form bus#parent#node, or video4linux#node when there is no parent; an
    // empty parent subsystem also falls back to video4linux.
    info.displayName = (bus.empty() ? "video4linux" : bus) + "#" + where + sysname;
  }
  return info;
}

}  // namespace

std::vector<DeviceInfo> ListV4l2Devices() {
  // Each device is paired with its node number so the list is ordered numerically: video2 comes
  // before video10, which a string sort would reverse.
  std::vector<std::pair<int, DeviceInfo>> found;
  UdevPtr<udev> u(udev_new());
  // When the udev context or the enumerator cannot be created, the result is an empty list rather
  // than an error.
  if (!u) return {};
  UdevPtr<udev_enumerate> e(udev_enumerate_new(u.get()));
  if (!e) return {};
  udev_enumerate_add_match_subsystem(e.get(), "video4linux");
  udev_enumerate_scan_devices(e.get());
  udev_list_entry* entry;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e.get())) {
    UdevPtr<udev_device> dev(
        udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)));
    // A device that vanished between the scan and this lookup is skipped.
    if (!dev) continue;
    if (auto info = Describe(dev.get())) {
      found.emplace_back(NodeNumber(Text(udev_device_get_sysname(dev.get()))), std::move(*info));
    }
  }
  // stable_sort keeps enumeration order among equal numbers, for example several names without
  // digits.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DeviceInfo> devices;
  for (auto& f : found) devices.push_back(std::move(f.second));
  return devices;
}

namespace {

// udev's own announcements, after its rules have run (the node exists and
// has its permissions by then).
class UdevWatch final : public DeviceWatch {
 public:
  UdevWatch() : udev_(udev_new()) {
    if (!udev_) return;
    // Any setup failure leaves monitor_ null, so Fd() returns -1 and TakeArrivals() returns false.
    monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
    if (!monitor_) return;
    udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "video4linux", nullptr);
    if (udev_monitor_enable_receiving(monitor_.get()) < 0) monitor_.reset();
  }
  int Fd() const override { return monitor_ ? udev_monitor_get_fd(monitor_.get()) : -1; }
  bool TakeArrivals() override {
    bool added = false;
    while (monitor_) {
      UdevPtr<udev_device> dev(udev_monitor_receive_device(monitor_.get()));
      if (!dev) break;
      // The loop runs until receive returns null, which drains every queued event in one call;
      // removals and changes are consumed too, but only an "add" makes the result true.
      added = added || Text(udev_device_get_action(dev.get())) == "add";
    }
    return added;
  }

 private:
  UdevPtr<udev> udev_;
  UdevPtr<udev_monitor> monitor_;
};

}  // namespace

// A watch whose setup failed is still returned, and callers can detect this by Fd() returning -1.
std::unique_ptr<DeviceWatch> WatchV4l2Devices() { return std::make_unique<UdevWatch>(); }

}  // namespace orvanto::platform
