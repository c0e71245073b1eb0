#pragma once
// What the windows say about a camera that cannot be used: its name as the
// operator knows it, and the sentence for a failed step in the active
// language.

#include <QString>

#include "core/base/status.h"
#include "core/lang/language.h"
#include "platform/camera/camera_device.h"

namespace orvanto::ui {

// "HD Camera (/dev/video0)", or the path alone for a nameless device.
QString CameraDisplayName(const platform::DeviceInfo& device);

// The sentence for the camera `device` that failed with `why`.
QString CameraFaultSentence(const lang::TextTable& texts, const platform::DeviceInfo& device,
                            const Status& why);

}  // namespace orvanto::ui
