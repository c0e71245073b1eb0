#pragma once
// The keys of the current set: sections Set and CCD (global settings) and the
// per-camera sections CCD1 and CCD2, with their types and defaults.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app/pane_numbers.h"
#include "core/base/ini_file.h"

namespace orvanto {

inline constexpr std::string_view kSectionSet = "Set";
inline constexpr std::string_view kSectionCcd = "CCD";
inline constexpr std::string_view kSectionCcd1 = "CCD1";
inline constexpr std::string_view kSectionCcd2 = "CCD2";
inline constexpr std::string_view kDefaultSetName = "_default_";

enum class SetKeyType { Int, Bool, String };

struct SetKey {
  std::string_view name;
  SetKeyType type;
  int intDefault;                // Int and Bool (0 or 1)
  std::string_view textDefault;  // String
};

// One key of a section with its type and the default every read uses.
template <typename T>
struct Key {
  std::string_view section;
  std::string_view name;
  T fallback;
};
using IntKey = Key<int>;
using BoolKey = Key<bool>;
using TextKey = Key<std::string_view>;
using FloatKey = Key<double>;

// One key of each camera section (CCD1, CCD2).
template <typename T>
struct CameraKey {
  std::string_view name;
  T fallback;
};

// The keys the program reads and writes, with their defaults, in one place.
namespace keys {
inline constexpr IntKey Language{kSectionSet, "Language", 3};
inline constexpr IntKey Coordinate{kSectionSet, "Coordinate", 1};
inline constexpr FloatKey ConvRate{kSectionSet, "ConvRate", 1.0};
inline constexpr IntKey CurrentWidth{kSectionSet, "CurrentWidth", 1280};
inline constexpr IntKey CurrentHeight{kSectionSet, "CurrentHeight", 1024};
inline constexpr IntKey CurrentPixel{kSectionSet, "CurrentPixel", 16};
inline constexpr IntKey DisplayWidth{kSectionSet, "DisplayWidth", 1280};
inline constexpr IntKey DisplayHeight{kSectionSet, "DisplayHeight", 1024};
inline constexpr IntKey DisplayPixel{kSectionSet, "DisplayPixel", 16};
inline constexpr IntKey ShowCameraNum{kSectionSet, "ShowCameraNum", 1};
inline constexpr BoolKey SinglePanel{kSectionSet, "SinglePanel", false};
inline constexpr BoolKey AutoChangeResolution{kSectionSet, "AutoChangeResolution", false};
inline constexpr TextKey SelectedSetFile{kSectionSet, "SelectedSetFile", kDefaultSetName};
inline constexpr IntKey ClearWidth{kSectionCcd, "ClearWidth", 2};
inline constexpr IntKey LineWidth{kSectionCcd, "LineWidth", 1};
inline constexpr TextKey PenColor{kSectionCcd, "PenColor", "clRed"};
inline constexpr BoolKey SaveLines{kSectionCcd, "SaveLines", false};

inline constexpr CameraKey<int> PosX{"PosX", 0};
inline constexpr CameraKey<int> PosY{"PosY", 0};
inline constexpr CameraKey<int> Width{"Width", 1280};
inline constexpr CameraKey<int> Height{"Height", 1024};
inline constexpr CameraKey<int> Rate{"Rate", 333333};
inline constexpr CameraKey<bool> Stretch{"Stretch", false};
inline constexpr CameraKey<bool> Mirror{"Mirror", false};
inline constexpr CameraKey<bool> Flip{"Flip", false};
inline constexpr CameraKey<bool> LoadHdProperty{"Load_HD_Property", false};
}  // namespace keys

int ReadKey(const TMemIniFile& set, const IntKey& key);
bool ReadKey(const TMemIniFile& set, const BoolKey& key);
std::string ReadKey(const TMemIniFile& set, const TextKey& key);
double ReadKey(const TMemIniFile& set, const FloatKey& key);
void WriteKey(TMemIniFile& set, const IntKey& key, int value);
void WriteKey(TMemIniFile& set, const BoolKey& key, bool value);
void WriteKey(TMemIniFile& set, const TextKey& key, std::string_view value);
// The shortest form with 15 significant digits ("1", "0.100000001490116").
void WriteKey(TMemIniFile& set, const FloatKey& key, double value);

// A key of a camera's section.
int ReadKey(const TMemIniFile& set, CameraNumber camera, const CameraKey<int>& key);
bool ReadKey(const TMemIniFile& set, CameraNumber camera, const CameraKey<bool>& key);
// The same with the caller's value where the key is missing: the capture
// format command takes its arguments as the defaults of Width, Height, Rate.
int ReadKey(const TMemIniFile& set, CameraNumber camera, const CameraKey<int>& key, int fallback);
void WriteKey(TMemIniFile& set, CameraNumber camera, const CameraKey<int>& key, int value);
void WriteKey(TMemIniFile& set, CameraNumber camera, const CameraKey<bool>& key, bool value);
// A view key of a pane's own section (PaneSection).
bool ReadKey(const TMemIniFile& set, PaneNumber pane, const CameraKey<bool>& key);
void WriteKey(TMemIniFile& set, PaneNumber pane, const CameraKey<bool>& key, bool value);

// The automatic mode of a camera property whose device has one, stored
// beside its value under the property's key followed by " Auto" (1 the
// device's automatic mode, 0 manual). Like the " Bool" keys it is written
// only for such properties and never completed with a default: nothing when
// the set has no such key yet, and the device's mode then stays as it is.
std::optional<bool> ReadAutoKey(const TMemIniFile& set, CameraNumber camera,
                                std::string_view propertyKey);
void WriteAutoKey(TMemIniFile& set, CameraNumber camera, std::string_view propertyKey,
                  bool automatic);

// Global keys in the order CompleteSet writes them (section Set, then CCD).
// Note: CompleteSet's default for Language is 1; the load sequence has always
// written Language (default 3) before it runs.
std::span<const SetKey> GlobalSetKeys();
std::span<const SetKey> GlobalCcdKeys();
// Keys of each camera section, PosX to Focus.
std::span<const SetKey> CameraKeys();

// The section of camera 1 or 2 (CCD1, CCD2).
std::string_view CameraSection(int camera);
std::string_view CameraSection(CameraNumber camera);
// The section of the same digit as a pane, where its view keys (Stretch,
// Mirror, Flip) live whichever camera it shows.
std::string_view PaneSection(PaneNumber pane);

// Whether `name` can name a set: the name of files of its own inside the
// folder Set. Empty names, "." and "..", and names with a path separator (a
// slash, or a backslash as older files may hold) cannot.
bool IsPlainSetName(std::string_view name);

// The name of the set, key SelectedSetFile of section Set: "_default_" when
// the key is missing or its value cannot name a set.
std::string SelectedSetName(const TMemIniFile& set);

// Reads every key with its default and writes the value back with the same
// type, so that afterwards the set holds every key. Writes nothing to disk.
void CompleteSet(TMemIniFile& set);

}  // namespace orvanto
