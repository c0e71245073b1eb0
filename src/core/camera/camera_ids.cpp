/*
 * Reads and builds USB device display names. The 8-character vendor field decides a camera's kind,
 * and the "usb#vid_xxxx&pid_yyyy#" part gives its ids and the port path after them.
 * FindReturningCamera combines kind, port and ids to recognize a lost camera among newly listed
 * ones. ParseVirtualCameraList turns the virtual-camera text into vendor ids.
 */
#include "core/camera/camera_ids.h"

#include <cstdio>

#include "core/base/text.h"

namespace orvanto::camera {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at pos; nothing when there are fewer.
std::optional<std::uint16_t> ReadHex4(std::string_view s, std::size_t pos) {
  if (pos + 4 > s.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    int digit = HexValue(s[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint16_t>(value);
}

bool StartsWithNoCase(std::string_view s, std::size_t pos, std::string_view prefix) {
  return pos + prefix.size() <= s.size() && EqualsNoCase(s.substr(pos, prefix.size()), prefix);
}

}  // namespace

std::string VendorField(std::string_view displayName) {
  std::size_t pos = displayName.find("usb#");
  // Without "usb#" the field starts at index 3. substr stops at the end of the name, so a name of
  // 6 characters gives 3.
  std::size_t start = pos == std::string_view::npos ? 3 : pos + 4;
  if (start >= displayName.size()) return {};
  return std::string(displayName.substr(start, 8));
}

CameraKind ClassifyDisplayName(std::string_view displayName) {
  std::string field = VendorField(displayName);
  // Only the exact lower-case field matches, so a name holding "usb#VID_0E96" is not accepted.
  if (field == "vid_0e96" || field == "vid_05a9") return CameraKind::HighDefinition;
  if (field == "vid_2770" || field == "vid_eb1a") return CameraKind::Standard;
  return CameraKind::NotAccepted;
}

std::string_view CameraKindName(CameraKind kind) {
  switch (kind) {
    case CameraKind::HighDefinition:
      return "high-definition";
    case CameraKind::Standard:
      return "standard";
    case CameraKind::NotAccepted:
      break;
  }
  return "not accepted";
}

std::optional<UsbIds> ParseUsbIds(std::string_view name) {
  // "usb#vid_" 4 hex "&pid_" 4 hex, letters of either case.
  for (std::size_t pos = 0; pos + 21 <= name.size(); ++pos) {
    // 21 is the pattern's length: 8 for "usb#vid_", 4 digits, 5 for "&pid_" and 4 digits. A
    // malformed occurrence only moves the scan on, so a later well-formed one is still found.
    if (!StartsWithNoCase(name, pos, "usb#vid_")) continue;
    auto vendor = ReadHex4(name, pos + 8);
    if (!vendor || !StartsWithNoCase(name, pos + 12, "&pid_")) continue;
    auto product = ReadHex4(name, pos + 17);
    if (!product) continue;
    return UsbIds{*vendor, *product};
  }
  return std::nullopt;
}

std::string MakeUsbDisplayName(UsbIds ids, std::string_view rest) {
  char head[32];
  std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x#", ids.vendor, ids.product);
  return head + std::string(rest);
}

std::string UsbPortOf(std::string_view name) {
  if (!ParseUsbIds(name)) return {};
  // "usb#vid_xxxx&pid_yyyy#" is 22 characters; the port runs to the next '#'.
  std::size_t at = 0;
  // This scan checks only the prefix and the "#" at offset 21, not the hex digits. The first such
  // position gives the port's start; at stays 0 when none matches.
  for (std::size_t pos = 0; pos + 22 <= name.size(); ++pos) {
    if (StartsWithNoCase(name, pos, "usb#vid_") && name[pos + 21] == '#') {
      at = pos + 22;
      break;
    }
  }
  if (at == 0) return {};
  std::size_t end = name.find('#', at);
  return std::string(name.substr(at, end == std::string_view::npos ? end : end - at));
}

std::optional<std::size_t> FindReturningCamera(std::string_view lostName,
                                               const std::vector<std::string>& listedNames) {
  const std::optional<UsbIds> lost = ParseUsbIds(lostName);
  const std::string port = UsbPortOf(lostName);
  const CameraKind kind = ClassifyDisplayName(lostName);
  // The port pass needs an accepted kind. A listed name's kind comes from its vendor field, so
  // another vendor of the same kind on the same port also matches.
  if (!port.empty() && kind != CameraKind::NotAccepted) {
    for (std::size_t i = 0; i < listedNames.size(); ++i) {
      if (UsbPortOf(listedNames[i]) == port && ClassifyDisplayName(listedNames[i]) == kind)
        return i;
    }
  }
  // When the port pass finds nothing, the first listed name with equal vendor and product wins; a
  // lost name without ids ends the search.
  if (!lost) return std::nullopt;
  for (std::size_t i = 0; i < listedNames.size(); ++i) {
    const std::optional<UsbIds> ids = ParseUsbIds(listedNames[i]);
    if (ids && ids->vendor == lost->vendor && ids->product == lost->product) return i;
  }
  return std::nullopt;
}

Status ParseVirtualCameraList(std::string_view text, std::vector<std::uint16_t>& vendors) {
  vendors.clear();
  text = Trim(text);
  if (text.empty()) return Status::Ok();
  // Text that is all decimal digits is a count: "3" gives 0e96, eb1a, 0e96, and "0" gives none.
  if (auto count = ParseInt32(text)) {
    if (*count < 0 || *count > 8) {
      return {StatusCode::InvalidArgument, "virtual camera count must be 0 to 8"};
    }
    for (int i = 0; i < *count; ++i) {
      vendors.push_back(i % 2 == 0 ? kVirtualHdVendor : kVirtualStandardVendor);
    }
    return Status::Ok();
  }
  std::size_t start = 0;
  // The <= lets the text after a trailing comma be read as an empty item, so "046d," fails; each
  // item must be exactly 4 hex digits after trimming, and a ninth item fails too.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string_view item = Trim(text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    auto id = item.size() == 4 ? ReadHex4(item, 0) : std::nullopt;
    // On any error the list is emptied, so callers never see part of it.
    if (!id || vendors.size() >= 8) {
      vendors.clear();
      return {StatusCode::InvalidArgument,
              "virtual cameras: expected a count or up to 8 hex vendor ids, got \"" +
                  std::string(text) + "\""};
    }
    vendors.push_back(*id);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return Status::Ok();
}

}  // namespace orvanto::camera
