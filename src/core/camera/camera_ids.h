#pragma once
// Which cameras the program accepts: the USB vendor id carried in a device's
// display name decides whether a camera is of a high-definition kind (its
// stored picture settings are pushed into it), a standard kind (used with
// what its driver holds) or not accepted at all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/status.h"

namespace orvanto::camera {

enum class CameraKind { HighDefinition, Standard, NotAccepted };

// The 8 characters that name the vendor: those after the first "usb#"
// (case-sensitive), or from the 4th character on when there is none. Shorter
// when the name ends earlier.
std::string VendorField(std::string_view displayName);

// "vid_0e96" and "vid_05a9" are high-definition cameras, "vid_2770" and
// "vid_eb1a" standard cameras; anything else is not accepted.
CameraKind ClassifyDisplayName(std::string_view displayName);

// "high-definition", "standard", "not accepted".
std::string_view CameraKindName(CameraKind kind);

struct UsbIds {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
};

// Reads "usb#vid_xxxx&pid_yyyy" anywhere in a display name (hex digits of
// either case); nothing when the name does not carry both ids.
std::optional<UsbIds> ParseUsbIds(std::string_view displayName);

// "usb#vid_0e96&pid_a001#" followed by rest, in lower-case hex.
std::string MakeUsbDisplayName(UsbIds ids, std::string_view rest);

// The USB port path of a display name made by MakeUsbDisplayName: the field
// after the ids ("1-1.2" of "usb#vid_0e96&pid_a001#1-1.2#video0"); empty
// when the name carries none.
std::string UsbPortOf(std::string_view displayName);

// Which of the listed devices is a lost camera plugged in again: one of the
// same kind on the same USB port, else the first with the same vendor and
// product. Nothing when none fits.
std::optional<std::size_t> FindReturningCamera(std::string_view lostName,
                                               const std::vector<std::string>& listedNames);

// Vendors of the virtual cameras, from the value of ORVANTO_VIRTUAL_CAMERAS:
// a count N (1..8) gives N cameras alternating high-definition and standard
// vendors; a comma-separated list of 4-digit hex vendor ids ("046d,0e96")
// gives one camera per id in that order. An empty text gives none.
Status ParseVirtualCameraList(std::string_view text, std::vector<std::uint16_t>& vendors);

// The vendor ids the virtual cameras use for the two accepted kinds.
inline constexpr std::uint16_t kVirtualHdVendor = 0x0e96;
inline constexpr std::uint16_t kVirtualStandardVendor = 0xeb1a;

}  // namespace orvanto::camera
