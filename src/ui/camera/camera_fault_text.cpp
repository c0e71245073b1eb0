/*
 * Turns a camera device into the text the operator sees: its friendly name with the path in
 * brackets, or the bare path when there is no name, and that label placed in the active language's
 * fault message for a failed status.
 */
#include "ui/camera/camera_fault_text.h"

#include "core/lang/program_texts.h"

namespace orvanto::ui {

QString CameraDisplayName(const platform::DeviceInfo& device) {
  const QString path = QString::fromStdString(device.path);
  if (device.friendlyName.empty()) return path;
  return QString::fromStdString(device.friendlyName) + QStringLiteral(" (") + path +
         QStringLiteral(")");
}

QString CameraFaultSentence(const lang::TextTable& texts, const platform::DeviceInfo& device,
                            const Status& why) {
  return QString::fromStdString(
      lang::CameraFaultMessage(why, CameraDisplayName(device).toStdString(), texts.language()));
}

}  // namespace orvanto::ui
