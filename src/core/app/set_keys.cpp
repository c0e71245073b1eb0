#include "core/app/set_keys.h"

#include <array>

namespace orvanto {

namespace {

constexpr SetKey Int(std::string_view n, int d) { return {n, SetKeyType::Int, d, {}}; }
constexpr SetKey Bool(std::string_view n, bool d) { return {n, SetKeyType::Bool, d ? 1 : 0, {}}; }
constexpr SetKey Text(std::string_view n, std::string_view d) {
  return {n, SetKeyType::String, 0, d};
}

constexpr std::array kGlobalSet = {
    Int("Coordinate", 1),
    Int("CurrentWidth", 1280),
    Int("CurrentHeight", 1024),
    Int("CurrentPixel", 16),
    Int("DisplayWidth", 1280),
    Int("DisplayHeight", 1024),
    Int("DisplayPixel", 16),
    Int("Language", 1),
    Int("ShowCameraNum", 1),
    Bool("SinglePanel", false),
    Bool("AutoChangeResolution", false),
    Text("SelectedSetFile", "_default_"),
};

constexpr std::array kGlobalCcd = {
    Int("ClearWidth", 2),
    Int("LineWidth", 1),
    Text("PenColor", "clRed"),
    Bool("SaveLines", false),
};

constexpr std::array kCamera = {
    Int("PosX", 0),         Int("PosY", 0),         Int("Width", 1280),
    Int("Height", 1024),    Int("Rate", 333333),    Bool("Stretch", false),
    Bool("Mirror", false),  Bool("Flip", false),    Bool("Load_HD_Property", false),
    Int("Brightness", 0),   Int("Contrast", 128),   Int("Hue", 0),
    Int("Saturation", 128), Int("Sharpness", 128),  Int("Backlight", 0),
    Int("Gamma", 1),        Int("WhiteBalance", 0), Int("Gain", 0),
    Int("ColorEnable", 0),  Int("Exposure", 128),   Int("Tilt", 0),
    Int("Pan", 0),          Int("Roll", 0),         Int("Zoom", 0),
    Int("Iris", 0),         Int("Focus", 0),
};

void Complete(TMemIniFile& set, std::string_view section, std::span<const SetKey> keys) {
  for (const SetKey& k : keys) {
    switch (k.type) {
      case SetKeyType::Int:
        set.WriteInteger(section, k.name, set.ReadInteger(section, k.name, k.intDefault));
        break;
      case SetKeyType::Bool:
        set.WriteBool(section, k.name, set.ReadBool(section, k.name, k.intDefault != 0));
        break;
      case SetKeyType::String:
        set.WriteString(section, k.name, set.ReadString(section, k.name, k.textDefault));
        break;
    }
  }
}

}  // namespace

std::span<const SetKey> GlobalSetKeys() { return kGlobalSet; }
std::span<const SetKey> GlobalCcdKeys() { return kGlobalCcd; }
std::span<const SetKey> CameraKeys() { return kCamera; }

std::string_view CameraSection(int camera) { return camera == 2 ? kSectionCcd2 : kSectionCcd1; }

bool IsPlainSetName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string SelectedSetName(const TMemIniFile& set) {
  std::string name = set.ReadString(kSectionSet, "SelectedSetFile", kDefaultSetName);
  return IsPlainSetName(name) ? name : std::string(kDefaultSetName);
}

void CompleteSet(TMemIniFile& set) {
  Complete(set, kSectionSet, kGlobalSet);
  Complete(set, kSectionCcd, kGlobalCcd);
  Complete(set, kSectionCcd1, kCamera);
  Complete(set, kSectionCcd2, kCamera);
}

}  // namespace orvanto
