#pragma once
// Little-endian reading and writing for the binary shape files. The reader
// checks every length against the bytes that are left and never allocates:
// what it hands out are views into the bytes it was given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvanto::shapes {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  size_t pos() const { return pos_; }
  size_t size() const { return bytes_.size(); }
  size_t left() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Each read either takes all it needs and returns true, or takes nothing
  // and returns false.
  bool ReadU8(uint8_t& v) { return ReadLe(v); }
  bool ReadU16(uint16_t& v) { return ReadLe(v); }
  bool ReadU32(uint32_t& v) { return ReadLe(v); }
  bool ReadI8(int8_t& v) { return ReadLe(v); }
  bool ReadI16(int16_t& v) { return ReadLe(v); }
  bool ReadI32(int32_t& v) { return ReadLe(v); }
  bool ReadBytes(size_t n, std::string_view& out) {
    if (n > left()) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(size_t n) {
    if (n > left()) return false;
    pos_ += n;
    return true;
  }
  // The bytes read since position `start`.
  std::string_view Since(size_t start) const { return bytes_.substr(start, pos_ - start); }
  // A reader over the next n bytes, which this reader steps over.
  bool Take(size_t n, ByteReader& part) {
    std::string_view bytes;
    if (!ReadBytes(n, bytes)) return false;
    part = ByteReader(bytes);
    return true;
  }

 private:
  template <typename T>
  bool ReadLe(T& v) {
    if (sizeof(T) > left()) return false;
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      u |= uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    v = static_cast<T>(u);
    pos_ += sizeof(T);
    return true;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

// Appends the value's bytes, lowest first.
template <typename T>
void AppendLe(std::string& out, T value) {
  auto u = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace orvanto::shapes
