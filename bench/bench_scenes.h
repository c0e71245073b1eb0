#pragma once
// Synthetic camera pictures for the benchmarks: large round dark parts on a
// light, noisy background, with small specks that noise removal takes away.

#include <cstdint>

#include "core/base/image.h"

namespace orvanto::bench {

// A 24-bit picture of the given size with `parts` round parts of radius
// minRadius to maxRadius and `specks` dark specks of one or two pixels.
Image PartsScene(int width, int height, int parts, int minRadius, int maxRadius, int specks,
                 uint32_t seed);

}  // namespace orvanto::bench
