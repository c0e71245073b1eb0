// orvanto-cli inspect: verdicts, objects, messages and exit codes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_runner.h"
#include "core/base/bmp_file.h"
#include "test_dir.h"

namespace orvanto {
namespace {

using test::RunCli;

// Dark 9 x 9 squares on a light 24-bit picture, with one pixel of a middle
// gray below each (so that the dark value itself lies below the threshold).
Image Scene(int width, int height, const std::vector<std::pair<int, int>>& centres) {
  // Every pixel starts at 210. Pixels within 4 of a centre on both axes become 30, and the pixel 9
  // rows below the centre becomes 100. For example, the centre (10, 10) darkens x and y from 6 to
  // 14 and makes (10, 19) gray.
  Image image(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int v = 210;
      for (auto [cx, cy] : centres) {
        if (std::abs(x - cx) <= 4 && std::abs(y - cy) <= 4) v = 30;
        if (x == cx && y == cy + 9) v = 100;
      }
      // A 24-bit row holds 3 bytes per pixel, and all three are set equal, so every pixel is gray.
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
    }
  return image;
}

// Parameters under which the four-square scene passes and a fifth square gives "Count,NG".
const char* kFourObjects = "0,0,0,3000,20,4,4,25/n0,0/n0,0/n0,0/n0,0";

class CliInspect : public test::TempDirTest {
 protected:
  // The file goes into the fixture's directory. A failed write is recorded with EXPECT, and the
  // path is returned anyway.
  std::string Picture(const Image& image, const char* name = "scene.bmp") {
    EXPECT_TRUE(WriteBmpFile(dir() / name, image));
    return (dir() / name).string();
  }
};

TEST_F(CliInspect, VerdictsAndPaneAsJson) {
  const std::string four = Picture(Scene(100, 40, {{10, 10}, {30, 10}, {50, 10}, {70, 10}}));
  auto r =
      RunCli({"inspect", four, "--bounds", "0,0,100,40", "--mask", "1", "--params", kFourObjects});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"verdicts\": [{\"rect\": [0, 0, 100, 40], \"code\": 0, \"text\": \"OK\"}], "
            "\"pane\": \"OK\"}\n");

  // The fifth square at (90, 25) lies inside the same frame as the other four.
  const std::string five =
      Picture(Scene(100, 40, {{10, 10}, {30, 10}, {50, 10}, {70, 10}, {90, 25}}), "five.bmp");
  r = RunCli({"inspect", five, "--bounds", "0,0,100,40", "--mask", "1", "--params", kFourObjects});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"code\": 1, \"text\": \"Count,NG\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"pane\": \"NG\""), std::string::npos);

  // Mask 0: nothing is inspected.
  r = RunCli({"inspect", five, "--bounds", "0,0,100,40", "--mask", "0", "--params", "x"});
  EXPECT_EQ(r.out, "{\"verdicts\": [], \"pane\": \"\"}\n");
}

// The bounds -40,-30 minus the offset -40,-30 give the rect 0,0 in picture coordinates. The copy
// 20 to the right covers x from 20 to 120, where the square at x = 10 no longer lies, so it is the
// copy that is expected to fail with Count,NG. Each object is listed with its number, 81 pixels
// (one 9 by 9 square) and its centre.
TEST_F(CliInspect, OffsetCopiesAndObjects) {
  const std::string path = Picture(Scene(100, 40, {{10, 10}, {30, 10}, {50, 10}, {70, 10}}));
  // The picture sits at (-40, -30) in the pane; the frame's bounds are pane
  // coordinates. Two copies 20 apart along x.
  auto r = RunCli({"inspect", path, "--bounds", "-40,-30,100,40", "--offset", "-40,-30", "--mask",
                   "1", "--params", kFourObjects, "--repeat", "2,1,20,0", "--objects"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"verdicts\": [{\"rect\": [0, 0, 100, 40], \"code\": 0, \"text\": \"OK\"}, "
            "{\"rect\": [0, 0, 100, 40], \"code\": 0, \"text\": \"OK\"}, "
            "{\"rect\": [20, 0, 120, 40], \"code\": 1, \"text\": \"Count,NG\"}], "
            "\"pane\": \"NG\", \"objects\": [[1, 81, 10.0000000, 10.0000000], "
            "[2, 81, 30.0000000, 10.0000000], [3, 81, 50.0000000, 10.0000000], "
            "[4, 81, 70.0000000, 10.0000000]]}\n");
}

TEST_F(CliInspect, BinaryPictureShowsObjectsBlackOnWhite) {
  const std::string path = Picture(Scene(60, 30, {{20, 15}}));
  const std::string out = (dir() / "binary.bmp").string();
  auto r = RunCli({"inspect", path, "--bounds", "10,5,40,20", "--mask", "1", "--params",
                   "0,0,0,3000,20,1,1,25/n0,0/n0,0/n0,0/n0,0", "--binary", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Image shown;
  ASSERT_TRUE(ReadBmpFile(out, shown));
  ASSERT_EQ(shown.bitsPerPixel(), 24);
  // Checks the first byte of three pixels: one inside the square, one in the frame's background,
  // and one outside the frame.
  EXPECT_EQ(shown.Row(15)[3 * 20], 0);    // object
  EXPECT_EQ(shown.Row(22)[3 * 40], 255);  // background inside the frame
  EXPECT_EQ(shown.Row(2)[3 * 2], 210);    // outside: as it was
}

// An all-zero 8-bit picture passes with code 0 and nothing on standard error.
TEST_F(CliInspect, OtherDepthsReportTheFormatMessage) {
  const std::string path = Picture(Image(20, 10, 8));
  // An 8-bit picture is inspected on its bytes...
  auto r = RunCli({"inspect", path, "--bounds", "0,0,20,10", "--mask", "1", "--params",
                   "0,0,0,3000,1,1,1,25/n0,0/n0,0/n0,0/n0,0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"code\": 0"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  // ...a 32-bit one loads but cannot be inspected.
  std::string file = "BM";
  // Appends v as n bytes, lowest byte first.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) file.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(54 + 32, 4), put(0, 4), put(54, 4), put(40, 4), put(4, 4), put(2, 4), put(1, 2), put(32, 2);
  put(0, 4), put(32, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
  file += std::string(32, '\x40');
  WriteAll(dir() / "deep.bmp", file);
  r = RunCli({"inspect", (dir() / "deep.bmp").string(), "--bounds", "0,0,4,2", "--mask", "1",
              "--params", "0,0,0,3000,1,1,1,25/n0,0/n0,0/n0,0/n0,0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The format error goes to standard error, the pane is NG, and the exit code stays 0.
  EXPECT_NE(r.err.find("Image format error!"), std::string::npos);
  EXPECT_NE(r.out.find("\"pane\": \"NG\""), std::string::npos) << r.out;
}

// Malformed bounds, offset or repeat values and a missing --mask give exit 2; a missing or
// unreadable picture gives exit 1. In every case standard output stays empty and standard error
// says why.
TEST_F(CliInspect, BadArgumentsAndUnreadablePictures) {
  const std::string path = Picture(Scene(20, 20, {}));
  WriteAll(dir() / "junk.bmp", "BM not really");
  const std::string params = "0,0,0,3000,1,1,1,25/n0,0/n0,0/n0,0/n0,0";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"inspect", path, "--bounds", "0,0,10", "--mask", "1", "--params", params}, 2},
      {{"inspect", path, "--bounds", "0,0,10,x", "--mask", "1", "--params", params}, 2},
      {{"inspect", path, "--bounds", "0,0,10,10", "--mask", "1", "--params", params, "--offset",
        "5"},
       2},
      {{"inspect", path, "--bounds", "0,0,10,10", "--mask", "1", "--params", params, "--repeat",
        "2,1,x,0"},
       2},
      {{"inspect", path, "--bounds", "0,0,10,10", "--params", params}, 2},
      {{"inspect", (dir() / "missing.bmp").string(), "--bounds", "0,0,10,10", "--mask", "1",
        "--params", params},
       1},
      {{"inspect", (dir() / "junk.bmp").string(), "--bounds", "0,0,10,10", "--mask", "1",
        "--params", params},
       1},
  };
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

// Values outside what the program itself could hold are refused with exit 2
// and a message naming the option, before the picture is read.
TEST_F(CliInspect, OutOfRangeArgumentsAreRefused) {
  const std::string path = Picture(Scene(20, 20, {}));
  const std::string params = "0,0,0,3000,1,1,1,25/n0,0/n0,0/n0,0/n0,0";
  struct Case {
    std::string option, value, message;
  } cases[] = {
      {"--mask", "x", "--mask needs a whole number from 0 to 31"},
      {"--mask", "", "--mask needs a whole number from 0 to 31"},
      {"--mask", "-1", "--mask needs a whole number from 0 to 31"},
      {"--mask", "32", "--mask needs a whole number from 0 to 31"},
      {"--mask", "64", "--mask needs a whole number from 0 to 31"},
      {"--offset", "5,0", "--offset needs X,Y of 0 or less"},
      {"--offset", "0,1", "--offset needs X,Y of 0 or less"},
      {"--binary", "", "--binary needs a file name"},
      {"--repeat", "101,1,0,0", "--repeat allows at most 100 copies along x and along y"},
      {"--repeat", "1,101,0,0", "--repeat allows at most 100 copies along x and along y"},
      {"--repeat", "2147483647,2147483647,0,0",
       "--repeat allows at most 100 copies along x and along y"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"inspect", path, "--bounds", "0,0,10,10", "--params", params};
    // --mask 1 is added unless --mask itself is the option under test, so only that option is
    // wrong.
    if (c.option != "--mask") args.insert(args.end(), {"--mask", "1"});
    args.insert(args.end(), {c.option, c.value});
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << c.option << " " << c.value;
    EXPECT_EQ(r.out, "") << c.option << " " << c.value;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The edges of the ranges are taken.
  for (auto [option, value] : {std::pair{"--mask", "31"}, std::pair{"--offset", "0,-5"},
                               std::pair{"--repeat", "100,1,0,0"}}) {
    // The same arguments with edge values, which must exit 0.
    std::vector<std::string> args = {"inspect", path, "--bounds", "0,0,10,10", "--params", params};
    if (std::string(option) != "--mask") args.insert(args.end(), {"--mask", "1"});
    args.insert(args.end(), {option, value});
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 0) << option << " " << value << ": " << r.err;
  }
}

TEST_F(CliInspect, FailedBinaryWriteStillPrintsTheVerdicts) {
  const std::string path = Picture(Scene(20, 20, {}));
  // The output path goes through a regular file, so writing the binary picture fails with "Not a
  // directory". The verdicts are still printed, with exit 1.
  WriteAll(dir() / "file", "");
  const std::string out = (dir() / "file" / "binary.bmp").string();
  auto r = RunCli(
      {"inspect", path, "--bounds", "0,0,20,20", "--mask", "0", "--params", "x", "--binary", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "{\"verdicts\": [], \"pane\": \"\"}\n");
  EXPECT_NE(r.err.find("cannot write '" + out + "'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(out + ": Not a directory"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orvanto
