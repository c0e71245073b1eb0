/*
 * Converts text between UTF-8 and the code page of a language table: CP950 for Traditional
 * Chinese, GBK for Simplified Chinese, none otherwise. Without a code page, ToUtf8 keeps valid
 * UTF-8 or marks each non-ASCII byte, and FromUtf8 copies. With one, both go through Run, which
 * uses this thread's iconv descriptor from ConverterFor and resets it before and after each bad
 * sequence.
 */
#include "core/lang/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "core/lang/language.h"

namespace orvanto::lang {

namespace {

const char* CodePage(int language) {
  switch (language) {
    case kTraditionalChinese:
      return "CP950";
    case kSimplifiedChinese:
      return "GBK";
    default:
      return nullptr;
  }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per direction and code page, opened on first use.
struct Converter {
  // (iconv_t)-1 is what iconv_open returns on failure, so a converter whose code page is missing
  // stays invalid and closes nothing.
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

Converter& ConverterFor(int language, bool toUtf8) {
  // thread_local gives each thread its own descriptors, because a descriptor keeps conversion
  // state between calls.
  thread_local Converter big5In("UTF-8", "CP950"), gbkIn("UTF-8", "GBK");
  thread_local Converter big5Out("CP950", "UTF-8"), gbkOut("GBK", "UTF-8");
  if (language == kTraditionalChinese) return toUtf8 ? big5In : big5Out;
  return toUtf8 ? gbkIn : gbkOut;
}

// Runs the conversion; on an invalid or unconvertible sequence writes
// `bad` and skips `skip` input bytes (1, or a whole UTF-8 character).
std::string Run(Converter& c, std::string_view in, std::string_view bad, bool skipUtf8Char) {
  std::string out;
  if (!c.valid()) return std::string(in);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  // iconv takes a non-const char**, so the input is copied into a buffer it can advance through.
  std::string src(in);
  char* inp = src.data();
  size_t inLeft = src.size();
  char buf[512];
  while (inLeft > 0) {
    char* outp = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(c.cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buf, sizeof buf - outLeft);
    if (r != static_cast<size_t>(-1)) break;
    // E2BIG only means buf is full; the next round drains more output.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut off at the end).
    out.append(bad);
    size_t skip = 1;
    if (skipUtf8Char) {
      unsigned char lead = static_cast<unsigned char>(*inp);
      // Skips the whole character the lead byte announces, e.g. 0xE4 skips 3 bytes; with only 2
      // left (a character cut off at the end) the clamp skips 2.
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > inLeft) skip = inLeft;
    }
    inp += skip;
    inLeft -= skip;
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the length the lead byte announces (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4);
    // any other lead, such as a stray 10xxxxxx, gives 0 and fails.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view bytes, int language) {
  if (CodePage(language) == nullptr) {
    // Otherwise each non-ASCII byte becomes one U+FFFD, e.g. the bytes A, 0xE9, B give A, U+FFFD,
    // B.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    for (char ch : bytes) {
      if (static_cast<unsigned char>(ch) < 0x80)
        out += ch;
      else
        out.append(kReplacement);
    }
    return out;
  }
  return Run(ConverterFor(language, true), bytes, kReplacement, false);
}

std::string FromUtf8(std::string_view utf8, int language) {
  if (CodePage(language) == nullptr) return std::string(utf8);
  return Run(ConverterFor(language, false), utf8, "?", true);
}

}  // namespace orvanto::lang
