/*
 * Frame timing and format selection for capture. Intervals count 100-nanosecond units, 10,000,000
 * per second, and convert to and from fractions, frame rates and timer periods; image sizes pad
 * each row to 32 bits. SizesInRange and IntervalsInRange turn minimum-to-maximum ranges into
 * lists. ChooseCaptureFormat picks among the offered encodings and sizes, preferring uncompressed
 * over MJPEG.
 */
#include "core/camera/capture_format.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace orvanto::camera {

namespace {
constexpr std::int64_t kUnitsPerSecond = 10'000'000;
}

std::string_view SetResultName(SetResult result) {
  switch (result) {
    case SetResult::Accepted:
      return "accepted";
    case SetResult::Adjusted:
      return "adjusted";
    case SetResult::Refused:
      break;
  }
  return "refused";
}

std::string FourccText(std::uint32_t fourcc) {
  std::string text(4, '.');
  for (int i = 0; i < 4; ++i) {
    // The low byte is the first character, and bytes outside printable ASCII show as ".", so 0
    // reads "....".
    auto c = static_cast<unsigned char>((fourcc >> (8 * i)) & 0xff);
    if (c >= 0x20 && c < 0x7f) text[static_cast<std::size_t>(i)] = static_cast<char>(c);
  }
  return text;
}

std::int64_t IntervalFromFraction(std::uint32_t numerator, std::uint32_t denominator) {
  if (denominator == 0) return 0;
  // numerator < 2^32 and 10^7 < 2^24: the product fits 64 bits.
  std::int64_t scaled = static_cast<std::int64_t>(numerator) * kUnitsPerSecond;
  return scaled / denominator;
}

Fraction FractionFromInterval(std::int64_t interval) {
  if (interval <= 0) return {0, 1};
  // Reduces by the gcd: 400000 gives 1/25, while 333333 shares no factor with 10^7 and stays
  // 333333/10000000.
  std::int64_t g = std::gcd(interval, kUnitsPerSecond);
  std::int64_t num = interval / g;
  std::int64_t den = kUnitsPerSecond / g;
  // The denominator never exceeds 10^7, but a numerator beyond 32 bits gives 0/1.
  if (num > std::numeric_limits<std::uint32_t>::max()) return {0, 1};
  return {static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(den)};
}

double FramesPerSecond(std::int64_t interval) {
  return interval > 0 ? static_cast<double>(kUnitsPerSecond) / static_cast<double>(interval) : 0.0;
}

std::int64_t PaddedRowBytes(int bitsPerPixel, int width) {
  if (bitsPerPixel <= 0 || width < 0) return 0;
  std::int64_t bits = static_cast<std::int64_t>(bitsPerPixel) * width;
  // Rounds the bits up to a multiple of 32: 24 bits by 641 pixels is 15384 bits, 15392 after
  // rounding, so 1924 bytes.
  return ((bits + 31) & ~std::int64_t{31}) / 8;
}

std::int64_t PaddedImageSize(int bitsPerPixel, int width, int height) {
  // Widening before negating keeps -2147483648 from overflowing; a negative height counts by its
  // size.
  std::int64_t absHeight = height < 0 ? -static_cast<std::int64_t>(height) : height;
  return PaddedRowBytes(bitsPerPixel, width) * absHeight;
}

int TimerPeriodMs(std::int64_t rate) {
  if (rate <= 0) return 0;
  // 10000 units make a millisecond, truncated, so 333333 gives 33.
  std::int64_t ms = rate / 10000;
  return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                              : static_cast<int>(ms);
}

std::int64_t NearestInterval(const std::vector<std::int64_t>& intervals, std::int64_t wanted) {
  if (intervals.empty()) return wanted;
  std::int64_t best = intervals.front();
  for (std::int64_t candidate : intervals) {
    std::int64_t d = candidate > wanted ? candidate - wanted : wanted - candidate;
    std::int64_t bestD = best > wanted ? best - wanted : wanted - best;
    // Ties go to the shorter interval: {400000, 600000} with 500000 wanted gives 400000.
    if (d < bestD || (d == bestD && candidate < best)) best = candidate;
  }
  return best;
}

std::vector<FrameSizeInfo> SizesInRange(int minWidth, int maxWidth, int stepWidth, int minHeight,
                                        int maxHeight, int stepHeight) {
  static constexpr int kCommon[][2] = {{160, 120},   {320, 240},   {640, 480},   {800, 600},
                                       {1024, 768},  {1280, 720},  {1280, 960},  {1280, 1024},
                                       {1600, 1200}, {1920, 1080}, {2592, 1944}, {3840, 2160}};
  std::vector<FrameSizeInfo> sizes;
  if (minWidth <= 0 || minHeight <= 0 || maxWidth < minWidth || maxHeight < minHeight) {
    return sizes;
  }
  auto fits = [](int v, int lo, int hi, int step) {
    // A step of 0 or 1 allows any value and avoids a division by zero. Otherwise the value must
    // lie a whole number of steps above the minimum.
    return v >= lo && v <= hi && (step <= 1 || (v - lo) % step == 0);
  };
  for (const auto& c : kCommon) {
    if (fits(c[0], minWidth, maxWidth, stepWidth) && fits(c[1], minHeight, maxHeight, stepHeight)) {
      sizes.push_back({c[0], c[1], {}});
    }
  }
  // The largest size is added unless it is already last: 160x120 to 1280x720 with step 8 ends on
  // the common 1280x720 and adds no duplicate.
  if (sizes.empty() || sizes.back().width != maxWidth || sizes.back().height != maxHeight) {
    sizes.push_back({maxWidth, maxHeight, {}});
  }
  return sizes;
}

std::vector<std::int64_t> IntervalsInRange(std::int64_t shortest, std::int64_t longest) {
  std::vector<std::int64_t> out;
  if (shortest <= 0 || longest < shortest) return out;
  out.push_back(shortest);
  for (int fps : {30, 25, 20, 15, 10, 5}) {
    std::int64_t interval = IntervalFromFraction(1, static_cast<std::uint32_t>(fps));
    // The > check keeps a rate equal to the shortest out. For 333333 to 1000000 the result is
    // 333333, 400000, 500000, 666666, 1000000.
    if (interval > out.back() && interval < longest) out.push_back(interval);
  }
  if (longest > out.back()) out.push_back(longest);
  return out;
}

const FrameSizeInfo* FindFrameSize(const PixelFormatInfo& format, int width, int height) {
  for (const FrameSizeInfo& size : format.sizes) {
    if (size.width == width && size.height == height) return &size;
  }
  return nullptr;
}

std::int64_t IntervalOrDefault(std::int64_t interval) {
  return interval > 0 ? interval : kDefaultFrameInterval;
}

EncodingKind KindOfEncoding(std::uint32_t fourcc) {
  switch (fourcc) {
    case MakeFourcc('M', 'J', 'P', 'G'):
    case MakeFourcc('J', 'P', 'E', 'G'):
      return EncodingKind::Mjpeg;
    case MakeFourcc('H', '2', '6', '4'):
    case MakeFourcc('H', 'E', 'V', 'C'):
    case MakeFourcc('M', 'P', 'G', '1'):
    case MakeFourcc('M', 'P', 'G', '2'):
    case MakeFourcc('M', 'P', 'G', '4'):
    case MakeFourcc('V', 'P', '8', '0'):
    case MakeFourcc('V', 'P', '9', '0'):
    case MakeFourcc('d', 'v', 's', 'd'):
    // A code of 0 counts as unusable, and every code not named here is taken as uncompressed.
    case 0:
      return EncodingKind::Unusable;
    default:
      return EncodingKind::Uncompressed;
  }
}

namespace {

struct Candidate {
  const PixelFormatInfo* format;
  const FrameSizeInfo* size;
};

// Whether the size's list holds the interval or a shorter one; a size
// without a list is taken to reach any interval.
bool Reaches(const FrameSizeInfo& size, std::int64_t interval) {
  // The smallest listed interval is the fastest rate the size can run at.
  return size.intervals.empty() ||
         *std::min_element(size.intervals.begin(), size.intervals.end()) <= interval;
}

CaptureFormat Take(const Candidate& c, std::int64_t interval) {
  // The 24 is fixed. The interval is the size's listed one nearest the target, or the target
  // itself when the size lists none.
  return {c.size->width, c.size->height, 24, NearestInterval(c.size->intervals, interval),
          c.format->fourcc};
}

}  // namespace

std::optional<CaptureFormat> ChooseCaptureFormat(const std::vector<PixelFormatInfo>& offered,
                                                 const CaptureFormat& wanted) {
  std::vector<Candidate> candidates;
  for (const PixelFormatInfo& f : offered) {
    if (KindOfEncoding(f.fourcc) == EncodingKind::Unusable) continue;
    if (wanted.pixelFormat != 0 && f.fourcc != wanted.pixelFormat) continue;
    // Only exact size matches count, kept in the offered order; a wanted code of 0 allows every
    // usable encoding.
    if (const FrameSizeInfo* s = FindFrameSize(f, wanted.width, wanted.height)) {
      candidates.push_back({&f, s});
    }
  }
  if (candidates.empty()) return std::nullopt;
  std::int64_t interval = wanted.frameInterval;
  // Without a wanted interval, the target is the shortest interval any candidate lists, or the
  // default when none lists any.
  if (interval <= 0) {
    interval = std::numeric_limits<std::int64_t>::max();
    for (const Candidate& c : candidates) {
      for (std::int64_t i : c.size->intervals) interval = std::min(interval, i);
    }
    if (interval == std::numeric_limits<std::int64_t>::max()) interval = kDefaultFrameInterval;
  }
  // An asked-for encoding takes its first matching size without ranking.
  if (wanted.pixelFormat != 0) return Take(candidates.front(), interval);
  auto first = [&](EncodingKind kind, bool reaching) -> const Candidate* {
    for (const Candidate& c : candidates) {
      if (KindOfEncoding(c.format->fourcc) == kind && (!reaching || Reaches(*c.size, interval)))
        return &c;
    }
    return nullptr;
  };
  // The order of preference is the first uncompressed size that reaches the target, then the first
  // MJPEG whatever its rates, then the first candidate. That last one is then an uncompressed size
  // too slow for the target.
  if (const Candidate* c = first(EncodingKind::Uncompressed, true)) return Take(*c, interval);
  if (const Candidate* c = first(EncodingKind::Mjpeg, false)) return Take(*c, interval);
  return Take(candidates.front(), interval);
}

}  // namespace orvanto::camera
