/*
 * TFilter owns the open device and a cached copy of its controls, filled lazily by KeptControls
 * and patched by WriteControl after each write. Program properties reach device controls through
 * ControlForProperty, which may invert a 0/1 value and name an automatic-mode control; setters
 * check the cached range, switch that automatic mode off, then write and read the value back.
 */
#include <algorithm>

#include "platform/camera/capture_graph.h"
#include "platform/camera/property_map.h"

namespace orvanto::platform {

namespace {

const ControlInfo* FindControl(const std::vector<ControlInfo>& controls, std::uint32_t id) {
  auto it = std::find_if(controls.begin(), controls.end(),
                         [id](const ControlInfo& c) { return c.id == id; });
  return it == controls.end() ? nullptr : &*it;
}

Status NotOpen() { return {StatusCode::DeviceError, "the camera is not open"}; }

// Values of an inverted 0/1 property.
std::int32_t Invert(std::int32_t v) { return v == 0 ? 1 : 0; }

// True as soon as one property of the kind maps to a control the device has; unmapped properties
// are passed over.
bool HasAnyOf(const std::vector<ControlInfo>& controls, camera::PropertyKind kind) {
  for (const auto& info : camera::Properties(kind)) {
    const PropertyControl* pc = ControlForProperty(kind, info.index);
    if (pc && FindControl(controls, pc->cid)) return true;
  }
  return false;
}

}  // namespace

// The graph reaches the device through this pointer, so the destructor deactivates before clearing
// it.
TFilter::TFilter(TFilterGraph& graph) : graph_(graph) { graph_.filter_ = this; }

TFilter::~TFilter() {
  graph_.SetActive(false);
  graph_.filter_ = nullptr;
}

void TFilter::SetBaseFilter(std::optional<DeviceInfo> device) {
  graph_.SetActive(false);
  if (device != moniker_) chosenEncoding_ = 0;
  moniker_ = std::move(device);
}

bool TFilter::HasVideoProcAmp() {
  return device_ && HasAnyOf(KeptControls(), camera::PropertyKind::Picture);
}

bool TFilter::HasCameraControl() {
  return device_ && HasAnyOf(KeptControls(), camera::PropertyKind::CameraControl);
}

const std::vector<ControlInfo>& TFilter::KeptControls() {
  // Without a device an empty list is cached; the optional tells "not read yet" apart from a
  // device with no controls.
  if (!controls_) controls_ = device_ ? device_->Controls() : std::vector<ControlInfo>{};
  return *controls_;
}

std::vector<std::uint32_t> TFilter::ControlsAffectedBy(std::uint32_t id) {
  std::vector<std::uint32_t> ids = {id};
  for (std::uint32_t held : ControlsHeldBy(id))
    if (FindControl(KeptControls(), held)) ids.push_back(held);
  return ids;
}

std::optional<ControlInfo> TFilter::KeptControl(std::uint32_t id) {
  const ControlInfo* c = FindControl(KeptControls(), id);
  return c ? std::optional<ControlInfo>(*c) : std::nullopt;
}

Status TFilter::WriteControl(std::uint32_t id, std::int32_t value) {
  if (!device_) return NotOpen();
  // The cache is refreshed whether or not the write succeeded, and the write's own status is
  // returned.
  Status s = device_->SetControl(id, value);
  KeptControls();
  for (std::uint32_t changed : ControlsAffectedBy(id)) {
    ControlInfo now;
    if (!device_->QueryControl(changed, now)) continue;
    for (ControlInfo& kept : *controls_)
      if (kept.id == changed) kept = now;
  }
  return s;
}

Status TFilter::GetPropertyRange(camera::PropertyKind kind, int index, PropertyRange& range) {
  if (!device_) return NotOpen();
  const PropertyControl* pc = ControlForProperty(kind, index);
  const auto& controls = KeptControls();
  const ControlInfo* c = pc ? FindControl(controls, pc->cid) : nullptr;
  if (!c) return {StatusCode::DeviceError, "the camera has no such property"};
  // An inverted property is shown as a plain 0..1 switch with its default flipped: a control
  // default of 0 reports 1.
  range.minimum = pc->inverted ? 0 : c->minimum;
  range.maximum = pc->inverted ? 1 : c->maximum;
  range.step = pc->inverted ? 1 : c->step;
  range.defaultValue = pc->inverted ? Invert(c->defaultValue) : c->defaultValue;
  range.hasAuto = pc->autoCid != 0 && FindControl(controls, pc->autoCid) != nullptr;
  return Status::Ok();
}

Status TFilter::GetProperty(camera::PropertyKind kind, int index, std::int32_t& value) {
  if (!device_) return NotOpen();
  const PropertyControl* pc = ControlForProperty(kind, index);
  if (!pc) return {StatusCode::DeviceError, "the camera has no such property"};
  std::int32_t raw = 0;
  // Reads the live value from the device, not the cache, so it reflects what an automatic mode has
  // done.
  if (Status s = device_->GetControl(pc->cid, raw); !s) return s;
  value = pc->inverted ? Invert(raw) : raw;
  return Status::Ok();
}

SetResult TFilter::SetProperty(camera::PropertyKind kind, int index, std::int32_t value,
                               std::int32_t* applied) {
  if (!device_) return SetResult::Refused;
  const PropertyControl* pc = ControlForProperty(kind, index);
  if (!pc) return SetResult::Refused;
  // A copy, so c keeps the range read before the writes below update the kept controls.
  const std::vector<ControlInfo> controls = KeptControls();
  const ControlInfo* c = FindControl(controls, pc->cid);
  if (!c || c->readOnly) return SetResult::Refused;
  std::int32_t lo = pc->inverted ? 0 : c->minimum;
  std::int32_t hi = pc->inverted ? 1 : c->maximum;
  // The check uses the property's own view: for an inverted one only 0 and 1 pass, so 2 is refused
  // before anything is written.
  if (value < lo || value > hi) return SetResult::Refused;

  // A manual value means the operator wants that value: switch the
  // automatic mode off first, as it would otherwise hold the control
  // inactive or overwrite it.
  if (pc->autoCid != 0 && FindControl(controls, pc->autoCid)) {
    std::int32_t mode = 0;
    // If the mode cannot be read it is left alone and the value is still written; the status of
    // the mode write is not checked.
    if (device_->GetControl(pc->autoCid, mode).ok() && mode != pc->manualValue) {
      WriteControl(pc->autoCid, pc->manualValue);
    }
  }
  if (!WriteControl(pc->cid, pc->inverted ? Invert(value) : value)) {
    return SetResult::Refused;
  }
  std::int32_t now = value;
  // Reads back what the device kept: if 7 was asked and 6 stored, the result is Adjusted. When the
  // read fails and applied is null, now stays equal to value and the result is Accepted.
  if (GetProperty(kind, index, now).ok() && applied) *applied = now;
  if (!applied) return now == value ? SetResult::Accepted : SetResult::Adjusted;
  return *applied == value ? SetResult::Accepted : SetResult::Adjusted;
}

Status TFilter::CheckAvailable() { return device_ ? device_->Probe() : NotOpen(); }

namespace {

// The automatic value to switch on: the device's default when that is not
// the manual one, else the first other item of its menu (or 1 for a
// switch).
std::int32_t AutomaticValue(const ControlInfo& mode, std::int32_t manualValue) {
  // A non-menu mode control is treated as a switch: manual 0 gives 1, any other manual value gives
  // 0.
  if (mode.type != ControlType::Menu && mode.type != ControlType::IntegerMenu)
    return manualValue == 0 ? 1 : 0;
  if (mode.defaultValue != manualValue) return mode.defaultValue;
  for (const ControlMenuItem& item : mode.menu)
    if (item.value != manualValue) return item.value;
  // A menu with no other item falls back to the manual value, so switching on writes manual again.
  return manualValue;
}

}  // namespace

Status TFilter::GetAutoMode(camera::PropertyKind kind, int index, bool& automatic) {
  if (!device_) return NotOpen();
  const PropertyControl* pc = ControlForProperty(kind, index);
  if (!pc || pc->autoCid == 0 || !FindControl(KeptControls(), pc->autoCid))
    return {StatusCode::DeviceError, "the camera has no automatic mode for it"};
  std::int32_t mode = 0;
  if (Status s = device_->GetControl(pc->autoCid, mode); !s) return s;
  // Any value other than the manual one counts as automatic, so each automatic entry of a menu
  // reads as on.
  automatic = mode != pc->manualValue;
  return Status::Ok();
}

Status TFilter::SetAutoMode(camera::PropertyKind kind, int index, bool automatic) {
  if (!device_) return NotOpen();
  const PropertyControl* pc = ControlForProperty(kind, index);
  const ControlInfo* kept =
      pc && pc->autoCid != 0 ? FindControl(KeptControls(), pc->autoCid) : nullptr;
  if (!kept) return {StatusCode::DeviceError, "the camera has no automatic mode for it"};
  const ControlInfo mode = *kept;
  bool now = false;
  if (Status s = GetAutoMode(kind, index, now); !s) return s;
  // Nothing is written when the mode already matches, so a menu's current automatic entry is kept.
  if (now == automatic) return Status::Ok();
  return WriteControl(pc->autoCid,
                      automatic ? AutomaticValue(mode, pc->manualValue) : pc->manualValue);
}

std::vector<ControlInfo> TFilter::Controls() {
  return device_ ? KeptControls() : std::vector<ControlInfo>{};
}

Status TFilter::GetControl(std::uint32_t id, std::int32_t& value) {
  return device_ ? device_->GetControl(id, value) : NotOpen();
}

Status TFilter::SetControl(std::uint32_t id, std::int32_t value) { return WriteControl(id, value); }

std::vector<PixelFormatInfo> TFilter::SupportedFormats() {
  return device_ ? device_->SupportedFormats() : std::vector<PixelFormatInfo>{};
}

Status TFilter::ReadCaptureFormat(CaptureFormat& format) {
  return device_ ? device_->GetFormat(format) : NotOpen();
}

FormatOutcome TFilter::SetCaptureFormat(const CaptureFormat& requested, bool operatorChoice) {
  if (!device_) return {SetResult::Refused, {}, "the camera is not open", StatusCode::DeviceError};
  CaptureFormat wanted = requested;
  // Only a nonzero operator choice is remembered; an operator request of 0 leaves the remembered
  // encoding as it was.
  if (operatorChoice && requested.pixelFormat != 0) {
    chosenEncoding_ = requested.pixelFormat;
  } else if (requested.pixelFormat == 0 && chosenEncoding_ != 0) {
    // The encoding the operator chose stays while it offers the size.
    for (const PixelFormatInfo& f : device_->SupportedFormats()) {
      // If no format of that encoding offers the size, pixelFormat stays 0 and the device layer
      // chooses.
      if (f.fourcc == chosenEncoding_ && camera::FindFrameSize(f, wanted.width, wanted.height))
        wanted.pixelFormat = chosenEncoding_;
    }
  }
  // The state is taken before Stop because a format can be set only while not streaming; the graph
  // is then put back into it.
  GraphState before = graph_.State();
  graph_.Stop();
  FormatOutcome outcome = device_->SetFormat(wanted);
  // Frames of the old size must not be taken for the new format.
  if (outcome.result != SetResult::Refused && graph_.grabber_) graph_.grabber_->Clear();
  if (before == GraphState::Running) {
    graph_.Play();
  } else if (before == GraphState::Paused) {
    graph_.Pause();
  }
  return outcome;
}

}  // namespace orvanto::platform
