#pragma once
// Line files: one pane's shape list on disk (the set's ".d1" and ".d2"
// files). The layout is that of the tree list the program has always used:
// a 12-byte signature with the stream version, the record count, then one
// node chunk per record holding a base, a user-data and a caption sub-chunk.
// The user data is the shape record: four text fields (kind, parameter
// string, repeat pattern, colour text) and the shape's component record.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

// Messages of a load that stops, as the operator has always seen them.
inline constexpr std::string_view kMsgNotEnoughData =
    "Unable to load tree structure, not enough data available.";
inline constexpr std::string_view kMsgWrongFormat =
    "Unable to load tree structure, the format is wrong.";
inline constexpr std::string_view kMsgUnknownVersion =
    "Unable to load tree structure, the version is unknown.";
inline constexpr std::string_view kMsgAnchorMissing =
    "Stream data corrupt. A node's anchor chunk is missing.";
inline constexpr std::string_view kMsgAfterNodeEnd =
    "Stream data corrupt. Unexpected data after node's end position.";

// The longest text a text field holds, in bytes.
inline constexpr size_t kMaxTextFieldBytes = 299;

// The bytes of a line file holding the list. Before each shape is written
// its record colour is put back into it (RestoreColorForSaving); the list
// itself is not changed. A text longer than kMaxTextFieldBytes gives
// InvalidArgument and no bytes.
Status EncodeLineFile(const ShapeList& list, std::string& bytes);

// Replaces the list by the records of a line file's bytes. Files of stream
// version 0 and 1 (no record count, shorter base chunks) are read too.
// Reading stops at the end of the bytes, also when fewer records than the
// count were found. A FormatError's detail is the message for the operator;
// the list then holds the records read completely before the error (a
// record whose user data was read stays even when the rest of its node is
// damaged), and the record being read is dropped. A node without user data carries no shape
// and adds no record; nodes nested in a node are skipped, as the program's
// lists are flat.
Status DecodeLineFile(std::string_view bytes, ShapeList& list);

// Writes the list to `path`, replacing any file there through a temporary
// file and a rename: a failed write leaves the old file as it was.
Status SaveLineFile(const ShapeList& list, const std::filesystem::path& path);

// Reads the file at `path` into the list as DecodeLineFile does. When the
// file cannot be read the list is left as it was.
Status LoadLineFile(ShapeList& list, const std::filesystem::path& path);

}  // namespace orvanto::shapes
