/*
 * Tests CompleteSet, which adds every known key of Set, CCD, CCD1 and CCD2 in a fixed order with
 * its default. It keeps existing values that parse, and keeps keys it does not know. It also tests
 * the optional Auto keys stored beside a camera value, which ReadAutoKey and WriteAutoKey handle
 * and CompleteSet never adds.
 */
#include "core/app/set_keys.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

// These are the expected keys of one camera section, in order, each with its default. The block
// ends with the blank line that closes a section in written text and serves for both CCD1 and
// CCD2.
constexpr const char* kCameraDefaults =
    "PosX=0\r\nPosY=0\r\nWidth=1280\r\nHeight=1024\r\nRate=333333\r\nStretch=0\r\nMirror=0\r\n"
    "Flip=0\r\nLoad_HD_Property=0\r\nBrightness=0\r\nContrast=128\r\nHue=0\r\nSaturation=128\r\n"
    "Sharpness=128\r\nBacklight=0\r\nGamma=1\r\nWhiteBalance=0\r\nGain=0\r\nColorEnable=0\r\n"
    "Exposure=128\r\nTilt=0\r\nPan=0\r\nRoll=0\r\nZoom=0\r\nIris=0\r\nFocus=0\r\n\r\n";

TEST(CompleteSet, FillsAnEmptySetWithEveryKeyInOrder) {
  TMemIniFile set;
  // Language is written first so the completed set keeps 3 rather than its default. Every other
  // key is added after it in the listed order.
  set.WriteInteger("Set", "Language", 3);
  CompleteSet(set);
  const std::string expected =
      std::string(
          "[Set]\r\nLanguage=3\r\nCoordinate=1\r\nCurrentWidth=1280\r\nCurrentHeight=1024\r\n"
          "CurrentPixel=16\r\nDisplayWidth=1280\r\nDisplayHeight=1024\r\nDisplayPixel=16\r\n"
          "ShowCameraNum=1\r\nSinglePanel=0\r\nAutoChangeResolution=0\r\n"
          "SelectedSetFile=_default_\r\n\r\n"
          "[CCD]\r\nClearWidth=2\r\nLineWidth=1\r\nPenColor=clRed\r\nSaveLines=0\r\n\r\n"
          "[CCD1]\r\n") +
      kCameraDefaults + "[CCD2]\r\n" + kCameraDefaults;
  EXPECT_EQ(set.GetText(), expected);
}

TEST(CompleteSet, KeepsValuesRewritesTypesAndLeavesOtherKeys) {
  TMemIniFile set;
  // The input has sections in the order CCD2 then Set and LF line ends. It also has a non-number,
  // a boolean of 5, a key CompleteSet does not know in CCD2, and a foreign key ConvRate.
  set.SetText(
      "[CCD2]\nGain=12\nContrast=abc\nMirror=5\nBrightness Bool=0\n"
      "[Set]\nShowCameraNum=2\nSelectedSetFile=Line A\nConvRate=0.0254\n");
  CompleteSet(set);
  // Existing sections keep their order. The missing CCD and CCD1 are appended in the order the
  // complete set lists them.
  EXPECT_EQ(set.ReadSections(), (std::vector<std::string>{"CCD2", "Set", "CCD", "CCD1"}));
  EXPECT_EQ(set.ReadString("CCD2", "Gain", ""), "12");
  EXPECT_EQ(set.ReadString("CCD2", "Contrast", ""), "128");  // not a number: default
  EXPECT_EQ(set.ReadString("CCD2", "Mirror", ""), "1");      // booleans are written 1 or 0
  EXPECT_EQ(set.ReadString("Set", "SelectedSetFile", ""), "Line A");
  EXPECT_EQ(set.ReadString("Set", "Language", ""), "1");  // its own default, see header
  EXPECT_EQ(set.ReadString("Set", "ConvRate", ""), "0.0254");
  // Existing keys keep their place; completed ones follow.
  auto keys = set.ReadSection("CCD2");
  // CCD2 held Gain, Contrast, Mirror and Brightness Bool in that order. So index 3 is the unknown
  // key and index 4 is PosX, the first completed one. The size is every camera key plus that one
  // extra key.
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(keys[3], "Brightness Bool");
  EXPECT_EQ(keys[4], "PosX");
  EXPECT_EQ(keys.size(), CameraKeys().size() + 1);
}

TEST(AutoKeys, StoredBesideTheValueOnlyWhenWrittenAndNeverCompleted) {
  TMemIniFile set;
  set.SetText("[CCD1]\nExposure=300\nExposure Auto=0\n[CCD2]\nWhiteBalance Auto=1\n");
  // The flag is stored under the value's name plus " Auto" in the camera's section, so Exposure
  // Auto=0 in CCD1 reads as false.
  EXPECT_EQ(ReadAutoKey(set, kCamera1, "Exposure"), std::optional<bool>(false));
  EXPECT_EQ(ReadAutoKey(set, kCamera2, "WhiteBalance"), std::optional<bool>(true));
  // A set without the key leaves the device's mode alone.
  EXPECT_EQ(ReadAutoKey(set, kCamera1, "WhiteBalance"), std::nullopt);
  EXPECT_EQ(ReadAutoKey(set, kCamera2, "Exposure"), std::nullopt);
  // Completion adds no Auto keys. CCD1 ends with every camera key plus its existing Exposure Auto,
  // hence the size plus one.
  CompleteSet(set);
  EXPECT_FALSE(set.ValueExists("CCD1", "Gain Auto"));
  EXPECT_FALSE(set.ValueExists("CCD2", "Exposure Auto"));
  EXPECT_EQ(set.ReadSection("CCD1").size(), CameraKeys().size() + 1);
  // The flag is written as 0 or 1, and a second call overwrites the first.
  WriteAutoKey(set, kCamera2, "Gain", false);
  EXPECT_EQ(set.ReadString("CCD2", "Gain Auto", ""), "0");
  WriteAutoKey(set, kCamera2, "Gain", true);
  EXPECT_EQ(set.ReadString("CCD2", "Gain Auto", ""), "1");
}

}  // namespace
}  // namespace orvanto
