// Bitmap files: what the file source reads and what the tool writes.

#include "core/base/bmp_file.h"

#include <gtest/gtest.h>

#include "test_dir.h"

namespace orvanto {
namespace {

void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A bitmap file with a 40-byte header, the given palette and pixel rows (as
// stored, bottom row first unless the height is negative).
std::string BmpBytes(int width, int height, int bpp, const std::vector<uint32_t>& palette,
                     const std::string& rows, uint32_t compression = 0,
                     const std::vector<uint32_t>& masks = {}) {
  std::string s = "BM";
  const uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(palette.size() + masks.size());
  Put(s, off + static_cast<uint32_t>(rows.size()), 4);
  Put(s, 0, 4);
  Put(s, off, 4);
  Put(s, 40, 4);
  Put(s, static_cast<uint32_t>(width), 4);
  Put(s, static_cast<uint32_t>(height), 4);
  Put(s, 1, 2);
  Put(s, static_cast<uint32_t>(bpp), 2);
  Put(s, compression, 4);
  Put(s, static_cast<uint32_t>(rows.size()), 4);
  Put(s, 0, 4);
  Put(s, 0, 4);
  Put(s, static_cast<uint32_t>(palette.size()), 4);
  Put(s, 0, 4);
  for (uint32_t m : masks) Put(s, m, 4);
  for (uint32_t c : palette) Put(s, c, 4);
  return s + rows;
}

TEST(Bmp, TwentyFourAndEightBitRoundTrip) {
  Image bgr(3, 2, 24);
  for (size_t i = 0; i < bgr.pixels().size(); ++i) bgr.pixels()[i] = static_cast<uint8_t>(i * 7);
  Image back;
  ASSERT_TRUE(DecodeBmp(EncodeBmp(bgr), back));
  EXPECT_EQ(back.bitsPerPixel(), 24);
  EXPECT_EQ(back.pixels(), bgr.pixels());

  Image gray(5, 3, 8);
  gray.Row(0)[4] = 9;
  gray.Row(2)[0] = 250;
  ASSERT_TRUE(DecodeBmp(EncodeBmp(gray), back));
  EXPECT_EQ(back.Row(0)[4], 9);
  EXPECT_EQ(back.Row(2)[0], 250);
  EXPECT_EQ(back.palette()[250], 0xFAFAFAu);
  EXPECT_EQ(EncodeBmp(Image(2, 2, 32)), "");
}

TEST(Bmp, EncoderWritesHeadersPaletteAndRowsByteForByte) {
  Image wide(3, 2, 24);  // 9 bytes a row, padded to 12
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) wide.Row(y)[x] = static_cast<uint8_t>(0x10 * y + x + 1);
  Image narrow(1, 1, 24);
  narrow.Row(0)[0] = 0xAA;
  narrow.Row(0)[2] = 0xCC;
  Image gray(5, 2, 8);  // no palette: a gray ramp
  gray.Row(0)[0] = 0x01;
  gray.Row(1)[4] = 0xFE;
  Image coloured(2, 1, 8);
  coloured.palette() = {0x00112233, 0x00445566};
  coloured.Row(0)[1] = 1;

  std::string ramp, partRamp;
  for (uint32_t i = 0; i < 256; ++i) Put(ramp, i * 0x010101u, 4);
  Put(partRamp, 0x00112233, 4);
  Put(partRamp, 0x00445566, 4);
  partRamp += ramp.substr(8);
  struct Case {
    const char* name;
    const Image& image;
    uint32_t fileSize, offBits, pixelBytes, colorsUsed;
    std::string paletteAndRows;  // bottom row first
  } cases[] = {
      {"24-bit, padded rows", wide, 54 + 24, 54, 24, 0,
       std::string("\x11\x12\x13\x14\x15\x16\x17\x18\x19\0\0\0"
                   "\x01\x02\x03\x04\x05\x06\x07\x08\x09\0\0\0",
                   24)},
      {"24-bit, one pixel", narrow, 54 + 4, 54, 4, 0, std::string("\xAA\0\xCC\0", 4)},
      {"8-bit, gray ramp", gray, 54 + 1024 + 16, 54 + 1024, 16, 256,
       ramp + std::string("\0\0\0\0\xFE\0\0\0\x01\0\0\0\0\0\0\0", 16)},
      {"8-bit, own palette", coloured, 54 + 1024 + 4, 54 + 1024, 4, 256,
       partRamp + std::string("\0\x01\0\0", 4)},
  };
  for (const Case& c : cases) {
    std::string expected = "BM";
    Put(expected, c.fileSize, 4);
    Put(expected, 0, 4);  // reserved
    Put(expected, c.offBits, 4);
    Put(expected, 40, 4);
    Put(expected, static_cast<uint32_t>(c.image.width()), 4);
    Put(expected, static_cast<uint32_t>(c.image.height()), 4);  // bottom-up
    Put(expected, 1, 2);                                        // planes
    Put(expected, static_cast<uint32_t>(c.image.bitsPerPixel()), 2);
    Put(expected, 0, 4);  // not compressed
    Put(expected, c.pixelBytes, 4);
    Put(expected, 2835, 4);  // 72 dots per inch, in dots per metre
    Put(expected, 2835, 4);
    Put(expected, c.colorsUsed, 4);
    Put(expected, 0, 4);
    expected += c.paletteAndRows;
    ASSERT_EQ(expected.size(), c.fileSize) << c.name;
    EXPECT_EQ(EncodeBmp(c.image), expected) << c.name;
  }
}

TEST(Bmp, OtherDepthsAndLayoutsLoad) {
  Image image;
  // Top-down 24-bit: the first stored row is the top row.
  ASSERT_TRUE(
      DecodeBmp(BmpBytes(1, -2, 24, {}, std::string("\x01\x02\x03\0\x04\x05\x06\0", 8)), image));
  EXPECT_EQ(image.Row(0)[0], 1);
  EXPECT_EQ(image.Row(1)[0], 4);
  // 32-bit with masks: red in the low byte.
  ASSERT_TRUE(DecodeBmp(
      BmpBytes(1, 1, 32, {}, std::string("\x10\x20\x30\x00", 4), 3, {0xFF, 0xFF00, 0xFF0000}),
      image));
  EXPECT_EQ(image.bitsPerPixel(), 32);
  EXPECT_EQ(image.Row(0)[0], 0x30);  // blue
  EXPECT_EQ(image.Row(0)[2], 0x10);  // red
  // 1-bit with a two-colour palette converts to 24 bits.
  ASSERT_TRUE(
      DecodeBmp(BmpBytes(3, 1, 1, {0x000000, 0xFF8000}, std::string("\x40\0\0\0", 4)), image));
  EXPECT_EQ(image.bitsPerPixel(), 1);
  Image rgb = ToBgr24(image);
  EXPECT_EQ(rgb.Row(0)[3], 0x00);
  EXPECT_EQ(rgb.Row(0)[4], 0x80);
  EXPECT_EQ(rgb.Row(0)[5], 0xFF);
  EXPECT_EQ(rgb.Row(0)[0], 0);
  // Run-length coded 8-bit: a run, end of line, three literal bytes (one too
  // many for the row), end of bitmap.
  ASSERT_TRUE(DecodeBmp(
      BmpBytes(2, 2, 8, {0x010101}, std::string("\x02\x05\0\0\0\x03\x07\x08\x09\0\0\x01", 12), 1),
      image));
  EXPECT_EQ(image.bitsPerPixel(), 8);
  EXPECT_EQ(image.Row(1)[0], 5);
  EXPECT_EQ(image.Row(1)[1], 5);
  EXPECT_EQ(image.Row(0)[0], 7);
  EXPECT_EQ(image.Row(0)[1], 8);
}

TEST(Bmp, BrokenFilesAreRefusedWithoutTrustingTheirSizes) {
  const std::string good = BmpBytes(2, 2, 24, {}, std::string(16, '\x7f'));
  Image image;
  ASSERT_TRUE(DecodeBmp(good, image));
  std::vector<std::string> broken = {
      "",
      "BM",
      good.substr(0, 30),
      good.substr(0, good.size() - 1),
      "XX" + good.substr(2),
      BmpBytes(2, 2, 24, {}, std::string(16, '\0'), 1),         // compressed 24-bit
      BmpBytes(30000, 30000, 8, {}, std::string(16, '\0'), 1),  // runs cannot fill it
      BmpBytes(2, 2, 7, {}, std::string(16, '\0')),             // odd depth
      BmpBytes(0, 2, 24, {}, std::string(16, '\0')),
      BmpBytes(100000, 1, 24, {}, std::string(16, '\0')),
      BmpBytes(30000, 30000, 24, {}, std::string(16, '\0')),
  };
  std::string bigOffset = good;
  bigOffset[10] = '\xff';
  bigOffset[13] = '\x7f';
  broken.push_back(bigOffset);
  image = Image(1, 1, 8);
  for (const std::string& bytes : broken) {
    Status st = DecodeBmp(bytes, image);
    EXPECT_FALSE(st) << bytes.size();
    EXPECT_EQ(st.code(), StatusCode::FormatError);
    EXPECT_EQ(image.width(), 1);  // left as it was
  }
}

TEST(Bmp, OldAndNewHeaders) {
  Image image;
  // The 12-byte header with a palette of three-byte entries.
  std::string core = "BM";
  Put(core, 14 + 12 + 6 + 4, 4);
  Put(core, 0, 4);
  Put(core, 14 + 12 + 6, 4);
  Put(core, 12, 4);
  Put(core, 1, 2);  // width
  Put(core, 1, 2);  // height
  Put(core, 1, 2);
  Put(core, 1, 2);  // 1 bit
  core += std::string("\x00\x00\x00\xff\xff\xff", 6) + std::string("\x80\0\0\0", 4);
  ASSERT_TRUE(DecodeBmp(core, image));
  EXPECT_EQ(image.palette()[1], 0xFFFFFFu);
  EXPECT_EQ(ToBgr24(image).Row(0)[0], 0xFF);

  // A 124-byte header (as newer tools write) with 16-bit 5-6-5 pixels.
  std::string v5 =
      BmpBytes(1, 1, 16, {}, std::string("\x1f\xf8\0\0", 4), 3, {0xF800, 0x07E0, 0x001F});
  v5[14] = 124;
  v5.insert(14 + 40 + 12, std::string(124 - 40 - 12, '\0'));
  v5[10] = static_cast<char>(14 + 124);
  ASSERT_TRUE(DecodeBmp(v5, image));
  Image rgb = ToBgr24(image);
  EXPECT_EQ(rgb.Row(0)[0], 0xFF);  // blue
  EXPECT_EQ(rgb.Row(0)[1], 0x00);  // green
  EXPECT_EQ(rgb.Row(0)[2], 0xFF);  // red
}

// The pixels start at or after the end of the headers and of colour masks
// that follow a 40-byte header; a palette may be shorter than the depth
// allows, so the offset need not lie past a full one.
TEST(Bmp, PixelOffsetLiesAfterTheHeaders) {
  auto withOffset = [](std::string bytes, uint32_t offset) {
    for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    return bytes;
  };
  const std::string plain = BmpBytes(2, 2, 24, {}, std::string(16, '\x7f'));
  const std::string masked =
      BmpBytes(2, 2, 16, {}, std::string(8, '\x7f'), 3, {0xF800, 0x07E0, 0x001F});
  const std::string shortPalette = BmpBytes(4, 1, 8, {0x0000FF, 0x00FF00}, "\x01\x01\x01\x01");
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"offset 0", withOffset(plain, 0), false},
      {"in the file header", withOffset(plain, 14), false},
      {"in the info header", withOffset(plain, 14 + 39), false},
      {"right after the info header", withOffset(plain, 14 + 40), true},
      {"on the colour masks", withOffset(masked, 14 + 40), false},
      {"right after the colour masks", masked, true},
      {"after a palette of two", shortPalette, true},
      {"on the palette", withOffset(shortPalette, 14 + 40), true},
  };
  for (const Case& c : cases) {
    Image image;
    Status st = DecodeBmp(c.bytes, image);
    EXPECT_EQ(st.code(), c.ok ? StatusCode::Ok : StatusCode::FormatError) << c.what;
  }
}

// Run-length codes that reach past a row's end: runs and literal runs are cut
// at the row's end, a delta is held there, and nothing lands on another row.
TEST(Bmp, RunLengthCodesStopAtTheRowsEnd) {
  struct Case {
    const char* what;
    int bpp;
    std::string codes;
    std::vector<uint8_t> bottom, top;  // the rows' bytes as decoded
  } cases[] = {
      {"run past the end",
       8,
       std::string("\x02\x05\x09\x06\0\0\x01\x07\0\x01", 10),
       {5, 5, 6, 6},
       {7, 0, 0, 0}},
      {"literal run past the end",
       8,
       std::string("\x03\x01\0\x03\x07\x08\x09\0\0\0\x01\x04\0\x01", 14),
       {1, 1, 1, 7},
       {4, 0, 0, 0}},
      {"delta past the end, then a run",
       8,
       std::string("\0\x02\xff\0\x02\x03\0\0\x01\x02\0\x01", 12),
       {0, 0, 0, 0},
       {2, 0, 0, 0}},
      {"delta to the next row keeps the column",
       8,
       std::string("\x01\x01\0\x02\x01\x01\x02\x05\0\x01", 10),
       {1, 0, 0, 0},
       {0, 0, 5, 5}},
      {"four-bit run past the end",
       4,
       std::string("\x07\x12\0\0\x02\x34\0\x01", 8),
       {0x12, 0x12, 0, 0},
       {0x34, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Image image;
    ASSERT_TRUE(DecodeBmp(BmpBytes(4, 2, c.bpp, {}, c.codes, c.bpp == 8 ? 1 : 2), image)) << c.what;
    const auto row = [&](int y) {
      return std::vector<uint8_t>(image.Row(y), image.Row(y) + image.stride());
    };
    EXPECT_EQ(row(1), c.bottom) << c.what;
    EXPECT_EQ(row(0), c.top) << c.what;
  }
}

// Millions of full runs on one row: the column stays at the row's end instead
// of running past the largest int, and the last run lands on nothing.
TEST(Bmp, EndlessRunsOnOneRowWriteNothingPastIt) {
  std::string codes;
  const size_t runs = (size_t{1} << 31) / 255 + 2;
  codes.reserve(2 * runs + 8);
  for (size_t i = 0; i < runs; ++i) codes += "\xff\x07";
  codes += std::string("\x10\x09\0\0\x02\x03\0\x01", 8);
  Image image;
  ASSERT_TRUE(DecodeBmp(BmpBytes(4, 2, 8, {}, codes, 1), image));
  EXPECT_EQ(image.pixels(), (std::vector<uint8_t>{3, 3, 0, 0, 7, 7, 7, 7}));
}

// Width x height is held to 64 megapixels before anything is allocated, also
// for run-length files whose few bytes could claim a much larger picture.
TEST(Bmp, PicturesAboveTheMegapixelLimitAreRefused) {
  Image image(1, 1, 8);
  const std::string endOfLines(1 << 18, '\0');
  EXPECT_EQ(DecodeBmp(BmpBytes(32768, 32768, 8, {}, std::string(4200000, '\0'), 1), image).code(),
            StatusCode::FormatError);
  EXPECT_EQ(DecodeBmp(BmpBytes(8192, 8193, 8, {}, endOfLines, 1), image).code(),
            StatusCode::FormatError);
  EXPECT_EQ(image.width(), 1);
  ASSERT_TRUE(DecodeBmp(BmpBytes(8192, 8192, 8, {}, endOfLines, 1), image));
  EXPECT_EQ(static_cast<int64_t>(image.width()) * image.height(), kMaxBmpPixels);
}

class BmpFile : public test::TempDirTest {};

TEST_F(BmpFile, WritesAndReadsFiles) {
  Image gray(4, 4, 8);
  gray.Row(3)[3] = 42;
  ASSERT_TRUE(WriteBmpFile(dir() / "a.bmp", gray));
  Image back;
  ASSERT_TRUE(ReadBmpFile(dir() / "a.bmp", back));
  EXPECT_EQ(back.Row(3)[3], 42);
  EXPECT_EQ(ReadBmpFile(dir() / "missing.bmp", back).code(), StatusCode::FileNotFound);
  EXPECT_FALSE(WriteBmpFile(dir() / "b.bmp", Image(2, 2, 16)));
}

TEST_F(BmpFile, FilesLargerThanAnyPictureAreNotRead) {
  const auto path = dir() / "huge.bmp";
  WriteAll(path, "BM");
  std::filesystem::resize_file(path, kMaxBmpFileBytes + 1);  // sparse: costs no disk
  Image image;
  Status st = ReadBmpFile(path, image);
  EXPECT_EQ(st.code(), StatusCode::FileOpenFailed);
  EXPECT_NE(st.detail().find("file too large"), std::string::npos) << st.detail();
}

}  // namespace
}  // namespace orvanto
