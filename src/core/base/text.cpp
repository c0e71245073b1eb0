/*
 * Byte-level text helpers for the INI reader and the camera code. Case handling touches only A to
 * Z, so texts EqualsNoCase finds equal always fold to the same string, which lets FoldCase build
 * map keys. The parsers succeed only when they consume the whole input.
 */
#include "core/base/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvanto {

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
  std::string out(text);
  if (text.empty() || pattern.empty() || replacement.empty()) return out;
  std::string result;
  result.reserve(out.size());
  size_t pos = 0;
  for (;;) {
    size_t hit = out.find(pattern, pos);
    if (hit == std::string::npos) break;
    result.append(out, pos, hit - pos);
    result.append(replacement);
    // Searching resumes past each hit, so "aaa" with pattern "aa" and replacement "b" gives "ba".
    pos = hit + pattern.size();
  }
  result.append(out, pos, std::string::npos);
  return result;
}

std::string_view Trim(std::string_view s) {
  // Bytes are compared unsigned, so values of 128 and above stay, while 0 to 32, tabs and CR
  // included, are cut.
  size_t b = 0;
  size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Adding 32 maps A to Z onto a to z; every other byte passes unchanged.
static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string FoldCase(std::string_view s) {
  std::string folded(s);
  for (char& c : folded) c = LowerAscii(c);
  return folded;
}

std::optional<int> ParseInt32(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == s.size()) return std::nullopt;
  long long value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    // Stopping above 2147483648 keeps the sum from overflowing and still admits -2147483648.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  // "2147483648" fails here, while "-2147483648" passes.
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> ParseDouble(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string_view body = s;
  // std::from_chars takes no "+", so one is dropped here; "++1" is refused.
  if (body.front() == '+') body.remove_prefix(1);
  if (body.empty() || body.front() == '+') return std::nullopt;
  double value = 0;
  auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  // Refuses the "inf" and "nan" spellings that from_chars accepts.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatDouble(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string s(buf);
  size_t e = s.find('E');
  if (e == std::string::npos) return s;
  // Exponent without "+" and without leading zeros: 1E-7, 1E15.
  std::string mantissa = s.substr(0, e);
  std::string exp = s.substr(e + 1);
  bool neg = !exp.empty() && exp[0] == '-';
  // Skips the sign, then every zero but the last digit, so the "1E-07" printed by "%.15G" becomes
  // "1E-7".
  size_t d = (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) ? 1 : 0;
  while (d + 1 < exp.size() && exp[d] == '0') ++d;
  return mantissa + "E" + (neg ? "-" : "") + exp.substr(d);
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(bytes.substr(start, i - start));
      // CR LF counts as one break, so "a\r\nb\n" gives "a" and "b", while "a\n\nb" keeps the empty
      // middle line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

}  // namespace orvanto
