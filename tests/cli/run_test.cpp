// orvanto-cli run: a set's line files over stored pictures, per pane.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli_runner.h"
#include "core/base/bmp_file.h"
#include "core/base/file_io.h"
#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"
#include "test_dir.h"

namespace orvanto {
namespace {

using test::RunCli;

// Dark 9 x 9 squares 20 pixels apart on a light picture, with one pixel of
// a middle gray below each (so that the dark value lies below the threshold).
Image Squares(int count) {
  Image image(100, 40, 24);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      int v = 210;
      for (int i = 0; i < count; ++i) {
        if (std::abs(x - (10 + 20 * i)) <= 4 && std::abs(y - 10) <= 4) v = 30;
        if (x == 10 + 20 * i && y == 19) v = 100;
      }
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
    }
  return image;
}

// A frame over the whole picture that expects `objects` objects.
shapes::TShapeRecord CountingFrame(int objects, const std::string& repeat = {}) {
  shapes::TShapeRecord r = shapes::NewShapeRecord(shapes::skFrame, {0, 0, 100, 40}, shapes::clRed);
  r.Shape.Hint = "1";
  r.Params = "0,0,0,3000,20," + std::to_string(objects) + "," + std::to_string(objects) +
             ",25/n0,0/n0,0/n0,0/n0,0";
  r.RepeatText = repeat;
  return r;
}

class CliRun : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    std::filesystem::create_directories(dir() / "Set");
    std::filesystem::create_directories(dir() / "pics");
    ASSERT_TRUE(WriteFileAtomic(dir() / "Set" / "line7.ini", "[Set]\r\nLanguage=3\r\n"));
    // Pane 1 expects four parts, pane 2 three, and repeats its frame once
    // 20 pixels to the right.
    ASSERT_TRUE(shapes::SaveLineFile({CountingFrame(4)}, dir() / "Set" / "line7.d1"));
    ASSERT_TRUE(shapes::SaveLineFile({CountingFrame(3, "2,1,20,0")}, dir() / "Set" / "line7.d2"));
    ASSERT_TRUE(WriteBmpFile(dir() / "pics" / "a-four.bmp", Squares(4)));
    ASSERT_TRUE(WriteBmpFile(dir() / "pics" / "b-three.bmp", Squares(3)));
  }
  std::string Pics(const char* name = "") const { return (dir() / "pics" / name).string(); }
};

TEST_F(CliRun, EveryPictureThroughEachPanesList) {
  auto r = RunCli({"run", "line7", "--program-dir", dir().string(), Pics()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string four = Pics("a-four.bmp"), three = Pics("b-three.bmp");
  // Worked out by hand: four squares pass pane 1's count. Pane 2 expects
  // three in its frame and in the copies of its 2 x 1 grid, at 0 and 20
  // pixels; the copy at 20 loses the first square.
  EXPECT_EQ(r.out, "{\"file\": \"" + four +
                       "\", \"pane\": 1, \"verdict\": \"OK\", \"frames\": "
                       "[{\"rect\": [0, 0, 100, 40], \"code\": 0, \"text\": \"OK\"}]}\n"
                       "{\"file\": \"" +
                       four +
                       "\", \"pane\": 2, \"verdict\": \"NG\", \"frames\": "
                       "[{\"rect\": [0, 0, 100, 40], \"code\": 1, \"text\": \"Count,NG\"}, "
                       "{\"rect\": [0, 0, 100, 40], \"code\": 1, \"text\": \"Count,NG\"}, "
                       "{\"rect\": [20, 0, 120, 40], \"code\": 0, \"text\": \"OK\"}]}\n"
                       "{\"file\": \"" +
                       three +
                       "\", \"pane\": 1, \"verdict\": \"NG\", \"frames\": "
                       "[{\"rect\": [0, 0, 100, 40], \"code\": 1, \"text\": \"Count,NG\"}]}\n"
                       "{\"file\": \"" +
                       three +
                       "\", \"pane\": 2, \"verdict\": \"NG\", \"frames\": "
                       "[{\"rect\": [0, 0, 100, 40], \"code\": 0, \"text\": \"OK\"}, "
                       "{\"rect\": [0, 0, 100, 40], \"code\": 0, \"text\": \"OK\"}, "
                       "{\"rect\": [20, 0, 120, 40], \"code\": 1, \"text\": \"Count,NG\"}]}\n");

  r = RunCli({"run", "line7", "--program-dir", dir().string(), "--pane", "1", "--csv",
              Pics("b-three.bmp")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "file,pane,verdict,left,top,right,bottom,code,text\n" + Pics("b-three.bmp") +
                       ",1,NG,0,0,100,40,1,\"Count,NG\"\n");
}

TEST_F(CliRun, ErrorsAndExitCodes) {
  ASSERT_TRUE(WriteFileAtomic(dir() / "pics" / "broken.bmp", "BM not a picture"));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    size_t linesPrinted;
  } cases[] = {
      {{"nosuchset", Pics("a-four.bmp")}, 1, 0},
      {{"../line7", Pics("a-four.bmp")}, 2, 0},
      {{"line7", "--pane", "3", Pics("a-four.bmp")}, 2, 0},
      // The unreadable picture is reported; the others still run.
      {{"line7", Pics("broken.bmp"), Pics("a-four.bmp")}, 1, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", "--program-dir", dir().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.front());
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.linesPrinted);
    if (c.exitCode != 0) {
      EXPECT_NE(r.err.find("orvanto-cli"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace orvanto
