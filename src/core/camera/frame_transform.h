#pragma once
// Orientation of a pane's frame: mirror (bit 0) and flip (bit 1), in place.

#include <cstdint>

namespace orvanto::camera {

enum OrientationBits : int { kMirror = 1, kFlip = 2 };

// Transforms a picture of 3 bytes per pixel in place: code 1 mirrors left to
// right, 2 turns it upside down, 3 does both (a half turn). Other codes and
// pictures of another depth are left as they are.
void TransformFrame(std::uint8_t* data, int width, int height, int stride, int bitsPerPixel,
                    int code);

// Copies a picture of 3 bytes per pixel turned by `code` (as TransformFrame)
// in one pass over it: what a tick does with a new camera frame. The two
// pictures are the same size and do not overlap; an unknown code copies.
void CopyFrame(const std::uint8_t* from, int fromStride, std::uint8_t* to, int toStride, int width,
               int height, int code);

}  // namespace orvanto::camera
