#pragma once
// Whole-file reads and safe whole-file writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/status.h"

namespace orvanto {

// Read limits. Pictures may be large (see kMaxBmpFileBytes); anything the
// caller does not limit otherwise is held to 256 MiB. Settings, language
// tables and line files hold a few kilobytes in use; 16 MiB leaves room for
// hundreds of thousands of keys or shapes.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t{16} << 20;

// Reads the bytes of a regular file of at most maxBytes bytes. A missing file
// gives FileNotFound; anything else that stops the read (no permission, not a
// regular file, too large, a read error) gives FileOpenFailed with the path
// and the reason, e.g. "PATH: not a regular file". A FIFO does not block and
// a device is not read at all. On failure `bytes` is left as it was.
Status ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                     std::uint64_t maxBytes = kMaxReadBytes);

// Replaces the file with the given bytes: writes a temporary file beside it,
// flushes it and renames it over the target, so a failed write leaves the old
// file as it was.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orvanto
