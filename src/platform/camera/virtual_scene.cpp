#include "platform/camera/virtual_scene.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvanto::platform {

namespace {

struct Bgr {
  std::uint8_t b, g, r;
};

enum Colour { kBelt, kSeam, kRail, kPart, kPin, kColourCount };

// Base colours (B, G, R) before the picture properties.
constexpr std::array<std::array<double, 3>, kColourCount> kBase = {{
    {196, 204, 210},  // belt: light, slightly warm
    {170, 178, 184},  // belt seam
    {52, 56, 62},     // guide rail
    {44, 40, 36},     // part body
    {96, 150, 178},   // pin: brass
}};

std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }

Bgr ApplyLook(const std::array<double, 3>& base, const SceneLook& look) {
  double gray = 0.114 * base[0] + 0.587 * base[1] + 0.299 * base[2];
  double sat = look.monochrome ? 0.0 : look.saturation / 128.0;
  double factor = look.exposure * (1.0 + look.gain / 64.0);
  double cast[3] = {1.0 - 0.15 * look.warmth, 1.0, 1.0 + 0.15 * look.warmth};
  std::uint8_t out[3];
  for (int c = 0; c < 3; ++c) {
    double v = gray + (base[c] - gray) * sat;
    v *= factor * cast[c];
    v = (v - 128.0) * look.contrast / 128.0 + 128.0 + look.brightness;
    out[c] = Clamp(v);
  }
  return {out[0], out[1], out[2]};
}

// Paints [x0, x1) of a row, clipped to the width.
void FillRun(std::uint8_t* row, int width, int x0, int x1, Bgr colour) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width);
  for (int x = x0; x < x1; ++x) {
    row[3 * x] = colour.b;
    row[3 * x + 1] = colour.g;
    row[3 * x + 2] = colour.r;
  }
}

int PositiveMod(int a, int m) { return ((a % m) + m) % m; }

enum Band { kRailBand, kBeltBand, kPinBand, kBodyBand, kBandCount };

}  // namespace

void RenderScene(CameraFrame& frame, std::uint64_t sequence, const SceneLook& look) {
  const int w = frame.width;
  const int h = frame.height;
  frame.bytes.resize(static_cast<std::size_t>(frame.stride) * static_cast<std::size_t>(h));
  if (w <= 0 || h <= 0) return;

  std::array<Bgr, kColourCount> palette;
  for (int i = 0; i < kColourCount; ++i)
    palette[static_cast<std::size_t>(i)] = ApplyLook(kBase[i], look);

  // Geometry in proportion to the frame so every size shows the same scene.
  const int partPeriod = std::max(w / 4, 8);
  const int partWidth = std::max(w / 8, 4);
  const int seamPeriod = std::max(w / 8, 4);
  const int seamWidth = std::max(w / 320, 1);
  const int pinWidth = std::max(w / 160, 1);
  const int step = std::max(w / 160, 1);
  const std::uint64_t moved = sequence * static_cast<std::uint64_t>(step);
  const int shift = static_cast<int>(moved % static_cast<std::uint64_t>(partPeriod));
  // Whole part periods the belt has moved: tells which part is in which slot.
  const int travelled = static_cast<int>((moved / static_cast<std::uint64_t>(partPeriod)) % 5);

  // One template row per band, then every row is a copy of its band's.
  std::array<std::vector<std::uint8_t>, kBandCount> rows;
  for (int band = 0; band < kBandCount; ++band) {
    auto& row = rows[static_cast<std::size_t>(band)];
    row.assign(static_cast<std::size_t>(frame.stride), 0);
    std::uint8_t* p = row.data();
    if (band == kRailBand) {
      FillRun(p, w, 0, w, palette[kRail]);
      continue;
    }
    FillRun(p, w, 0, w, palette[kBelt]);
    for (int x = shift % seamPeriod - seamPeriod; x < w; x += seamPeriod) {
      FillRun(p, w, x, x + seamWidth, palette[kSeam]);
    }
    if (band == kBeltBand) continue;
    for (int x = shift - partPeriod, slot = 0; x < w; x += partPeriod, ++slot) {
      if (band == kBodyBand) {
        FillRun(p, w, x, x + partWidth, palette[kPart]);
      } else {
        // Every fifth part on the belt lacks its middle pin, so that an
        // inspection of the pins sees a failing part now and then.
        bool defective = PositiveMod(slot - travelled, 5) == 0;
        for (int k = 1; k <= 3; ++k) {
          if (defective && k == 2) continue;
          int centre = x + partWidth * k / 4;
          FillRun(p, w, centre - pinWidth / 2, centre - pinWidth / 2 + pinWidth, palette[kPin]);
        }
      }
    }
  }

  for (int y = 0; y < h; ++y) {
    // Rails above 8% and below 92%, pins from 20% to 32%, bodies to 70%.
    int per = static_cast<int>(static_cast<long long>(y) * 100 / h);
    Band band = per < 8 || per >= 92    ? kRailBand
                : per >= 20 && per < 32 ? kPinBand
                : per >= 32 && per < 70 ? kBodyBand
                                        : kBeltBand;
    std::memcpy(
        frame.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.stride),
        rows[band].data(), static_cast<std::size_t>(frame.stride));
  }
}

}  // namespace orvanto::platform
