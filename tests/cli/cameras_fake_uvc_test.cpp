// orvanto-cli cameras on simulated UVC cameras: the tool runs with
// libfake_uvc.so preloaded (inherited from this test) and reads the cameras
// from the file named by ORVANTO_FAKE_UVC.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace orvanto {
namespace {

using test::RunCli;

// Each test gets a directory named after the process id. The tool reads the camera description
// from the "cameras" file there and logs device changes to "changes". ORVANTO_VIRTUAL_CAMERAS is
// unset in case another test in this process left it set.
class CliCamerasOnUvc : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp ends the test right away when the preload library is not in the
    // environment.
    ASSERT_NE(std::getenv("LD_PRELOAD"), nullptr) << "runs with libfake_uvc.so preloaded";
    dir_ =
        std::filesystem::temp_directory_path() / ("orvanto-fake-uvc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    ::unsetenv("ORVANTO_VIRTUAL_CAMERAS");
    ::setenv("ORVANTO_FAKE_UVC", (dir_ / "cameras").c_str(), 1);
    ::setenv("ORVANTO_FAKE_UVC_LOG", (dir_ / "changes").c_str(), 1);
  }
  // Unsets both variables and deletes the directory, so no camera file carries over to the next
  // test.
  void TearDown() override {
    ::unsetenv("ORVANTO_FAKE_UVC");
    ::unsetenv("ORVANTO_FAKE_UVC_LOG");
    std::filesystem::remove_all(dir_);
  }
  // The temporary ofstream is flushed and closed at the end of its statement, so the child process
  // reads the complete description, which replaces the previous one.
  test::CliResult Run(const std::string& cameras, std::vector<std::string> args = {"cameras"}) {
    std::ofstream(dir_ / "cameras") << cameras;
    return RunCli(args);
  }
  // What the tool changed in the devices, one line per call.
  std::string Changes() const {
    // If the log file does not exist, the stream fails and the result is "", the same as an empty
    // log.
    std::ifstream in(dir_ / "changes");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

// Each expected piece is searched for from where the previous one was found, so the pieces must
// appear in this order.
TEST_F(CliCamerasOnUvc, ListsTheDevicesWithTheirFormats) {
  // The name HD_Camera is expected to be listed as "HD Camera". The second camera's vendor is
  // expected to be refused.
  auto r =
      Run("camera node=0 vendor=0e96 product=a001 port=1-1 name=HD_Camera formats=hd\n"
          "camera node=1 vendor=046d product=0825 port=1-2 name=Other formats=std\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const char* expected[] = {
      "Camera 0: usb#vid_0e96&pid_a001#1-1#video0\n",
      "  name: HD Camera\n",
      "  path: /dev/video0\n",
      "  classification: high-definition (vendor field \"vid_0e96\")\n",
      "    MJPG (Motion-JPEG)\n      640 x 480: 333333 666666 1000000\n",
      "      1280 x 1024: 333333 666666 1000000\n",
      "    YUYV (YUYV 4:2:2)\n",
      "      1280 x 1024: 1333333 2000000\n",
      "Camera 1: usb#vid_046d&pid_0825#1-2#video1\n",
      "  classification: not accepted (vendor field \"vid_046d\")\n",
  };
  std::size_t at = 0;
  for (const char* line : expected) {
    std::size_t found = r.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << r.out;
    at = found;
  }
}

// Listing reads the formats the drivers already hold and must not write to either device.
TEST_F(CliCamerasOnUvc, ListingChangesNothingInTheDevices) {
  // Cameras whose drivers hold formats another program left, of an accepted
  // and of a refused vendor.
  auto r =
      Run("camera node=0 vendor=0e96 product=a001 formats=hd current=MJPG:1280x1024@30\n"
          "camera node=1 vendor=046d product=0825 formats=hd current=MJPG:800x600@15\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("current format: 1280 x 1024, 24 bits, interval 333333 (30.00 fps), "
                       "from MJPG"),
            std::string::npos)
      << r.out;
  // The 15 fps mode is expected as interval 666666.
  EXPECT_NE(r.out.find("current format: 800 x 600, 24 bits, interval 666666"), std::string::npos)
      << r.out;
  EXPECT_EQ(Changes(), "");
}

// node 0 is marked busy and node 1 denied; both must still be listed, each with its reason.
TEST_F(CliCamerasOnUvc, CamerasThatCannotBeUsedSayWhy) {
  const std::string cameras =
      "camera node=0 vendor=0e96 formats=hd busy=1\n"
      "camera node=1 vendor=0e96 formats=hd denied=1\n";
  auto r = Run(cameras);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const char* expected[] = {
      "Camera 0: ",
      "  cannot be used: The camera /dev/video0 is in use by another program.\n",
      "  current format: 640 x 480",  // still listed: only its stream is taken
      "Camera 1: ",
      "  cannot be used: The camera /dev/video1 may not be opened: add the user to the group "
      "\"video\" (sudo usermod -aG video $USER) and log in again.\n",
  };
  std::size_t at = 0;
  for (const char* line : expected) {
    std::size_t found = r.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << r.out;
    at = found;
  }
  // The same cameras in JSON: the busy camera keeps its current format, the denied one has none.
  auto json = Run(cameras, {"cameras", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  auto j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["error"], "The camera /dev/video0 is in use by another program.");
  EXPECT_EQ(j[0]["current"]["width"], 640);
  EXPECT_NE(j[1]["error"].get<std::string>().find("group \"video\""), std::string::npos);
  EXPECT_FALSE(j[1].contains("current"));
  EXPECT_EQ(Changes(), "");
}

}  // namespace
}  // namespace orvanto
