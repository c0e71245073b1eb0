/*
 * Holds the key tables that CompleteSet walks, and typed read and write helpers over TMemIniFile.
 * Every Key or CameraKey carries its own fallback, so every read of it uses the same default. The
 * private Int, Bool and Text helpers turn typed keys into SetKey rows. Complete then reads each
 * row with its default and writes the value back, so that the in-memory set ends up holding every
 * key. Camera keys take their section from a CameraNumber or a PaneNumber, and both map to CCD1 or
 * CCD2.
 */
#include "core/app/set_keys.h"

#include <array>

namespace orvanto {

namespace {

// These adapters turn typed keys into SetKey rows. Bool stores its default as 0 or 1 in
// intDefault, so one table can hold all three types.
constexpr SetKey Int(std::string_view n, int d) { return {n, SetKeyType::Int, d, {}}; }
constexpr SetKey Int(const IntKey& k) { return Int(k.name, k.fallback); }
constexpr SetKey Int(const CameraKey<int>& k) { return Int(k.name, k.fallback); }
constexpr SetKey Bool(const BoolKey& k) {
  return {k.name, SetKeyType::Bool, k.fallback ? 1 : 0, {}};
}
constexpr SetKey Bool(const CameraKey<bool>& k) {
  return {k.name, SetKeyType::Bool, k.fallback ? 1 : 0, {}};
}
constexpr SetKey Text(const TextKey& k) { return {k.name, SetKeyType::String, 0, k.fallback}; }

// Completion writes Language as 1 where it is missing; the load sequence has
// always written it (read with 3) before.
constexpr std::array kGlobalSet = {
    Int(keys::Coordinate),   Int(keys::CurrentWidth),          Int(keys::CurrentHeight),
    Int(keys::CurrentPixel), Int(keys::DisplayWidth),          Int(keys::DisplayHeight),
    Int(keys::DisplayPixel), Int(keys::Language.name, 1),      Int(keys::ShowCameraNum),
    Bool(keys::SinglePanel), Bool(keys::AutoChangeResolution), Text(keys::SelectedSetFile),
};

constexpr std::array kGlobalCcd = {
    Int(keys::ClearWidth),
    Int(keys::LineWidth),
    Text(keys::PenColor),
    Bool(keys::SaveLines),
};

// One table serves both CCD1 and CCD2. The entries after Load_HD_Property have no typed key and
// are named only here.
constexpr std::array kCamera = {
    Int(keys::PosX),        Int(keys::PosY),        Int(keys::Width),
    Int(keys::Height),      Int(keys::Rate),        Bool(keys::Stretch),
    Bool(keys::Mirror),     Bool(keys::Flip),       Bool(keys::LoadHdProperty),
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
        // Reading first keeps any value already present and writes the default only where the key
        // is missing. Each key is written again in its type's own form.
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

int ReadKey(const TMemIniFile& set, const IntKey& key) {
  return set.ReadInteger(key.section, key.name, key.fallback);
}
bool ReadKey(const TMemIniFile& set, const BoolKey& key) {
  return set.ReadBool(key.section, key.name, key.fallback);
}
std::string ReadKey(const TMemIniFile& set, const TextKey& key) {
  return set.ReadString(key.section, key.name, key.fallback);
}
double ReadKey(const TMemIniFile& set, const FloatKey& key) {
  return set.ReadFloat(key.section, key.name, key.fallback);
}
void WriteKey(TMemIniFile& set, const IntKey& key, int value) {
  set.WriteInteger(key.section, key.name, value);
}
void WriteKey(TMemIniFile& set, const BoolKey& key, bool value) {
  set.WriteBool(key.section, key.name, value);
}
void WriteKey(TMemIniFile& set, const TextKey& key, std::string_view value) {
  set.WriteString(key.section, key.name, value);
}
void WriteKey(TMemIniFile& set, const FloatKey& key, double value) {
  set.WriteFloat(key.section, key.name, value);
}
int ReadKey(const TMemIniFile& set, CameraNumber camera, const CameraKey<int>& key) {
  return set.ReadInteger(CameraSection(camera), key.name, key.fallback);
}
// Uses the caller's fallback instead of the key's own, so the key contributes only its name.
int ReadKey(const TMemIniFile& set, CameraNumber camera, const CameraKey<int>& key, int fallback) {
  return set.ReadInteger(CameraSection(camera), key.name, fallback);
}
bool ReadKey(const TMemIniFile& set, CameraNumber camera, const CameraKey<bool>& key) {
  return set.ReadBool(CameraSection(camera), key.name, key.fallback);
}
void WriteKey(TMemIniFile& set, CameraNumber camera, const CameraKey<int>& key, int value) {
  set.WriteInteger(CameraSection(camera), key.name, value);
}
void WriteKey(TMemIniFile& set, CameraNumber camera, const CameraKey<bool>& key, bool value) {
  set.WriteBool(CameraSection(camera), key.name, value);
}
bool ReadKey(const TMemIniFile& set, PaneNumber pane, const CameraKey<bool>& key) {
  // Reads the pane's own section, not the section of the camera it shows: with ShowCameraNum 2,
  // pane 1 still reads CCD1.
  return set.ReadBool(PaneSection(pane), key.name, key.fallback);
}
void WriteKey(TMemIniFile& set, PaneNumber pane, const CameraKey<bool>& key, bool value) {
  set.WriteBool(PaneSection(pane), key.name, value);
}

namespace {
// "Exposure" becomes "Exposure Auto".
std::string AutoKeyName(std::string_view propertyKey) { return std::string(propertyKey) + " Auto"; }
}  // namespace

std::optional<bool> ReadAutoKey(const TMemIniFile& set, CameraNumber camera,
                                std::string_view propertyKey) {
  const std::string name = AutoKeyName(propertyKey);
  // Existence is checked first, so a missing key gives nothing rather than a default.
  if (!set.ValueExists(CameraSection(camera), name)) return std::nullopt;
  return set.ReadBool(CameraSection(camera), name, false);
}

void WriteAutoKey(TMemIniFile& set, CameraNumber camera, std::string_view propertyKey,
                  bool automatic) {
  set.WriteBool(CameraSection(camera), AutoKeyName(propertyKey), automatic);
}

std::span<const SetKey> GlobalSetKeys() { return kGlobalSet; }
std::span<const SetKey> GlobalCcdKeys() { return kGlobalCcd; }
std::span<const SetKey> CameraKeys() { return kCamera; }

// Any number other than 2, including 0 or 3, maps to CCD1.
std::string_view CameraSection(int camera) { return camera == 2 ? kSectionCcd2 : kSectionCcd1; }
std::string_view CameraSection(CameraNumber camera) { return CameraSection(camera.value()); }
std::string_view PaneSection(PaneNumber pane) { return CameraSection(pane.value()); }

bool IsPlainSetName(std::string_view name) {
  // The length-3 view includes the NUL character, where a plain literal would end. A name holding
  // a NUL, a slash or a backslash is refused.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string SelectedSetName(const TMemIniFile& set) {
  std::string name = ReadKey(set, keys::SelectedSetFile);
  // "../x" falls back to "_default_", while a missing key already reads as "_default_".
  return IsPlainSetName(name) ? name : std::string(kDefaultSetName);
}

void CompleteSet(TMemIniFile& set) {
  // Sections are completed in the order Set, CCD, CCD1, CCD2, and the keys of each section in
  // table order.
  Complete(set, kSectionSet, kGlobalSet);
  Complete(set, kSectionCcd, kGlobalCcd);
  Complete(set, kSectionCcd1, kCamera);
  Complete(set, kSectionCcd2, kCamera);
}

}  // namespace orvanto
