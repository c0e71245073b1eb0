// orvanto-cli cameras [--json]: the video devices the program would see, with
// the classification that decides whether a camera is used.

#include "cli/cli_context.h"

#ifdef ORVANTO_WITH_CAMERAS

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/camera/camera_ids.h"
#include "core/camera/capture_format.h"
#include "core/lang/language.h"
#include "core/lang/program_texts.h"
#include "platform/camera/capture_graph.h"
#include "platform/camera/dev_enum.h"

namespace orvanto::cli {

namespace {

using nlohmann::ordered_json;

// When opening fails, `current`, `formats` and `available` are left at their defaults.
struct CameraReport {
  platform::DeviceInfo device;
  camera::CameraKind kind = camera::CameraKind::NotAccepted;
  Status open;
  Status available;  // whether the stream can be had (another program may hold it)
  camera::CaptureFormat current;
  std::vector<camera::PixelFormatInfo> formats;
};

// Each step runs only if the previous one succeeded. `open` therefore ends as the first failure
// among opening and reading the format, and availability is checked only on a device that opened.
CameraReport Inspect(const platform::DeviceInfo& device) {
  CameraReport r;
  r.device = device;
  r.kind = camera::ClassifyDisplayName(device.displayName);
  platform::TFilterGraph graph;
  platform::TFilter filter(graph);
  filter.SetBaseFilter(device);
  r.open = graph.SetActive(true);
  if (r.open) r.open = filter.ReadCaptureFormat(r.current);
  if (r.open) r.formats = filter.SupportedFormats();
  if (r.open) r.available = filter.CheckAvailable();
  return r;
}

// Why the program could not use the camera, as the program says it.
std::string Fault(const CameraReport& r) {
  // Reports the opening failure if there was one, otherwise the availability status. Callers use
  // it only when one of the two failed.
  const Status& why = r.open ? r.available : r.open;
  return lang::CameraFaultMessage(why, r.device.path, lang::kEnglish);
}

std::string Fps(std::int64_t interval) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f fps", camera::FramesPerSecond(interval));
  return text;
}

void PrintText(std::ostream& out, int index, const CameraReport& r) {
  out << "Camera " << index << ": " << r.device.displayName << "\n";
  out << "  name: " << r.device.friendlyName << "\n";
  out << "  path: " << r.device.path << "\n";
  out << "  classification: " << camera::CameraKindName(r.kind) << " (vendor field \""
      << camera::VendorField(r.device.displayName) << "\")\n";
  // A device that did not open gets only its identification lines and the reason.
  if (!r.open) {
    out << "  cannot be used: " << Fault(r) << "\n";
    return;
  }
  // A busy device still lists its formats, because they were read before availability was checked.
  if (!r.available) out << "  cannot be used: " << Fault(r) << "\n";
  const camera::CaptureFormat& f = r.current;
  out << "  current format: " << f.width << " x " << f.height << ", " << f.bitsPerPixel
      << " bits, interval " << f.frameInterval << " (" << Fps(f.frameInterval) << "), from "
      << camera::FourccText(f.pixelFormat) << "\n";
  out << "  supported formats:\n";
  for (const auto& pf : r.formats) {
    out << "    " << camera::FourccText(pf.fourcc) << " (" << pf.description << ")\n";
    for (const auto& size : pf.sizes) {
      out << "      " << size.width << " x " << size.height << ":";
      for (std::int64_t iv : size.intervals) out << " " << iv;
      out << "\n";
    }
  }
}

ordered_json ToJson(int index, const CameraReport& r) {
  ordered_json j;
  j["index"] = index;
  j["displayName"] = r.device.displayName;
  j["name"] = r.device.friendlyName;
  j["path"] = r.device.path;
  j["classification"] = camera::CameraKindName(r.kind);
  // "error" appears whenever either status failed. An unopened device stops here, without
  // "current" or "formats".
  if (!r.open || !r.available) j["error"] = Fault(r);
  if (!r.open) return j;
  j["current"] = {{"width", r.current.width},
                  {"height", r.current.height},
                  {"bitsPerPixel", r.current.bitsPerPixel},
                  {"interval", r.current.frameInterval},
                  {"pixelFormat", camera::FourccText(r.current.pixelFormat)}};
  // Starting from an explicit array makes a device with no formats print "formats": [] rather than
  // null.
  ordered_json formats = ordered_json::array();
  for (const auto& pf : r.formats) {
    ordered_json sizes = ordered_json::array();
    for (const auto& s : pf.sizes) {
      sizes.push_back({{"width", s.width}, {"height", s.height}, {"intervals", s.intervals}});
    }
    formats.push_back({{"pixelFormat", camera::FourccText(pf.fourcc)},
                       {"description", pf.description},
                       {"sizes", sizes}});
  }
  j["formats"] = formats;
  return j;
}

}  // namespace

void RegisterCamerasCommand(CLI::App& app, CliContext& ctx) {
  CLI::App* cmd = app.add_subcommand(
      "cameras",
      "List the video devices with index, display name, classification (high-definition, "
      "standard, not accepted), current and supported formats, and why a camera cannot be "
      "used (busy, no permission). Changes nothing in the devices. Virtual cameras when "
      "ORVANTO_VIRTUAL_CAMERAS is set");
  // The flag lives in a shared_ptr because the callback runs after this function returns. The
  // lambda holds a copy of the pointer, keeping the bool that add_flag writes into alive.
  auto json = std::make_shared<bool>(false);
  cmd->add_flag("--json", *json, "print JSON instead of text");
  cmd->callback([json, &ctx] {
    platform::TSysDevEnum devEnum;
    std::vector<CameraReport> reports;
    // Every device is inspected before anything is printed, so JSON mode writes one array.
    for (const auto& d : devEnum.Devices()) reports.push_back(Inspect(d));
    if (*json) {
      ordered_json all = ordered_json::array();
      for (std::size_t i = 0; i < reports.size(); ++i) {
        all.push_back(ToJson(static_cast<int>(i), reports[i]));
      }
      // The replace error handler stops device strings that are not valid UTF-8 from making dump
      // throw; the bad bytes are replaced instead.
      ctx.out << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      return;
    }
    // Reached only in text mode. With no devices, JSON mode has already printed an empty array.
    if (reports.empty()) {
      ctx.out << "No camera device found.\n";
      return;
    }
    // The index is the device's position in the enumeration, the same number the JSON "index"
    // carries.
    for (std::size_t i = 0; i < reports.size(); ++i) {
      PrintText(ctx.out, static_cast<int>(i), reports[i]);
    }
  });
}

}  // namespace orvanto::cli

#endif  // ORVANTO_WITH_CAMERAS
