/*
 * Reads and writes Windows bitmap files in memory. DecodeBmp checks the headers and rejects sizes
 * and formats it does not handle. It confirms the pixel bytes are present before allocating, then
 * fills the palette and either run-length decodes or copies the rows, top-down into the Image.
 * Masked 16- and 32-bit pixels are turned into the plain 5-5-5 and BGRX layouts. EncodeBmp writes
 * only uncompressed 24- and 8-bit pictures, bottom-up. ToBgr24 expands any depth to 24-bit
 * blue-green-red.
 */
#include "core/base/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/base/file_io.h"

namespace orvanto {

namespace {

// These are little-endian field readers; the caller must keep at + 1 (for U32, at + 3) inside the
// buffer.
uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

Status Bad(const std::string& what) { return {StatusCode::FormatError, what}; }

// One channel of a masked pixel scaled to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  // For mask 0x03E0 the shift is 5 and the width is 5 bits, so the value 31 scales to
  // (31·255+15)/31 = 255 and 16 scales to 132. Masks of 8 or more bits keep their top 8 bits.
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t bits = static_cast<uint32_t>(std::popcount(mask >> shift));
  uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return v >> (bits - 8);
  uint32_t top = (1u << bits) - 1;
  return (v * 255 + top / 2) / top;
}

struct Masks {
  uint32_t red = 0, green = 0, blue = 0;
};

// Pixel `x` of a row of 4- or 8-bit pixels.
void SetIndex(Image& image, int x, int y, uint32_t value) {
  // Out-of-range writes are dropped; this is how codes past the picture are skipped.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  uint8_t* row = image.Row(y);
  if (image.bitsPerPixel() == 8) {
    row[x] = static_cast<uint8_t>(value);
  } else {
    // In 4-bit rows the even column is the high nibble: column 0 uses shift 4 and column 1 uses
    // shift 0.
    const int shift = x % 2 ? 0 : 4;
    row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0xF << shift)) | ((value & 0xF) << shift));
  }
}

// Run-length coded 8- or 4-bit pixels (stored bottom-up). Whatever the codes
// leave out stays 0; codes past the picture are skipped. The column never
// leaves [0, width]: a run or a delta that reaches past the row's end stops
// there, and what it had for the pixels beyond is dropped.
void DecodeRle(std::string_view data, Image& image) {
  const bool four = image.bitsPerPixel() == 4;
  const int width = image.width();
  int x = 0, row = 0;  // row counts from the bottom
  size_t i = 0;
  auto y = [&] { return image.height() - 1 - row; };
  auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(data[at])); };
  // Of `count` pixels from the current column, those still on the row.
  auto onRow = [&](uint32_t count) {
    // At x = 1275 on a 1280-wide row, a count of 10 yields 5.
    return static_cast<int>(std::min<uint32_t>(count, static_cast<uint32_t>(width - x)));
  };
  while (i + 1 < data.size() && row < image.height()) {
    // Each code is two bytes. A nonzero first byte repeats the second byte that many times; a zero
    // first byte is an escape chosen by the second byte.
    const uint32_t count = byte(i), value = byte(i + 1);
    i += 2;
    if (count > 0) {
      const int n = onRow(count);
      // A 4-bit run alternates the value's high and low nibble, starting with the high nibble at k
      // = 0.
      for (int k = 0; k < n; ++k)
        SetIndex(image, x + k, y(), four ? (k % 2 ? value & 0xF : value >> 4) : value);
      x += n;
    } else if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      // A delta cut short ends decoding. Its right step is clipped to the row, but its down step
      // is not, and a row past the top ends the loop.
      if (i + 1 >= data.size()) return;
      x += onRow(byte(i));
      row += static_cast<int>(byte(i + 1));
      i += 2;
    } else {
      // In absolute mode, `value` pixels follow literally, two per byte at 4 bits. So 5 pixels
      // take 3 bytes, and the padding byte brings that to 4.
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (i + bytes > data.size()) return;
      const int n = onRow(value);
      for (int k = 0; k < n; ++k) {
        const uint32_t b = byte(i + static_cast<size_t>(four ? k / 2 : k));
        SetIndex(image, x + k, y(), four ? (k % 2 ? b & 0xF : b >> 4) : b);
      }
      x += n;
      i += bytes + (bytes % 2);  // runs keep 16-bit alignment
    }
  }
}

}  // namespace

Status DecodeBmp(std::string_view b, Image& image) {
  // The 26 bytes are the file header plus the smallest (12-byte core) info header, which is enough
  // to read infoSize.
  if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return Bad("not a bitmap file");
  const uint32_t offBits = U32(b, 10);
  const uint32_t infoSize = U32(b, 14);
  // The core header has 16-bit width and height and no compression or colour-count fields. The
  // other headers share the 40-byte layout at the same offsets.
  const bool core = infoSize == 12;
  if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
      infoSize != 108 && infoSize != 124)
    return Bad("unknown bitmap header");
  if (b.size() < 14 + static_cast<size_t>(infoSize)) return Bad("bitmap header cut short");

  int64_t width, height;
  uint32_t bpp, compression = 0, colorsUsed = 0;
  if (core) {
    width = U16(b, 18);
    height = U16(b, 20);
    bpp = U16(b, 24);
  } else {
    width = static_cast<int32_t>(U32(b, 18));
    height = static_cast<int32_t>(U32(b, 22));
    bpp = U16(b, 28);
    compression = U32(b, 30);
    colorsUsed = U32(b, 46);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxBmpSide || height > kMaxBmpSide)
    return Bad("bitmap size out of range");
  if (width * height > kMaxBmpPixels) return Bad("bitmap larger than 64 megapixels");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Bad("unsupported bits per pixel");
  const bool masked = compression == 3 || compression == 6;
  // RLE8 is accepted only at 8 bits and RLE4 only at 4 bits; the mask compressions are accepted
  // only at 16 or 32 bits.
  const bool rle = (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4);
  if (compression != 0 && !rle && !(masked && (bpp == 16 || bpp == 32)))
    return Bad("unsupported bitmap compression");
  if (rle && topDown) return Bad("run-length coded bitmaps are stored bottom-up");

  // Colour masks: inside the larger headers, else right after the 40-byte one.
  size_t afterHeader = 14 + static_cast<size_t>(infoSize);
  Masks masks;
  if (masked) {
    size_t at = 14 + 40;
    // With a 40-byte header, the three masks follow it and push the earliest pixel start 12 bytes
    // later. Larger headers hold the masks at the same offset, 54.
    if (infoSize == 40) afterHeader += 12;
    if (b.size() < at + 12) return Bad("bitmap colour masks cut short");
    masks = {U32(b, at), U32(b, at + 4), U32(b, at + 8)};
  } else if (bpp == 16) {
    masks = {0x7C00, 0x03E0, 0x001F};
  } else if (bpp == 32) {
    masks = {0xFF0000, 0xFF00, 0xFF};
  }

  // The pixels follow the headers and masks; a palette may be shorter than
  // the depth allows, so it does not move the earliest place they may start.
  if (offBits < afterHeader) return Bad("bitmap pixels overlap its headers");

  // The pixels must all be there before anything is allocated for them; run
  // codes cover at most 255 pixels per two bytes.
  const size_t rowBytes =
      static_cast<size_t>(Image::RowBytes(static_cast<int>(width), static_cast<int>(bpp)));
  const size_t need = rowBytes * static_cast<size_t>(height);
  if (offBits > b.size()) return Bad("bitmap pixels cut short");
  const size_t have = b.size() - offBits;
  // Run codes cover at most 255 pixels per two bytes, with slack of 256 per row. A 100 × 100
  // picture passes with any two bytes, while 4000 × 4000 needs at least 58730 bytes. Doubles keep
  // the products from overflowing.
  if (rle ? have < 2 || static_cast<double>(width) * static_cast<double>(height) >
                            255.0 * static_cast<double>(have) + 256.0 * static_cast<double>(height)
          : have < need)
    return Bad("bitmap pixels cut short");

  Image out(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp));
  if (bpp <= 8) {
    const size_t entry = core ? 3 : 4;
    // A colorsUsed of 0 means the full 2^bpp entries. The count is then limited to the depth and
    // to the entries that fit between the headers and offBits.
    size_t count = colorsUsed != 0 ? colorsUsed : (size_t{1} << bpp);
    count = std::min<size_t>(count, size_t{1} << bpp);
    size_t end = std::min<size_t>(b.size(), offBits);
    // For an 8-bit file with colorsUsed 0, afterHeader 54 and offBits 118, room is 16 entries, so
    // 16 are read and the rest of the 256 stay 0.
    size_t room = end > afterHeader ? (end - afterHeader) / entry : 0;
    count = std::min(count, room);
    out.palette().resize(size_t{1} << bpp, 0);
    for (size_t i = 0; i < count; ++i) {
      size_t at = afterHeader + i * entry;
      // Each entry's blue, green and red bytes pack into 0xRRGGBB. A core entry's 3 bytes and the
      // first 3 bytes of a 4-byte entry are read the same way.
      out.palette()[i] = static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
                         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
                         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16;
    }
  }

  if (rle) {
    DecodeRle(b.substr(offBits), out);
    image = std::move(out);
    return Status::Ok();
  }
  for (int64_t y = 0; y < height; ++y) {
    int64_t fileRow = topDown ? y : height - 1 - y;
    const char* src = b.data() + offBits + static_cast<size_t>(fileRow) * rowBytes;
    uint8_t* dst = out.Row(static_cast<int>(y));
    if (bpp == 16 || bpp == 32) {
      // Bring every mask layout to the plain one.
      for (int64_t x = 0; x < width; ++x) {
        size_t at = static_cast<size_t>(offBits + static_cast<size_t>(fileRow) * rowBytes) +
                    static_cast<size_t>(x) * (bpp / 8);
        uint32_t px = bpp == 16 ? U16(b, at) : U32(b, at);
        uint32_t r = Channel(px, masks.red), g = Channel(px, masks.green),
                 bl = Channel(px, masks.blue);
        if (bpp == 16) {
          // Only each channel's top 5 bits are kept: red 255, green 128 and blue 0 give 0x7E00.
          uint32_t v = (r >> 3) << 10 | (g >> 3) << 5 | (bl >> 3);
          dst[2 * x] = static_cast<uint8_t>(v & 0xFF);
          dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        } else {
          dst[4 * x] = static_cast<uint8_t>(bl);
          dst[4 * x + 1] = static_cast<uint8_t>(g);
          dst[4 * x + 2] = static_cast<uint8_t>(r);
          dst[4 * x + 3] = 0;
        }
      }
    } else {
      std::memcpy(dst, src, rowBytes);
    }
  }
  image = std::move(out);
  return Status::Ok();
}

Status ReadBmpFile(const std::filesystem::path& path, Image& image) {
  std::string bytes;
  Status st = ReadFileBytes(path, bytes, kMaxBmpFileBytes);
  if (!st) return st;
  st = DecodeBmp(bytes, image);
  // The path is put in front of a decode failure's detail; read failures keep their own message.
  if (!st) return {st.code(), path.string() + ": " + st.detail()};
  return st;
}

std::string EncodeBmp(const Image& image) {
  const int bpp = image.bitsPerPixel();
  if ((bpp != 24 && bpp != 8) || image.empty()) return {};
  const uint32_t paletteBytes = bpp == 8 ? 256 * 4 : 0;
  const uint32_t offBits = 14 + 40 + paletteBytes;
  const uint64_t allPixelBytes =
      static_cast<uint64_t>(image.stride()) * static_cast<uint64_t>(image.height());
  // The file-size field must hold offBits plus the pixel bytes, so a 24-bit 40000 × 40000 picture
  // (4.8 GB) is refused here.
  if (allPixelBytes > UINT32_MAX - offBits) return {};  // the file's sizes are 32 bits
  const auto pixelBytes = static_cast<uint32_t>(allPixelBytes);
  std::string out;
  out.reserve(offBits + pixelBytes);
  out += "BM";
  Put32(out, offBits + pixelBytes);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(image.width()));
  Put32(out, static_cast<uint32_t>(image.height()));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bpp));
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, bpp == 8 ? 256 : 0);
  Put32(out, 0);
  // Entries beyond the picture's palette are filled with a grey ramp, so index 128 becomes
  // 0x808080.
  for (uint32_t i = 0; i < paletteBytes / 4; ++i)
    Put32(out, i < image.palette().size() ? image.palette()[i] : i * 0x010101u);
  // A positive height in the header means bottom-up rows, so the last image row is written first.
  for (int y = image.height() - 1; y >= 0; --y)
    out.append(reinterpret_cast<const char*>(image.Row(y)), static_cast<size_t>(image.stride()));
  return out;
}

Status WriteBmpFile(const std::filesystem::path& path, const Image& image) {
  const int bpp = image.bitsPerPixel();
  // The depth is checked here as well, so a depth error is told apart from the size error that an
  // empty result from EncodeBmp then means.
  if (bpp != 24 && bpp != 8)
    return {StatusCode::InvalidArgument, "only 24-bit and 8-bit pictures are written"};
  std::string bytes = EncodeBmp(image);
  if (bytes.empty()) return {StatusCode::InvalidArgument, "picture too large for a bitmap file"};
  return WriteFileAtomic(path, bytes);
}

Image ToBgr24(const Image& image) {
  const int bpp = image.bitsPerPixel();
  Image out(image.width(), image.height(), 24);
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* src = image.Row(y);
    uint8_t* dst = out.Row(y);
    for (int x = 0; x < image.width(); ++x) {
      uint32_t rgb = 0;
      if (bpp <= 8) {
        int perByte = 8 / bpp;
        // Pixels are packed high bits first: at 4 bits, x = 0 shifts by 4 and x = 1 by 0; at 1
        // bit, x = 2 shifts by 5.
        int shift = 8 - bpp * (x % perByte + 1);
        uint32_t index = (src[x / perByte] >> shift) & ((1u << bpp) - 1);
        // An index past the palette falls back to the grey ramp, index × 0x010101.
        rgb = index < image.palette().size() ? image.palette()[index] : index * 0x010101u;
      } else if (bpp == 16) {
        uint32_t px = src[2 * x] | static_cast<uint32_t>(src[2 * x + 1]) << 8;
        rgb = Channel(px, 0x7C00) << 16 | Channel(px, 0x03E0) << 8 | Channel(px, 0x001F);
      } else {
        const uint8_t* p = src + x * (bpp / 8);
        rgb = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
      }
      dst[3 * x] = static_cast<uint8_t>(rgb & 0xFF);
      dst[3 * x + 1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
      dst[3 * x + 2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    }
  }
  return out;
}

}  // namespace orvanto
