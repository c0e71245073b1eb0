/*
 * Builds a synthetic 24-bit scene of dark round discs and specks on a lightly shaded, noisy
 * background. Every random choice comes from one mt19937 seeded by `seed`, so the same arguments
 * give the same picture. Width and height must be positive, because positions are drawn modulo
 * them.
 */
#include "bench_scenes.h"

#include <algorithm>
#include <random>

namespace orvanto::bench {

Image PartsScene(int width, int height, int parts, int minRadius, int maxRadius, int specks,
                 uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  Image image(width, height, 24);
  // Background with a gentle left-to-right shading.
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < width; ++x) {
      // Brightness rises from 185 at the left edge towards 205. For width 1280 and x = 640: 185 +
      // 20 * 640 / 1280 = 195.
      const int base = 185 + 20 * x / std::max(1, width);
      for (int c = 0; c < 3; ++c)
        row[3 * x + c] = static_cast<uint8_t>(std::clamp(base + noise(rng), 0, 255));
    }
  }
  auto darken = [&](int x, int y) {
    // Clipping here lets discs near the edges, and the second pixel of a speck on the last column,
    // fall partly outside without writing outside the image.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = image.Row(y) + 3 * x;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(55 + noise(rng), 0, 255));
  };
  std::uniform_int_distribution<int> radius(minRadius, maxRadius);
  for (int i = 0; i < parts; ++i) {
    const int r = radius(rng);
    const int cx = static_cast<int>(rng() % static_cast<uint32_t>(width));
    const int cy = static_cast<int>(rng() % static_cast<uint32_t>(height));
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) darken(x, y);
  }
  for (int i = 0; i < specks; ++i) {
    const int x = static_cast<int>(rng() % static_cast<uint32_t>(width));
    const int y = static_cast<int>(rng() % static_cast<uint32_t>(height));
    darken(x, y);
    // Odd-numbered specks get a second pixel to the right, so half the specks are two pixels wide.
    if (i % 2) darken(x + 1, y);
  }
  return image;
}

}  // namespace orvanto::bench
