#pragma once
// Capture formats as the program sees them: frame size, bits per pixel and
// frame interval in 100-ns units, plus what a device reports it can deliver.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/status.h"

namespace orvanto::camera {

// Frames always reach the program as 24-bit BGR; `pixelFormat` is the
// camera's own encoding (a fourcc such as "MJPG" or "YUYV") that the device
// layer converts from.
struct CaptureFormat {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;
  std::int64_t frameInterval = 0;  // 100-ns units; 333333 is 30 frames a second
  std::uint32_t pixelFormat = 0;   // fourcc; 0 when unknown

  bool operator==(const CaptureFormat&) const = default;
};

// One frame size with the intervals the device offers for it (100-ns units,
// shortest first).
struct FrameSizeInfo {
  int width = 0;
  int height = 0;
  std::vector<std::int64_t> intervals;
};

struct PixelFormatInfo {
  std::uint32_t fourcc = 0;
  std::string description;  // as the device names it
  std::vector<FrameSizeInfo> sizes;
};

// What a device did with a requested format or property value.
enum class SetResult { Accepted, Adjusted, Refused };

struct FormatOutcome {
  SetResult result = SetResult::Refused;
  CaptureFormat applied;              // the format in use afterwards
  std::string reason;                 // why it was refused, for messages
  StatusCode fault = StatusCode::Ok;  // the same as a status code, when refused
};

std::string_view SetResultName(SetResult result);  // "accepted", "adjusted", "refused"

constexpr std::uint32_t MakeFourcc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

// "MJPG"; unprintable bytes become '.'.
std::string FourccText(std::uint32_t fourcc);

// A frame interval of numerator/denominator seconds in 100-ns units, rounded
// down as USB cameras state them (1/15 s is 666666); 0 when the denominator
// is 0.
std::int64_t IntervalFromFraction(std::uint32_t numerator, std::uint32_t denominator);

// The fraction of a second for an interval in 100-ns units, reduced.
struct Fraction {
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 1;
};
Fraction FractionFromInterval(std::int64_t interval);

// Frames per second for display: 10000000 / interval, 0 for interval <= 0.
double FramesPerSecond(std::int64_t interval);

// Bytes of a bitmap row padded to whole 32-bit words, and the image size for
// the absolute height; 0 for sizes that are negative or too large.
std::int64_t PaddedRowBytes(int bitsPerPixel, int width);
std::int64_t PaddedImageSize(int bitsPerPixel, int width, int height);

// The frame timer's period in milliseconds for a stored Rate (integer
// division by 10000; 0 stops the timer). Negative rates give 0.
int TimerPeriodMs(std::int64_t rate);

// The interval of the list nearest to the wanted one (the shorter on a tie);
// the wanted one itself when the list is empty.
std::int64_t NearestInterval(const std::vector<std::int64_t>& intervals, std::int64_t wanted);

// Representative sizes of a device that offers a range of sizes (min to max
// in steps): the common camera sizes that fit the range and its step, plus
// the largest size, smallest first.
std::vector<FrameSizeInfo> SizesInRange(int minWidth, int maxWidth, int stepWidth, int minHeight,
                                        int maxHeight, int stepHeight);

// Representative intervals of a range (100-ns units): the shortest, the
// common rates inside it (30, 25, 20, 15, 10, 5 frames a second) and the
// longest, shortest first, without repeats.
std::vector<std::int64_t> IntervalsInRange(std::int64_t shortest, std::int64_t longest);

// Finds a size in a pixel format's list; nullptr when absent.
const FrameSizeInfo* FindFrameSize(const PixelFormatInfo& format, int width, int height);

// The interval of a camera whose driver reports none: 30 frames a second.
inline constexpr std::int64_t kDefaultFrameInterval = 333333;
// The interval itself, or the default one for a driver that reports 0.
std::int64_t IntervalOrDefault(std::int64_t interval);

// How a camera encoding is carried: uncompressed pixels (YUYV and the like),
// Motion-JPEG, or a compression the program does not decode (H.264, ...).
enum class EncodingKind { Uncompressed, Mjpeg, Unusable };
EncodingKind KindOfEncoding(std::uint32_t fourcc);

// The encoding, size and interval to ask a camera for `wanted`.
// - wanted.pixelFormat non-zero (the operator's choice): that encoding, when
//   it offers the size.
// - otherwise an uncompressed encoding when it reaches the wanted interval
//   (offers it or a shorter one), else MJPG, else an uncompressed encoding
//   at its nearest interval. Uncompressed pictures cost no decoding, but
//   they fill the USB bus: at high-definition sizes only MJPG keeps the rate.
// A wanted interval of 0 or less means the shortest any encoding offers for
// the size. The interval is the one of the chosen encoding nearest to the
// wanted one (the wanted one where the driver lists none). Nothing when no
// usable encoding offers the size.
std::optional<CaptureFormat> ChooseCaptureFormat(const std::vector<PixelFormatInfo>& offered,
                                                 const CaptureFormat& wanted);

}  // namespace orvanto::camera
