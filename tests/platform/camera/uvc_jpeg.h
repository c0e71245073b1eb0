#pragma once
// A Motion-JPEG frame as a USB camera sends it, for the tests, the simulated
// cameras and the bench: 4:2:2 sampling, and without the standard Huffman
// tables (the DHT segments), which UVC cameras leave out.

// clang-format off
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <jpeglib.h>
// clang-format on

namespace orvanto::test {

// The JPEG without the DHT segments before its scan.
inline std::vector<std::uint8_t> WithoutHuffmanTables(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::uint8_t> stripped(jpeg.begin(), jpeg.begin() + 2);
  std::size_t i = 2;
  while (i + 4 <= jpeg.size() && jpeg[i] == 0xff) {
    const int marker = jpeg[i + 1];
    const std::size_t len = static_cast<std::size_t>(jpeg[i + 2] << 8 | jpeg[i + 3]);
    if (marker == 0xda) {
      stripped.insert(stripped.end(), jpeg.begin() + static_cast<long>(i), jpeg.end());
      break;
    }
    if (marker != 0xc4)
      stripped.insert(stripped.end(), jpeg.begin() + static_cast<long>(i),
                      jpeg.begin() + static_cast<long>(i + 2 + len));
    i += 2 + len;
  }
  return stripped;
}

// Encodes a width x height picture whose rows `row(y)` gives as pointers to
// width x 3 bytes in `space` (JCS_RGB or JCS_EXT_BGR), 4:2:2, at `quality`;
// without the Huffman tables unless `withTables`.
template <typename Row>
std::vector<std::uint8_t> EncodeUvcJpeg(int width, int height, int quality, J_COLOR_SPACE space,
                                        Row&& row, bool withTables = false) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.comp_info[0].h_samp_factor = 2;
  c.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = const_cast<JSAMPROW>(row(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return withTables ? bytes : WithoutHuffmanTables(bytes);
}

}  // namespace orvanto::test
