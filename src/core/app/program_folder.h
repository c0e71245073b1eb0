#pragma once
// The program folder: the Set and Language folders beside the program, the
// default set file and the three language files, and opening the current set.

#include <filesystem>

#include "core/base/ini_file.h"
#include "core/base/status.h"

namespace orvanto {

struct ProgramFolder {
  std::filesystem::path appDir;  // the program's own folder

  std::filesystem::path SetDir() const { return appDir / "Set"; }
  std::filesystem::path LanguageDir() const { return appDir / "Language"; }
  std::filesystem::path DefaultSetFile() const { return SetDir() / "_default_.ini"; }
  // The file of set `name` with the given extension (".ini", ".d1", ".d2").
  std::filesystem::path SetFile(const std::string& name, const char* extension) const;
};

// Creates what start-up needs: the folders Set and Language, an empty
// _default_.ini when it is missing, and each missing language file as an
// empty file. `firstRun` tells whether the default set was missing or empty.
// Fails (with the path) when a folder or file cannot be created.
Status PrepareProgramFolder(const ProgramFolder& folder, bool& firstRun);

// Opens the current set: _default_.ini, or the set it names as selected
// (which may be missing: the set is then empty under that file's name). A
// selected name that cannot name a set (see IsPlainSetName) leaves the
// default set open, with "_default_" as the selected set in memory.
Status OpenCurrentSet(const ProgramFolder& folder, TMemIniFile& set);

}  // namespace orvanto
