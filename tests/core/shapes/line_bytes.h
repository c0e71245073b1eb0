/*
 * Builds line-file bytes by hand: a signature of six little-endian 16-bit units, then for version
 * 2 and later a 32-bit record count, then one node chunk per record. Each chunk is a 32-bit type,
 * a 32-bit size and a body; a node holds a base chunk, a user chunk with the record and a caption
 * chunk, in that order. A record is four text fields followed by a component stream of named,
 * typed properties. Tests compare these bytes with the writer's and splice in wrong sizes, counts
 * and fields to make damaged files.
 */
#pragma once
// Line-file bytes assembled field by field from the file layout, apart from
// the program's own writer, so that tests can compare the two and build
// damaged files.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orvanto::test::lines {

// Joins the parts. (Appending keeps GCC 12 from a false -Wrestrict warning
// that "literal" + std::string gives in optimised builds.)
inline std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

template <typename T>
std::string Le(T value) {
  std::string out;
  // The cast to uint64_t sign-extends negatives, so Le(int32_t{-1}) gives four 0xFF bytes, while
  // Le(int16_t{300}) gives 0x2C then 0x01.
  auto u = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

// The six UTF-16LE units, the fourth being the stream version.
inline std::string Signature(uint16_t version = 2) {
  // Twelve bytes, with the version at offsets 6 and 7.
  std::string s;
  for (uint16_t unit :
       {uint16_t{0x2045}, uint16_t{'V'}, uint16_t{'T'}, version, uint16_t{' '}, uint16_t{0x2046}})
    s += Le(unit);
  return s;
}

inline std::string Chunk(int32_t type, std::string_view body) {
  return Le(type) + Le(static_cast<int32_t>(body.size())) + std::string(body);
}
// Lets the size disagree with the body, for damaged files.
inline std::string ChunkWithSize(int32_t type, int32_t size, std::string_view body) {
  return Le(type) + Le(size) + std::string(body);
}

inline std::string BaseChunk(uint16_t version = 2, uint32_t children = 0) {
  // Before version 2 the base chunk body is 12 bytes; from version 2 on it is 17.
  if (version < 2)
    return Chunk(2, Le(children) + Le(uint32_t{18}) + std::string("\x81\x32\x00\x00", 4));
  return Chunk(2, Le(children) + Le(uint32_t{18}) + Le(uint16_t{0x81}) +
                      std::string("\x32\x00\x00", 3) + Le(uint32_t{0}));
}
inline std::string CaptionChunk() { return Chunk(3, std::string("N\0o\0d\0e\0", 8)); }
inline std::string UserChunk(std::string_view record) { return Chunk(4, record); }

inline std::string Node(std::string_view record, uint16_t version = 2) {
  return Chunk(1, BaseChunk(version) + UserChunk(record) + CaptionChunk());
}

inline std::string TextField(std::string_view text) {
  // The length as decimal text padded with zero bytes to four, so a 52-byte text gets the digits
  // 52 followed by two zero bytes.
  std::string length = std::to_string(text.size());
  length.resize(4, '\0');
  return length + std::string(text);
}

inline std::string Short(std::string_view s) {
  return static_cast<char>(s.size()) + std::string(s);
}

// Typed values.
inline std::string Int8(int8_t v) { return Cat({"\x02", Le(v)}); }
// Each typed value is a tag byte followed by the value in little-endian order.
inline std::string Int16(int16_t v) { return Cat({"\x03", Le(v)}); }
inline std::string Int32(int32_t v) { return Cat({"\x04", Le(v)}); }
inline std::string Ident(std::string_view s) { return Cat({"\x07", Short(s)}); }
inline std::string Str(std::string_view s) { return Cat({"\x06", Short(s)}); }

using Props = std::initializer_list<std::pair<std::string_view, std::string>>;

inline std::string Component(Props props, std::string_view className = "TKrShape") {
  // The stream starts with TPF0, the class name and an empty name; each property is its name
  // followed by its typed value, and two zero bytes end it.
  std::string b = Cat({"TPF0", Short(className), Short("")});
  for (const auto& [name, value] : props) b += Short(name) + value;
  return b + std::string(2, '\0');
}

inline std::string Record(std::string_view kind, std::string_view params, std::string_view repeat,
                          std::string_view colour, std::string_view component) {
  // The four text fields carry no separator, and the component follows with no length of its own.
  return TextField(kind) + TextField(params) + TextField(repeat) + TextField(colour) +
         std::string(component);
}

inline std::string File(std::initializer_list<std::string> records, uint16_t version = 2) {
  std::string b = Signature(version);
  // Files before version 2 have no record count.
  if (version >= 2) b += Le(static_cast<uint32_t>(records.size()));
  for (const std::string& r : records) b += Node(r, version);
  return b;
}

// 52 characters, so its length field reads 52.
inline constexpr std::string_view kDefaultParams =
    "0,0,0,,,,,25/n0,0,0,25/n0,0,0,25/n0,0,0,25/n0,0,0,25";

// The frame drawn at (10, 20), 30 x 40, in clRed, as the program stores it.
inline std::string FrameRecord() {
  return Record("2", kDefaultParams, "", "clRed",
                Component({{"Tag", Int8(2)},
                           {"Left", Int8(10)},
                           {"Top", Int8(20)},
                           {"Width", Int8(30)},
                           {"Height", Int8(40)},
                           {"Hint", Str("0")},
                           {"Brush.Style", Ident("bsClear")},
                           {"DragBrush.Color", Ident("clRed")},
                           {"Pen.Color", Ident("clRed")},
                           {"DragPen.Color", Ident("clRed")}}));
}

// A circle at (300, 50), 200 x 100, in clYellow.
inline std::string CircleRecord() {
  return Record("4", "", "", "clYellow",
                Component({{"Tag", Int8(4)},
                           {"Left", Int16(300)},
                           {"Top", Int8(50)},
                           {"Width", Int16(200)},
                           {"Height", Int8(100)},
                           {"Brush.Style", Ident("bsClear")},
                           {"DragBrush.Color", Ident("clRed")},
                           {"Pen.Color", Ident("clYellow")},
                           {"DragPen.Color", Ident("clRed")},
                           {"Shape", Ident("ssEllipse")}}));
}

}  // namespace orvanto::test::lines
