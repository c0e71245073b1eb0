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
// file as it was; then flushes the folder, so that the rename lasts.
// - A symbolic link is followed: the file it leads to is replaced (or
//   created), the link stays.
// - Something other than a regular file in the file's place (a folder, a
//   FIFO, a device) is refused, as is a file the user made read-only.
// - The replaced file's mode stays, and so do its owner and group where the
//   rights allow; a new file gets the usual mode (0666 less the umask).
// - The temporary file is named ".orv-XXXXXX.tmp" in the target's folder,
//   so any name the system allows can be saved; such files older than a
//   minute, left by an interrupted save, are removed when the folder is next
//   written. Nothing else is removed.
// A failure gives FileCreateFailed with the path and the reason in the
// system's words, e.g. "PATH: No space left on device". A failure to flush
// the folder is reported though the file has been replaced.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The system's words for an error number ("No space left on device").
std::string SystemReason(int error);

// Writes all of `bytes` to `fd`, again after an interrupted write. A
// failure gives FileCreateFailed with the system's reason; part of the
// bytes may have been written then.
Status WriteAllBytes(int fd, std::string_view bytes);

}  // namespace orvanto
