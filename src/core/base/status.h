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
  FormatError,       // bytes that do not follow the expected layout
  InvalidArgument,
  DeviceError,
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
