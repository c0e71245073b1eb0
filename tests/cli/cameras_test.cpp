// orvanto-cli cameras on virtual cameras.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace orvanto {
namespace {

using test::RunCli;

// The variable is set before each run and inherited by the child process that execv starts;
// TearDown unsets it for the next test.
class CliCameras : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("ORVANTO_VIRTUAL_CAMERAS"); }
  static test::CliResult Run(const char* cameras, std::vector<std::string> args = {"cameras"}) {
    ::setenv("ORVANTO_VIRTUAL_CAMERAS", cameras, 1);
    return RunCli(args);
  }
};

TEST_F(CliCameras, TwoVirtualCamerasAreListedAsAccepted) {
  auto r = Run("2");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const char* expected[] = {
      "Camera 0: usb#vid_0e96&pid_a000#virtual-0#video\n",
      "  path: virtual:0\n",
      "  classification: high-definition (vendor field \"vid_0e96\")\n",
      "  current format: 1280 x 1024, 24 bits, interval 333333 (30.00 fps), from MJPG\n",
      "    MJPG (Motion-JPEG)\n      640 x 480: 333333 666666 1000000\n",
      "    YUYV (YUYV 4:2:2)\n      640 x 480: 333333 666666 1000000\n"
      "      1280 x 1024: 666666 1000000\n",
      "Camera 1: usb#vid_eb1a&pid_a001#virtual-1#video\n",
      "  classification: standard (vendor field \"vid_eb1a\")\n",
      "  current format: 640 x 480, 24 bits, interval 333333 (30.00 fps), from YUYV\n",
  };
  std::size_t at = 0;
  for (const char* line : expected) {
    std::size_t found = r.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << r.out;
    at = found;
  }
  EXPECT_EQ(r.out.find("Camera 2"), std::string::npos);
}

TEST_F(CliCameras, RefusedVendorsAndEmptyListsAreExplained) {
  // A list of vendor codes gives one virtual camera per code, in the order given.
  auto refused = Run("046d,0e96");
  ASSERT_EQ(refused.exitCode, 0) << refused.err;
  EXPECT_NE(refused.out.find("Camera 0: usb#vid_046d&pid_a000#virtual-0#video\n"),
            std::string::npos);
  EXPECT_NE(refused.out.find("classification: not accepted (vendor field \"vid_046d\")"),
            std::string::npos);
  EXPECT_NE(refused.out.find("Camera 1: usb#vid_0e96"), std::string::npos);

  // With no camera, the output is exactly the one line of explanation.
  auto none = Run("0");
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "No camera device found.\n");

  // An extra argument is a usage error, exit code 2.
  auto bad = Run("0", {"cameras", "extra"});
  EXPECT_EQ(bad.exitCode, 2);
}

// The JSON must match the text listing: formats[1] of camera 0 is YUYV, and its sizes[1] is 1280 x
// 1024 with the two intervals 666666 and 1000000.
TEST_F(CliCameras, JsonCarriesTheSameFacts) {
  auto r = Run("2", {"cameras", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["classification"], "high-definition");
  EXPECT_EQ(j[1]["classification"], "standard");
  EXPECT_EQ(j[0]["current"]["width"], 1280);
  EXPECT_EQ(j[0]["current"]["interval"], 333333);
  EXPECT_EQ(j[0]["formats"][1]["sizes"][1]["intervals"], (std::vector<int>{666666, 1000000}));
  EXPECT_EQ(j[1]["formats"][0]["pixelFormat"], "YUYV");
}

}  // namespace
}  // namespace orvanto
