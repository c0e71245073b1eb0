// orvanto-cli lines dump and lines make.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "core/shapes/line_bytes.h"
#include "test_dir.h"

namespace orvanto {
namespace {

using nlohmann::json;
using test::RunCli;
namespace lb = test::lines;

// Golden reads a file from the shapes test data, byte for byte in binary mode, so the CRLF and NUL
// bytes of a .d1 file come through unchanged.
std::string Golden(const char* name) {
  std::ifstream in(std::filesystem::path(ORVANTO_TEST_DATA_DIR) / "shapes" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One shape of each kind 0, 1, 2, 4 and 8. Colors appear as a name (in mixed case, as in
// "CLBLUE"), as $-prefixed hex text and as a plain number (65535). Coordinates include negatives
// and 70000. Kind 2 carries params, repeat and hint, and kind 8 sets a style. Made from this
// input, the file must equal kinds.d1.
constexpr const char* kKindsJson = R"([
  {"kind": 0, "left": 99, "top": -1, "width": 3, "height": 770, "color": "clRed"},
  {"kind": 1, "left": -1, "top": 199, "width": 1026, "height": 3, "color": "CLBLUE"},
  {"kind": 2, "left": 5, "top": 6, "width": 120, "height": 80, "color": "$0080FF00",
   "params": "1,1,1,900,200,6,4,25/n0,0,25,0/n0,1,25,3/n0,0,25,0/n1,0,10,0",
   "repeat": "3,2,40,25", "hint": "17"},
  {"kind": 4, "left": 300, "top": 50, "width": 200, "height": 100, "color": 65535},
  {"kind": 8, "left": 70000, "top": -200, "width": 5, "height": 1, "color": "clBlack",
   "style": "ssPLine"}
])";

class CliLinesMake : public test::TempDirTest {};

// The second and third inputs differ only in "color": "clRed", and both must give frame.d1. So a
// kind-2 shape without a color is written with clRed.
TEST_F(CliLinesMake, WritesWhatTheProgramSavesForDrawnShapes) {
  struct Case {
    const char* input;
    const char* golden;
  } cases[] = {
      {"[]", "empty.d1"},
      {R"([{"kind":2,"left":10,"top":20,"width":30,"height":40,"color":"clRed"}])", "frame.d1"},
      {R"([{"kind":2,"left":10,"top":20,"width":30,"height":40}])", "frame.d1"},
      {kKindsJson, "kinds.d1"},
  };
  for (const Case& c : cases) {
    // All cases share one output path, so each make must replace the previous file completely.
    const auto out = dir() / "out.d1";
    auto r = RunCli({"lines", "make", out.string()}, c.input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadAll(out), Golden(c.golden)) << c.golden;
  }
}

TEST_F(CliLinesMake, RefusesBadShapesAndWritesNothing) {
  // Each input breaks one rule: it is empty; the top level is not an array; an element is not an
  // object; kind is missing; kind 3 is unknown; kind is a string; the key "colour" is unknown; the
  // color name is unknown; the color needs more than 32 bits (4294967296 = 2^32); left exceeds
  // int32 (2147483648 = 2^31); left is not an integer; the style is unknown; hint is a number.
  // Each must exit 2 before any file is created.
  const char* inputs[] = {
      "",
      "{}",
      "[1]",
      R"([{"left": 1}])",
      R"([{"kind": 3}])",
      R"([{"kind": "2"}])",
      R"([{"kind": 2, "colour": "clRed"}])",
      R"([{"kind": 2, "color": "clFoo"}])",
      R"([{"kind": 2, "color": 4294967296}])",
      R"([{"kind": 2, "left": 2147483648}])",
      R"([{"kind": 2, "left": 1.5}])",
      R"([{"kind": 2, "style": "ssStar"}])",
      R"([{"kind": 2, "hint": 0}])",
  };
  const auto out = dir() / "out.d1";
  for (const char* input : inputs) {
    auto r = RunCli({"lines", "make", out.string()}, input);
    EXPECT_EQ(r.exitCode, 2) << input;
    EXPECT_FALSE(r.err.empty()) << input;
    EXPECT_FALSE(std::filesystem::exists(out)) << input;
  }
  // A text the file cannot hold leaves the old file as it was.
  WriteAll(out, "old");
  // 300 characters of params pass the JSON checks but cannot be stored. They are still refused
  // with exit 2 before "old" is overwritten.
  auto r = RunCli({"lines", "make", out.string()},
                  R"([{"kind": 2, "params": ")" + std::string(300, '1') + R"("}])");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(ReadAll(out), "old");
  // A missing parent directory is a write failure (exit 1), while bad input is exit 2.
  EXPECT_EQ(RunCli({"lines", "make", (dir() / "no" / "x.d1").string()}, "[]").exitCode, 1);
}

// A write that fails or is refused says why, and a device or FIFO in the
// file's place stays what it was.
TEST_F(CliLinesMake, FailedWritesSayWhy) {
  // "file" is a regular file, so "file/x.d1" fails on the path with "Not a directory". A FIFO, and
  // a symlink to /dev/null, are refused before opening.
  WriteAll(dir() / "file", "");
  ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir() / "device");
  struct Case {
    std::filesystem::path out;
    std::string reason;
  } cases[] = {
      {dir() / "file" / "x.d1", "Not a directory"},
      {dir() / "fifo", "not a regular file"},
      {dir() / "device", "not a regular file"},
  };
  for (const Case& c : cases) {
    auto r = RunCli({"lines", "make", c.out.string()}, "[]");
    EXPECT_EQ(r.exitCode, 1) << c.out;
    EXPECT_NE(r.err.find(c.out.string() + ": " + c.reason), std::string::npos) << r.err;
  }
  // The FIFO and the symlink are still what they were, and /dev/null is still a character device.
  // The refusal therefore neither replaced nor wrote through them.
  EXPECT_EQ(std::filesystem::status(dir() / "fifo").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(dir() / "device"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

class CliLinesDump : public test::TempDirTest {};

// Dump prints a JSON array with one object per record. Besides the fields make takes, it shows
// style, pen_color, brush_color and brush_style. Kind 0 shows ssVLine with pen and brush in its
// color; the kind-2 frame shows ssRectangle with a clWhite brush. Both show bsClear.
TEST_F(CliLinesDump, PrintsEveryRecordWithItsFields) {
  WriteAll(dir() / "kinds.d1", Golden("kinds.d1"));
  auto r = RunCli({"lines", "dump", (dir() / "kinds.d1").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const json records = json::parse(r.out);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0], json::parse(R"({"kind": 0, "params": "", "repeat": "", "color": "clRed",
      "left": 99, "top": -1, "width": 3, "height": 770, "hint": "", "style": "ssVLine",
      "pen_color": "clRed", "brush_color": "clRed", "brush_style": "bsClear"})"));
  EXPECT_EQ(records[2], json::parse(R"({"kind": 2,
      "params": "1,1,1,900,200,6,4,25/n0,0,25,0/n0,1,25,3/n0,0,25,0/n1,0,10,0",
      "repeat": "3,2,40,25", "color": "$0080FF00", "left": 5, "top": 6, "width": 120,
      "height": 80, "hint": "17", "style": "ssRectangle", "pen_color": "$0080FF00",
      "brush_color": "clWhite", "brush_style": "bsClear"})"));
  EXPECT_EQ(records[4]["style"], "ssPLine");
  EXPECT_EQ(records[4]["left"], 70000);
  EXPECT_EQ(records[4]["pen_color"], "clBlack");
  // The object keys come in the documented order.
  EXPECT_LT(r.out.find("\"kind\""), r.out.find("\"params\""));
  EXPECT_LT(r.out.find("\"pen_color\""), r.out.find("\"brush_style\""));

  // What dump prints, make writes back as the same file.
  auto made = RunCli({"lines", "make", (dir() / "again.d1").string()}, r.out);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(ReadAll(dir() / "again.d1"), Golden("kinds.d1"));
}

TEST_F(CliLinesDump, OnALoadErrorPrintsTheRecordsReadAndTheMessage) {
  // frame is one frame record encoded as a node. wrongFormat is frame.d1 with byte 2 changed, so
  // the signature no longer matches. header is a signature followed by the little-endian count 3.
  const std::string frame = lb::Node(lb::FrameRecord());
  std::string wrongFormat = Golden("frame.d1");
  wrongFormat[2] = 'W';
  const std::string header = lb::Signature() + lb::Le(uint32_t{3});
  struct Case {
    std::string bytes;
    const char* message;
    size_t records;
  } cases[] = {
      {"", "Unable to load tree structure, not enough data available.", 0},
      {wrongFormat, "Unable to load tree structure, the format is wrong.", 0},
      {lb::Signature(7), "Unable to load tree structure, the version is unknown.", 0},
      {header + frame + lb::BaseChunk(), "Stream data corrupt. A node's anchor chunk is missing.",
       1},
      {header + frame + frame + lb::ChunkWithSize(1, -4, ""),
       "Stream data corrupt. Unexpected data after node's end position.", 2},
      {header + frame + frame.substr(0, 60),
       "Stream data corrupt. Unexpected data after node's end position.", 1},
      {header + frame + frame.substr(0, frame.size() - 3),
       "Stream data corrupt. Unexpected data after node's end position.", 2},
  };
  // On a load error, dump exits 1 and writes only the message to stderr. Stdout still holds a JSON
  // array of the records read before the error, each with left 10. A second frame cut to 60 bytes
  // is not counted, but one missing only its last 3 bytes is.
  for (const Case& c : cases) {
    WriteAll(dir() / "bad.d1", c.bytes);
    auto r = RunCli({"lines", "dump", (dir() / "bad.d1").string()});
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_EQ(r.err, std::string(c.message) + "\n");
    const json records = json::parse(r.out);
    ASSERT_EQ(records.size(), c.records) << c.message;
    for (const json& record : records) EXPECT_EQ(record["left"], 10);
  }
}

TEST_F(CliLinesDump, MissingFileAndMissingArguments) {
  // A missing file exits 1, prints nothing on stdout and names the file. A missing subcommand, a
  // missing or extra path all exit 2.
  auto missing = RunCli({"lines", "dump", (dir() / "none.d1").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("none.d1"), std::string::npos);
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"lines"}, {"lines", "dump"}, {"lines", "make"}, {"lines", "dump", "a", "b"}})
    EXPECT_EQ(RunCli(args).exitCode, 2) << testing::PrintToString(args);
}

}  // namespace
}  // namespace orvanto
