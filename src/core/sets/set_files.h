#pragma once
// The files of the named sets in the Set folder and what the set commands do
// with them: the names the chooser lists, whether a new name can be used,
// deleting a set's shapes, saving and loading a set's two line files, and
// recording the selected set in _default_.ini.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/program_folder.h"
#include "core/base/ini_file.h"
#include "core/base/status.h"
#include "core/shapes/shape_record.h"

namespace orvanto::sets {

// The names the set chooser lists after its two fixed lines: every set that
// has a .d1 file, by the part of the file name before its first ".", each
// name once (letter case ignored), without the default set, in name order.
std::vector<std::string> ChooserSetNames(const std::filesystem::path& setDir);

// Whether a name typed for a new set can name its files: not empty, no
// folder part ("/", "\", "." or ".."), none of the characters other systems
// refuse in file names (: * ? " < > | and control characters), not ending in
// a dot or a blank, and short enough for "<name>.ini".
bool IsValidNewSetName(std::string_view name);

// True when the file exists, or can be created (it is removed again).
bool CanCreateFile(const std::filesystem::path& file);

// The set's two line files (name.d1 and name.d2), each only if it exists;
// the lists are left empty for a missing file.
Status LoadSetLines(const ProgramFolder& folder, const std::string& name,
                    shapes::ShapeList& camera1, shapes::ShapeList& camera2);

// Writes both line files of the set, replacing them.
Status SaveSetLines(const ProgramFolder& folder, const std::string& name,
                    const shapes::ShapeList& camera1, const shapes::ShapeList& camera2);

// Removes the set's two line files; its .ini stays.
Status DeleteSetLines(const ProgramFolder& folder, const std::string& name);

// Records `name` as SelectedSetFile of _default_.ini, keeping the rest of
// that file as it is.
Status RecordSelectedSet(const ProgramFolder& folder, const std::string& name);

}  // namespace orvanto::sets
