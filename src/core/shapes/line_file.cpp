#include "core/shapes/line_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/base/file_io.h"
#include "core/base/text.h"
#include "core/shapes/byte_io.h"
#include "core/shapes/color_text.h"
#include "core/shapes/component_record.h"
#include "core/shapes/new_shape.h"

namespace orvanto::shapes {

namespace {

// The signature's six UTF-16 units; the fourth is the stream version.
constexpr std::array<uint16_t, 6> kSignature{0x2045, 'V', 'T', 2, ' ', 0x2046};
constexpr uint16_t kStreamVersion = 2;

constexpr int32_t kNodeChunk = 1;
constexpr int32_t kBaseChunk = 2;
constexpr int32_t kCaptionChunk = 3;
constexpr int32_t kUserChunk = 4;

constexpr uint32_t kBaseBodySize = 17;     // stream version 2
constexpr uint32_t kOldBaseBodySize = 12;  // stream versions 0 and 1
constexpr uint32_t kNodeHeight = 18;
constexpr uint16_t kNodeStates = 0x0081;  // initialised and visible
constexpr uint8_t kNodeAlign = 50;
constexpr std::u16string_view kCaption = u"Node";

constexpr char kTextLengthNotNumber[] =
    "Stream data corrupt. A text field's length is not a number.";
constexpr char kTextPastEnd[] =
    "Stream data corrupt. A text field runs past the end of its node's data.";
constexpr char kTextTooLong[] = "Stream data corrupt. A text field is longer than 299 bytes.";

Status Corrupt(std::string_view message) { return {StatusCode::FormatError, std::string(message)}; }

// ---- Writing ----

void AppendChunkHeader(std::string& out, int32_t type, size_t size) {
  AppendLe(out, type);
  AppendLe(out, static_cast<int32_t>(size));
}

// The length as decimal digits padded with zero bytes to 4, then the text.
Status AppendTextField(std::string& out, std::string_view text) {
  if (text.size() > kMaxTextFieldBytes)
    return {StatusCode::InvalidArgument, "a text of " + std::to_string(text.size()) +
                                             " bytes does not fit a line file (at most " +
                                             std::to_string(kMaxTextFieldBytes) + ")"};
  std::string length = std::to_string(text.size());
  length.resize(4, '\0');
  out += length;
  out += text;
  return Status::Ok();
}

Status AppendShapeRecord(std::string& out, const TShapeRecord& record) {
  TShapeRecord saved = record;
  RestoreColorForSaving(saved);
  std::string kind = std::to_string(saved.Kind);
  std::string colour = ColorToText(saved.Color);
  for (const std::string* text : {&kind, &saved.Params, &saved.RepeatText, &colour})
    if (Status st = AppendTextField(out, *text); !st) return st;
  out += EncodeShapeComponent(saved.Shape);
  return Status::Ok();
}

Status AppendNode(std::string& out, const TShapeRecord& record) {
  std::string user;
  if (Status st = AppendShapeRecord(user, record); !st) return st;
  const size_t captionBytes = 2 * kCaption.size();
  const size_t size = 8 + kBaseBodySize + (user.empty() ? 0 : 8 + user.size()) + 8 + captionBytes;
  AppendChunkHeader(out, kNodeChunk, size);

  AppendChunkHeader(out, kBaseChunk, kBaseBodySize);
  AppendLe(out, uint32_t{0});  // child count
  AppendLe(out, kNodeHeight);
  AppendLe(out, kNodeStates);
  AppendLe(out, kNodeAlign);
  AppendLe(out, uint8_t{0});   // check state
  AppendLe(out, uint8_t{0});   // check type
  AppendLe(out, uint32_t{0});  // reserved

  if (!user.empty()) {
    AppendChunkHeader(out, kUserChunk, user.size());
    out += user;
  }
  AppendChunkHeader(out, kCaptionChunk, captionBytes);
  for (char16_t c : kCaption) AppendLe(out, static_cast<uint16_t>(c));
  return Status::Ok();
}

// ---- Reading ----

Status ReadTextField(ByteReader& in, std::string& text) {
  std::string_view length;
  if (!in.ReadBytes(4, length)) return Corrupt(kTextPastEnd);
  size_t n = 0;
  size_t digits = 0;
  while (digits < length.size() && length[digits] >= '0' && length[digits] <= '9')
    n = n * 10 + static_cast<size_t>(length[digits++] - '0');
  if (digits == 0) return Corrupt(kTextLengthNotNumber);
  for (size_t i = digits; i < length.size(); ++i)
    if (length[i] != '\0') return Corrupt(kTextLengthNotNumber);
  if (n > kMaxTextFieldBytes) return Corrupt(kTextTooLong);
  std::string_view bytes;
  if (!in.ReadBytes(n, bytes)) return Corrupt(kTextPastEnd);
  text = bytes;
  return Status::Ok();
}

Status NotAnInteger(std::string_view text) {
  std::string message = "'";
  message.append(text).append("' is not a valid integer value");
  return Corrupt(message);
}

// The shape record of a node's user data. Bytes after the component record
// are left alone, as the list always did.
Status ReadShapeRecord(ByteReader& in, TShapeRecord& record) {
  std::string kind, colour;
  for (std::string* text : {&kind, &record.Params, &record.RepeatText, &colour})
    if (Status st = ReadTextField(in, *text); !st) return st;
  auto kindValue = ParseInt32(kind);
  if (!kindValue) return NotAnInteger(kind);
  record.Kind = *kindValue;
  auto colourValue = ParseColorText(colour);
  if (!colourValue) return NotAnInteger(colour);
  record.Color = *colourValue;
  return DecodeShapeComponent(in, record.Shape);
}

// Reads one node chunk. `record` is set when the node's user data was read
// completely, also when the node turns out damaged after it.
Status ReadNode(ByteReader& in, uint16_t version, std::optional<TShapeRecord>& record) {
  int32_t type = 0;
  int32_t size = 0;
  if (in.left() < 8) return Corrupt(kMsgAnchorMissing);
  in.ReadI32(type);
  in.ReadI32(size);
  if (type != kNodeChunk) return Corrupt(kMsgAnchorMissing);
  if (size < 0) return Corrupt(kMsgAfterNodeEnd);
  // The end may lie beyond the end of the bytes; each sub-chunk is checked.
  const size_t nodeEnd = in.pos() + static_cast<size_t>(size);
  while (in.pos() < nodeEnd) {
    int32_t subType = 0;
    int32_t subSize = 0;
    if (!in.ReadI32(subType) || !in.ReadI32(subSize)) return Corrupt(kMsgAfterNodeEnd);
    size_t bodySize = 0;
    if (subType == kBaseChunk) {
      // The base body has a fixed size per version, whatever its header says.
      bodySize = version >= 2 ? kBaseBodySize : kOldBaseBodySize;
    } else {
      if (subSize < 0) return Corrupt(kMsgAfterNodeEnd);
      bodySize = static_cast<size_t>(subSize);
    }
    ByteReader body{std::string_view()};
    if (in.pos() > nodeEnd || bodySize > nodeEnd - in.pos() || !in.Take(bodySize, body))
      return Corrupt(kMsgAfterNodeEnd);
    // The base chunk's values and the caption are of no use to the program;
    // nested nodes (whose chunks follow the base chunk) are skipped whole.
    if (subType == kUserChunk && bodySize > 0) {
      TShapeRecord read;
      if (Status st = ReadShapeRecord(body, read); !st) return st;
      record = std::move(read);
    }
  }
  return Status::Ok();
}

}  // namespace

Status EncodeLineFile(const ShapeList& list, std::string& bytes) {
  std::string out;
  for (uint16_t unit : kSignature) AppendLe(out, unit);
  AppendLe(out, static_cast<uint32_t>(list.size()));
  for (const TShapeRecord& record : list)
    if (Status st = AppendNode(out, record); !st) return st;
  bytes = std::move(out);
  return Status::Ok();
}

Status DecodeLineFile(std::string_view bytes, ShapeList& list) {
  list.clear();
  ByteReader in(bytes);
  std::array<uint16_t, 6> signature{};
  if (in.left() < 2 * signature.size()) return Corrupt(kMsgNotEnoughData);
  for (uint16_t& unit : signature) in.ReadU16(unit);
  // The blank (unit 4) has never been checked.
  if (signature[0] != kSignature[0] || signature[1] != kSignature[1] ||
      signature[2] != kSignature[2] || signature[5] != kSignature[5])
    return Corrupt(kMsgWrongFormat);
  const uint16_t version = signature[3];
  if (version > kStreamVersion) return Corrupt(kMsgUnknownVersion);
  // Before version 2 the records simply run to the end of the file.
  const bool counted = version >= 2;
  uint32_t count = 0;
  if (counted && !in.ReadU32(count)) return Corrupt(kMsgNotEnoughData);
  for (uint32_t read = 0; !in.AtEnd() && (!counted || read < count); ++read) {
    std::optional<TShapeRecord> record;
    Status st = ReadNode(in, version, record);
    // A record whose user data was read completely stays, even when a later
    // sub-chunk of its node is damaged.
    if (record) list.push_back(std::move(*record));
    if (!st) return st;
  }
  return Status::Ok();
}

Status SaveLineFile(const ShapeList& list, const std::filesystem::path& path) {
  std::string bytes;
  if (Status st = EncodeLineFile(list, bytes); !st) return st;
  return WriteFileAtomic(path, bytes);
}

Status LoadLineFile(ShapeList& list, const std::filesystem::path& path) {
  std::string bytes;
  if (Status st = ReadFileBytes(path, bytes, kMaxTextFileBytes); !st) return st;
  return DecodeLineFile(bytes, list);
}

}  // namespace orvanto::shapes
