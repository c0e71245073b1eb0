#pragma once
// Whole-file reads and safe whole-file writes.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/status.h"

namespace orvanto {

// Reads the file's bytes. A missing file gives FileNotFound, any other
// failure FileOpenFailed.
Status ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Replaces the file with the given bytes: writes a temporary file beside it,
// flushes it and renames it over the target, so a failed write leaves the old
// file as it was.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orvanto
