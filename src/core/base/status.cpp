/*
 * Turns a status into one English line for logs and the command-line tool: each code maps to a
 * fixed phrase, and a non-empty detail follows after ": ". For example, FileNotFound with detail
 * "a.ini" reads "file not found: a.ini".
 */
#include "core/base/status.h"

namespace orvanto {

std::string Status::Describe() const {
  const char* what = "";
  switch (code_) {
    case StatusCode::Ok:
      // Ok returns before the detail is read, so a detail stored with Ok never shows.
      return "ok";
    case StatusCode::FileOpenFailed:
      what = "cannot open file";
      break;
    case StatusCode::FileCreateFailed:
      what = "cannot create file";
      break;
    case StatusCode::FileNotFound:
      what = "file not found";
      break;
    case StatusCode::FormatError:
      what = "format error";
      break;
    case StatusCode::InvalidArgument:
      what = "invalid argument";
      break;
    case StatusCode::DeviceError:
      what = "device error";
      break;
    case StatusCode::DeviceBusy:
      what = "in use by another program";
      break;
    case StatusCode::PermissionDenied:
      what = "no permission";
      break;
    case StatusCode::NoBandwidth:
      what = "not enough USB bandwidth";
      break;
    case StatusCode::FormatNotOffered:
      what = "no such format";
      break;
    case StatusCode::DeviceLost:
      what = "camera lost";
      break;
    case StatusCode::DeviceStalled:
      what = "no picture";
      break;
    case StatusCode::DeviceNotAnswering:
      what = "camera does not answer";
      break;
  }
  // With an empty detail only the phrase is returned, without the colon.
  return detail_.empty() ? std::string(what) : std::string(what) + ": " + detail_;
}

}  // namespace orvanto
