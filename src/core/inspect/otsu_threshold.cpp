// The automatic threshold. The program has always computed it in single
// precision, dividing every term by the class weight and summing the terms
// upwards; the same frame must keep giving the same threshold, so the exact
// value of every candidate is computed that way. Working that out for all
// 256 thresholds costs a quarter of a million divisions; instead the
// within-class variance of every t is first estimated in double precision
// from prefix sums, and only the thresholds whose estimate comes close
// enough to the smallest one to win are computed exactly.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/inspect/image_steps.h"

namespace orvanto::inspect {

namespace {

constexpr float kEpsilon = 1e-7f;

struct Levels {
  std::array<float, 256> p{};  // share of each gray value
  std::array<float, 256> w{};  // cumulative share, summed upwards
  std::vector<int> present;    // gray values that occur
};

Levels MakeLevels(const std::array<uint32_t, 256>& histogram) {
  Levels lv;
  uint64_t total = 0;
  for (uint32_t h : histogram) total += h;
  const float n = static_cast<float>(total);
  float w = 0;
  for (int l = 0; l < 256; ++l) {
    lv.p[l] = static_cast<float>(histogram[l]) / n;
    w = l == 0 ? lv.p[0] : w + lv.p[l];
    lv.w[l] = w;
    if (histogram[l] != 0) lv.present.push_back(l);
  }
  return lv;
}

// within[t] exactly as the single-precision formula gives it. Gray values
// that do not occur add terms of exactly 0 and are skipped.
float ExactWithin(const Levels& lv, int t) {
  const float w = lv.w[t];
  const float lowDiv = w + kEpsilon;
  const float highDiv = 1.0f - w + kEpsilon;
  float lowMean = 0, highMean = 0;
  for (int l : lv.present) {
    const float term = lv.p[l] * static_cast<float>(l);
    if (l <= t) {
      lowMean += term / lowDiv;
    } else {
      highMean += term / highDiv;
    }
  }
  float lowVar = 0, highVar = 0;
  for (int l : lv.present) {
    if (l <= t) {
      const float d = static_cast<float>(l) - lowMean;
      lowVar += d * d * lv.p[l] / lowDiv;
    } else {
      const float d = static_cast<float>(l) - highMean;
      highVar += d * d * lv.p[l] / highDiv;
    }
  }
  return (1.0f - w) * highVar + w * lowVar;
}

}  // namespace

int OtsuThreshold(const std::array<uint32_t, 256>& histogram) {
  const Levels lv = MakeLevels(histogram);
  if (lv.present.empty()) return 128;

  // Estimates from prefix sums of p, p l and p l^2 (exact products in double).
  std::array<double, 256> estimate{};
  double s0 = 0, s1 = 0, s2 = 0, t0 = 0, t1 = 0, t2 = 0;
  for (int l = 0; l < 256; ++l) {
    const double p = lv.p[l];
    t0 += p;
    t1 += p * l;
    t2 += p * l * l;
  }
  for (int t = 0; t < 256; ++t) {
    const double p = lv.p[t];
    s0 += p;
    s1 += p * t;
    s2 += p * t * t;
    const float w = lv.w[t];
    const double lowDiv = static_cast<float>(w + kEpsilon);
    const double highDiv = static_cast<float>(1.0f - w + kEpsilon);
    const double h0 = t0 - s0, h1 = t1 - s1, h2 = t2 - s2;
    const double lowMean = s1 / lowDiv, highMean = h1 / highDiv;
    const double lowVar = std::max(0.0, (s2 - 2 * lowMean * s1 + lowMean * lowMean * s0) / lowDiv);
    const double highVar =
        std::max(0.0, (h2 - 2 * highMean * h1 + highMean * highMean * h0) / highDiv);
    estimate[t] = static_cast<double>(1.0f - w) * highVar + static_cast<double>(w) * lowVar;
  }
  // Single-precision rounding moves a value by far less than this bound
  // (about 300 rounding steps of 6e-8 relative, plus a tiny absolute part
  // from the rounded class means).
  auto bound = [](double v) { return 1e-4 * std::fabs(v) + 1e-3; };
  double ceiling = 3.4e38;
  for (int t = 0; t < 256; ++t) ceiling = std::min(ceiling, estimate[t] + bound(estimate[t]));

  // A t whose value does not occur repeats the value of t - 1 and cannot be
  // strictly smaller, so only t = 0 and the occurring values are candidates.
  float best = 3.4e38f;
  int bestT = 0;
  for (int t = 0; t < 256; ++t) {
    if (t != 0 && histogram[t] == 0) continue;
    if (estimate[t] - bound(estimate[t]) > ceiling) continue;
    const float within = ExactWithin(lv, t);
    if (within < best) {
      best = within;
      bestT = t;
    }
  }
  return bestT == 0 ? 128 : bestT;
}

}  // namespace orvanto::inspect
