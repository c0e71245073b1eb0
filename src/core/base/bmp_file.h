#pragma once
// Bitmap files (.bmp) as the file source and the snapshots use them.
//
// Reading accepts bitmaps of 1, 4, 8, 16, 24 and 32 bits per pixel
// (uncompressed; run-length coded 4- and 8-bit; 16- and 32-bit also with
// colour masks), with the old 12-byte header or the 40-, 52-, 56-, 108- or
// 124-byte ones, stored bottom-up or top-down. Every size in the headers is checked against the
// bytes that are really there. 16- and 32-bit pixels are stored as 0RRRRRGGGGGBBBBB and blue,
// green, red, unused, whatever masks the file had.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/image.h"
#include "core/base/status.h"

namespace orvanto {

// The largest width or height accepted from a file.
inline constexpr int kMaxBmpSide = 32768;
// The largest width x height accepted from a file, far above any camera's.
inline constexpr std::int64_t kMaxBmpPixels = std::int64_t{64} << 20;
// The largest file read as a picture: the largest picture at 32 bits per
// pixel, with a megabyte to spare for headers and palette.
inline constexpr std::uint64_t kMaxBmpFileBytes =
    static_cast<std::uint64_t>(kMaxBmpPixels) * 4 + (std::uint64_t{1} << 20);

Status DecodeBmp(std::string_view bytes, Image& image);
Status ReadBmpFile(const std::filesystem::path& path, Image& image);

// The file bytes of a 24-bit or 8-bit picture (an 8-bit picture without a
// palette gets a gray ramp). Other depths, and pictures too large for the
// file's 32-bit sizes, give an empty text.
std::string EncodeBmp(const Image& image);
Status WriteBmpFile(const std::filesystem::path& path, const Image& image);

// The picture as 24 bits per pixel (palette applied to pictures of up to 8
// bits); a 24-bit picture is copied as it is. Callers that only need a
// 24-bit picture to paint on keep 24- and 8-bit pictures as they are.
Image ToBgr24(const Image& image);

}  // namespace orvanto
