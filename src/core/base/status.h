#pragma once
// One error policy for the core: functions return a Status (or a value with
// a Status) and never throw across the core's API. The UI turns a status into
// the operator's message.

#include <string>
#include <utility>

namespace orvanto {

enum class StatusCode {
  Ok,
  FileOpenFailed,    // a file exists but cannot be opened for reading
  FileCreateFailed,  // a file cannot be created or written
  FileNotFound,
  FormatError,  // bytes that do not follow the expected layout
  InvalidArgument,
  DeviceError,
  // Why a camera cannot be used, each with its own message for the operator.
  DeviceBusy,          // another program holds its stream
  PermissionDenied,    // the user may not open it
  NoBandwidth,         // the USB bus cannot carry its stream
  FormatNotOffered,    // no encoding of the asked size
  DeviceLost,          // unplugged or gone
  DeviceStalled,       // streaming, but no picture arrives
  DeviceNotAnswering,  // a call did not return within its wait
};

class Status {
 public:
  Status() = default;
  Status(StatusCode code, std::string detail) : code_(code), detail_(std::move(detail)) {}

  static Status Ok() { return {}; }

  bool ok() const { return code_ == StatusCode::Ok; }
  explicit operator bool() const { return ok(); }
  StatusCode code() const { return code_; }
  // What failed, for the message: usually a path or a short reason.
  const std::string& detail() const { return detail_; }
  // A plain English description, for logs and the command-line tool.
  std::string Describe() const;

 private:
  StatusCode code_ = StatusCode::Ok;
  std::string detail_;
};

}  // namespace orvanto
