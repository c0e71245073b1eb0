/*
 * A slow, pixel-by-pixel model of the inspection steps on a work area of 1200 rows by 4800 bytes,
 * where 0 is object and 255 is background. GrabGray must come first, since it sets rect_, and
 * every later step reads and writes only rect_ and its two-pixel margin. Binarize thresholds with
 * ReferenceOtsu; GrowObjects and ShrinkObjects each look at a 5 x 5 neighbourhood of a copy of the
 * area. LabelObjects floods each object into the second buffer and lists those within the size
 * range.
 */
#include "reference_steps.h"

#include <algorithm>
#include <cstdio>

namespace orvanto::inspect::reference {

// For every t, the within-class variance is the weighted sum of the variances of levels 0..t and
// t+1..255. The first smallest value wins, because the comparison is strict. With only levels 0
// and 200, t = 0 already gives 0, so the result falls back to 128.
int ReferenceOtsu(const std::array<uint32_t, 256>& h) {
  uint64_t total = 0;
  for (uint32_t v : h) total += v;
  float p[256], w[256];
  for (int l = 0; l < 256; ++l) p[l] = static_cast<float>(h[l]) / static_cast<float>(total);
  w[0] = p[0];
  for (int t = 1; t < 256; ++t) w[t] = w[t - 1] + p[t];
  // The small e keeps the divisions finite when one side holds no pixels.
  const float e = 1e-7f;
  float best = 3.4e38f;
  int bestT = 0;
  for (int t = 0; t < 256; ++t) {
    float lowMean = 0, highMean = 0, lowVar = 0, highVar = 0;
    for (int l = 0; l <= t; ++l) lowMean += p[l] * static_cast<float>(l) / (w[t] + e);
    for (int l = t + 1; l < 256; ++l) highMean += p[l] * static_cast<float>(l) / (1 - w[t] + e);
    for (int l = 0; l <= t; ++l)
      lowVar +=
          (static_cast<float>(l) - lowMean) * (static_cast<float>(l) - lowMean) * p[l] / (w[t] + e);
    for (int l = t + 1; l < 256; ++l)
      highVar += (static_cast<float>(l) - highMean) * (static_cast<float>(l) - highMean) * p[l] /
                 (1 - w[t] + e);
    const float within = (1 - w[t]) * highVar + w[t] * lowVar;
    if (within < best) {
      best = within;
      bestT = t;
    }
  }
  return bestT == 0 ? 128 : bestT;
}

// Both buffers start as background; rows2_ is written only by labelling.
ReferenceSteps::ReferenceSteps() : rows1_(1200 * 4800, 255), rows2_(1200 * 4800, 255) {}

// Resets the ring two pixels wide around rect_ to background, skipping positions outside the work
// area, so values left by an earlier frame never act as neighbours.
void ReferenceSteps::ClearMargin() {
  for (int y = rect_.top - 2; y < rect_.bottom() + 2; ++y)
    for (int x = rect_.left - 2; x < rect_.right() + 2; ++x) {
      bool inside = x >= rect_.left && x < rect_.right() && y >= rect_.top && y < rect_.bottom();
      if (!inside && InWork(x, y)) rows1_[Index(x, y)] = 255;
    }
}

void ReferenceSteps::GrabGray(const ImageView& picture, const Rect& rect) {
  rect_ = rect;
  for (int y = rect.top; y < rect.bottom(); ++y)
    for (int x = rect.left; x < rect.right(); ++x) {
      const uint8_t* px = picture.Row(y) + x * (picture.bitsPerPixel / 8);
      // The gray value is the truncated mean of the three bytes, so 10, 20 and 31 give 20; other
      // depths take the first byte.
      rows1_[Index(x, y)] =
          picture.bitsPerPixel == 24 ? static_cast<uint8_t>((px[0] + px[1] + px[2]) / 3) : px[0];
    }
  ClearMargin();
}

int ReferenceSteps::OtsuThreshold() const {
  std::array<uint32_t, 256> h{};
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) ++h[rows1_[Index(x, y)]];
  return ReferenceOtsu(h);
}

// A pixel equal to t is background for dark objects and object for bright ones.
int ReferenceSteps::Binarize(bool bright) {
  const int t = OtsuThreshold();
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) {
      uint8_t& g = rows1_[Index(x, y)];
      if (!bright) {
        g = g < t ? 0 : 255;
      } else {
        g = g < t ? 255 : 0;
      }
    }
  return t;
}

// Reads a copy and clears rect_ and margin first. A pixel becomes object only when a different
// source object pixel lies within two rows and two columns of it, so a lone object pixel leaves a
// 5 x 5 ring with a background centre. Object marks can land in the margin.
void ReferenceSteps::GrowObjects() {
  std::vector<uint8_t> source = rows1_;
  ClearMargin();
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) rows1_[Index(x, y)] = 255;
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) {
      if (source[Index(x, y)] != 0) continue;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (dx == 0 && dy == 0) continue;
          if (InWork(x + dx, y + dy)) rows1_[Index(x + dx, y + dy)] = 0;
        }
    }
}

// Works on a copy, so removals do not cascade within a pass. An object pixel survives only if
// every neighbour inside the work area was object; neighbours beyond the work area are ignored.
void ReferenceSteps::ShrinkObjects() {
  std::vector<uint8_t> source = rows1_;
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) {
      if (source[Index(x, y)] != 0) continue;
      bool keep = true;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (dx == 0 && dy == 0) continue;
          if (InWork(x + dx, y + dy) && source[Index(x + dx, y + dy)] != 0) keep = false;
        }
      if (!keep) rows1_[Index(x, y)] = 255;
    }
}

// Labels are bytes counted from 1, which never equals 0. The check after each pixel stops the scan
// as soon as a 51st object is labelled, and the list keeps the entries added so far.
int ReferenceSteps::LabelObjects(int sizeMin, int sizeMax, std::vector<std::string>& list) {
  list.clear();
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) rows2_[Index(x, y)] = rows1_[Index(x, y)];
  int counter = 0;
  for (int y = rect_.top; y < rect_.bottom(); ++y)
    for (int x = rect_.left; x < rect_.right(); ++x) {
      if (rows2_[Index(x, y)] == 0) {
        ++counter;
        FillObject(x, y, counter, sizeMin, sizeMax, list);
      }
      if (counter > 50) return -1;
    }
  return 1;
}

void ReferenceSteps::FillObject(int column, int row, int label, int sizeMin, int sizeMax,
                                std::vector<std::string>& list) {
  const auto value = static_cast<uint8_t>(label);
  rows2_[Index(column, row)] = value;
  long long area = 1, xSum = column, ySum = row;
  static const int kSteps[8][2] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                   {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
  bool changed = true;
  // Repeats whole passes until one spreads nothing. Pixels labelled earlier in a pass already
  // spread later in the same pass.
  while (changed) {
    changed = false;
    for (int y = rect_.top; y < rect_.bottom(); ++y)
      for (int x = rect_.left; x < rect_.right(); ++x) {
        if (rows2_[Index(x, y)] != value) continue;
        for (const auto& s : kSteps) {
          // Clamping keeps neighbours inside rect_; at an edge the step lands on an already
          // labelled pixel and adds nothing.
          const int nx = std::clamp(x + s[0], rect_.left, rect_.right() - 1);
          const int ny = std::clamp(y + s[1], rect_.top, rect_.bottom() - 1);
          if (rows2_[Index(nx, ny)] == 0) {
            rows2_[Index(nx, ny)] = value;
            ++area;
            xSum += nx;
            ySum += ny;
            changed = true;
          }
        }
      }
  }
  // Objects outside the size range stay labelled and keep their number, but are not listed.
  if (area < sizeMin || area > sizeMax) return;
  const float x = static_cast<float>(xSum) / static_cast<float>(area);
  const float y = static_cast<float>(ySum) / static_cast<float>(area);
  char buf[96];
  // Pixels (3,4) and (4,4) as label 1 give "1,2,3.5000000,4.0000000".
  std::snprintf(buf, sizeof buf, "%d,%lld,%.7f,%.7f", label, area, static_cast<double>(x),
                static_cast<double>(y));
  list.push_back(buf);
}

}  // namespace orvanto::inspect::reference
