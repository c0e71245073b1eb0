// Camera classification by vendor id, USB names, virtual camera lists and
// the property tables.

#include "core/camera/camera_ids.h"

#include <gtest/gtest.h>

#include "core/camera/camera_props.h"

namespace orvanto::camera {
namespace {

// VendorField takes up to eight characters from just after the first lower-case "usb#". Without
// that marker it takes them from index 3, so "pci#0000:…" yields "#0000:00" and "USB#vid_0e96"
// yields "#vid_0e9". Names that end early give shorter fields, down to "". Only the lower-case
// fields vid_0e96 and vid_05a9 classify as high-definition, and vid_2770 and vid_eb1a as standard.
TEST(CameraIds, VendorFieldAndKindFollowTheFirstUsbMarker) {
  struct Case {
    const char* name;
    const char* field;
    CameraKind kind;
  } cases[] = {
      {"@device:pnp:\\\\?\\usb#vid_0e96&pid_a001&mi_00#7&2d9ac3c5", "vid_0e96",
       CameraKind::HighDefinition},
      {"usb#vid_05a9&pid_0001#1-1#video0", "vid_05a9", CameraKind::HighDefinition},
      {"usb#vid_2770&pid_0001#1-2#video2", "vid_2770", CameraKind::Standard},
      {"usb#vid_eb1a&pid_2761#x", "vid_eb1a", CameraKind::Standard},
      {"usb#vid_046d&pid_0825#1-3#video4", "vid_046d", CameraKind::NotAccepted},
      // Upper-case ids and markers are not the accepted spelling.
      {"usb#vid_0E96&pid_a001", "vid_0E96", CameraKind::NotAccepted},
      {"USB#vid_0e96&pid_a001", "#vid_0e9", CameraKind::NotAccepted},
      // Without "usb#" the field starts at the 4th character.
      {"pci#0000:00:14.0#video0", "#0000:00", CameraKind::NotAccepted},
      {"abcvid_0e96", "vid_0e96", CameraKind::HighDefinition},
      // The first marker counts, and short names give short fields.
      {"usb#vid_046d#usb#vid_0e96", "vid_046d", CameraKind::NotAccepted},
      {"usb#vid_0e", "vid_0e", CameraKind::NotAccepted},
      {"abc", "", CameraKind::NotAccepted},
      {"", "", CameraKind::NotAccepted},
  };
  // Each name is checked for both the extracted field and the resulting kind.
  for (const Case& c : cases) {
    EXPECT_EQ(VendorField(c.name), c.field) << c.name;
    EXPECT_EQ(ClassifyDisplayName(c.name), c.kind) << c.name;
  }
  // These are the display strings for the three kinds.
  EXPECT_EQ(CameraKindName(CameraKind::HighDefinition), "high-definition");
  EXPECT_EQ(CameraKindName(CameraKind::Standard), "standard");
  EXPECT_EQ(CameraKindName(CameraKind::NotAccepted), "not accepted");
}

TEST(CameraIds, UsbNamesAreMadeInLowerCaseAndParsedInEitherCase) {
  // The ids are written as four lower-case hex digits after "vid_" and "pid_", and the port text
  // is appended after a '#'.
  std::string name = MakeUsbDisplayName({0x0E96, 0xA001}, "1-1.2#video0");
  EXPECT_EQ(name, "usb#vid_0e96&pid_a001#1-1.2#video0");
  auto ids = ParseUsbIds(name);
  ASSERT_TRUE(ids);
  EXPECT_EQ(ids->vendor, 0x0e96);
  EXPECT_EQ(ids->product, 0xa001);

  // In source form this is the text \\?\USB#VID_…. The parser takes the upper-case marker and hex
  // digits, and the trailing "&MI_00" does not stop it.
  auto upper = ParseUsbIds("\\\\?\\USB#VID_EB1A&PID_2761&MI_00#6&1");
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->vendor, 0xeb1a);
  EXPECT_EQ(upper->product, 0x2761);

  // Refused: a missing product id, a non-hex digit, a three-digit product id, and a bus marker
  // other than usb.
  for (const char* bad : {"", "usb#vid_0e96", "usb#vid_0e9x&pid_a001", "usb#vid_0e96&pid_a0",
                          "pci#vid_0e96&pid_a001"}) {
    EXPECT_FALSE(ParseUsbIds(bad)) << bad;
  }
}

TEST(CameraIds, ReturningCameraIsFoundByPortElseByVendorAndProduct) {
  // The port is the segment after the vendor and product part, up to the next '#' or the end.
  // Names with no usb ids or no product part give "".
  EXPECT_EQ(UsbPortOf("usb#vid_0e96&pid_a001#1-1.2#video0"), "1-1.2");
  EXPECT_EQ(UsbPortOf("usb#vid_0e96&pid_a001#virtual-0#video"), "virtual-0");
  EXPECT_EQ(UsbPortOf("usb#vid_0e96&pid_a001#3-4"), "3-4");
  EXPECT_EQ(UsbPortOf("platform#fe801000.csi#video0"), "");
  EXPECT_EQ(UsbPortOf("usb#vid_0e96"), "");

  // The lost camera is a high-definition model (vendor 0e96, product a001) on port 1-1.
  const std::string lost = "usb#vid_0e96&pid_a001#1-1#video0";
  struct Case {
    const char* what;
    std::vector<std::string> listed;
    std::optional<std::size_t> found;
  } cases[] = {
      {"back on its port under another node",
       {"usb#vid_eb1a&pid_2761#1-2#video0", "usb#vid_0e96&pid_a001#1-1#video2"},
       1},
      {"the same port wins over the same model elsewhere",
       {"usb#vid_0e96&pid_a001#2-1#video0", "usb#vid_05a9&pid_0001#1-1#video2"},
       1},
      {"another port: the same vendor and product",
       {"usb#vid_eb1a&pid_2761#1-2#video0", "usb#vid_0e96&pid_a001#3-1#video4"},
       1},
      {"a standard camera on its port is not of its kind",
       {"usb#vid_eb1a&pid_2761#1-1#video0"},
       std::nullopt},
      {"another product of the vendor elsewhere",
       {"usb#vid_0e96&pid_b002#2-1#video0"},
       std::nullopt},
      {"nothing listed", {}, std::nullopt},
      {"a name left out (taken by the other slot)", {"", "usb#vid_0e96&pid_a001#1-3#video1"}, 1},
  };
  // The result is the index into the listed names, or nullopt.
  for (const Case& c : cases) EXPECT_EQ(FindReturningCamera(lost, c.listed), c.found) << c.what;
}

// A single number asks for that many cameras, alternating the high-definition and standard virtual
// vendors. Otherwise the text is read as comma-separated hex vendor ids, blanks and either case
// allowed. "9", a negative count, a trailing comma, a five-digit id and nine ids are all refused.
TEST(CameraIds, VirtualCameraListIsACountOrVendorIds) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::uint16_t> vendors;
  } cases[] = {
      {"2", true, {kVirtualHdVendor, kVirtualStandardVendor}},
      {" 3 ", true, {kVirtualHdVendor, kVirtualStandardVendor, kVirtualHdVendor}},
      {"0", true, {}},
      {"", true, {}},
      {"046d,0e96", true, {0x046d, 0x0e96}},
      {"EB1A, 05a9", true, {0xeb1a, 0x05a9}},
      {"9", false, {}},
      {"-1", false, {}},
      {"two", false, {}},
      {"0e96,", false, {}},
      {"0e96,12345", false, {}},
      {"1,2,3,4,5,6,7,8,9", false, {}},
  };
  for (const Case& c : cases) {
    // The list is pre-filled so the test shows it is replaced on success and left empty on
    // failure, never appended to.
    std::vector<std::uint16_t> vendors = {0x1234};
    Status s = ParseVirtualCameraList(c.text, vendors);
    EXPECT_EQ(s.ok(), c.ok) << c.text;
    EXPECT_EQ(vendors, c.vendors) << c.text;
  }
}

// In each table a property's index equals its position. Indexes past the end, or negative, give
// nullptr.
TEST(CameraProps, TablesFollowTheIndexesAndPushOrder) {
  const char* picture[] = {"Brightness", "Contrast",    "Hue",          "Saturation", "Sharpness",
                           "Gamma",      "ColorEnable", "WhiteBalance", "Backlight",  "Gain"};
  const char* control[] = {"Pan", "Tilt", "Roll", "Zoom", "Exposure", "Iris", "Focus"};
  ASSERT_EQ(PictureProperties().size(), 10u);
  ASSERT_EQ(CameraControlProperties().size(), 7u);
  for (int i = 0; i < 10; ++i) {
    const PropertyInfo* p = FindProperty(PropertyKind::Picture, i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->key, picture[i]);
    EXPECT_EQ(p->index, i);
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(FindProperty(PropertyKind::CameraControl, i)->key, control[i]);
  }
  EXPECT_EQ(FindProperty(PropertyKind::Picture, 10), nullptr);
  EXPECT_EQ(FindProperty(PropertyKind::CameraControl, 7), nullptr);
  EXPECT_EQ(FindProperty(PropertyKind::Picture, -1), nullptr);

  // Each entry is rendered as "key=pushDefault". The push order holds nine entries drawn from both
  // tables, in its own order rather than index order.
  std::string order;
  for (const PropertyInfo* p : HdPushOrder()) {
    order += std::string(p->key) + "=" + std::to_string(p->pushDefault) + " ";
  }
  EXPECT_EQ(order,
            "Brightness=0 Contrast=128 Hue=0 Saturation=128 Sharpness=128 Gamma=0 Gain=0 "
            "WhiteBalance=0 Exposure=128 ");
  // Only the final entry, Exposure, comes from the camera-control table.
  EXPECT_EQ(HdPushOrder().back()->kind, PropertyKind::CameraControl);
}

}  // namespace
}  // namespace orvanto::camera
