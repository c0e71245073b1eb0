#pragma once
// A camera whose calls run on a thread of their own, each waited for at most
// a bounded time: a camera that hangs inside a call (a stuck USB device)
// cannot freeze the window that made it. A call that overruns its wait goes
// on in the background and answers DeviceNotAnswering; until it has ended,
// further calls answer the same at once. Frames are read directly, on the
// capture thread, which waits with poll anyway.

#include <memory>

#include "platform/camera/camera_device.h"

namespace orvanto::platform {

// The longest wait for one call: uvcvideo's own USB control timeout is 5 s,
// but a camera that answers takes milliseconds.
inline constexpr int kDeviceWaitMs = 2000;

std::unique_ptr<CameraDevice> GuardDevice(std::unique_ptr<CameraDevice> device,
                                          int waitMs = kDeviceWaitMs);

}  // namespace orvanto::platform
