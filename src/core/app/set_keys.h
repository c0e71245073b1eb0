#pragma once
// The keys of the current set: sections Set and CCD (global settings) and the
// per-camera sections CCD1 and CCD2, with their types and defaults.

#include <span>
#include <string>
#include <string_view>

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

// Global keys in the order CompleteSet writes them (section Set, then CCD).
// Note: CompleteSet's default for Language is 1; the load sequence has always
// written Language (default 3) before it runs.
std::span<const SetKey> GlobalSetKeys();
std::span<const SetKey> GlobalCcdKeys();
// Keys of each camera section, PosX to Focus.
std::span<const SetKey> CameraKeys();

// The section of camera 1 or 2.
std::string_view CameraSection(int camera);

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
