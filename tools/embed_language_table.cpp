// Build-time tool: turns a language table kept as UTF-8 text in the source
// tree into a C++ source holding the table's bytes in the language's code
// page. Fails the build when the table does not have exactly 201 lines or a
// character has no place in the code page.
//
// Usage: embed_language_table OUT.cpp NAME CODEPAGE TABLE.txt

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kLines = 201;

bool Convert(const std::string& in, const std::string& codePage, std::string& out) {
  if (codePage == "UTF-8") {
    for (unsigned char c : in)
      if (c >= 0x80) return false;  // the English table stays ASCII
    out = in;
    return true;
  }
  iconv_t cd = iconv_open(codePage.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string src = in;
  out.assign(src.size() * 4 + 16, '\0');
  char* inp = src.data();
  size_t inLeft = src.size();
  char* outp = out.data();
  size_t outLeft = out.size();
  size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return false;
  out.resize(out.size() - outLeft);
  return true;
}

std::string Literal(const std::string& bytes) {
  std::string s = "\"";
  char buf[8];
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      s += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      s += buf;
    }
  }
  return s + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_language_table OUT.cpp NAME CODEPAGE TABLE.txt\n";
    return 2;
  }
  const std::string outPath = argv[1], name = argv[2], codePage = argv[3], tablePath = argv[4];
  std::ifstream in(tablePath, std::ios::binary);
  if (!in) {
    std::cerr << tablePath << ": cannot open\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      std::string line = text.substr(start, i - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = i + 1;
    }
  }
  if (start != text.size()) {
    std::cerr << tablePath << ": the last line has no line break\n";
    return 1;
  }
  if (lines.size() != kLines) {
    std::cerr << tablePath << ": " << lines.size() << " lines, expected " << kLines << "\n";
    return 1;
  }
  std::string src = "// Generated from " + tablePath + "; do not edit.\n#include <string_view>\n\n";
  src += "namespace orvanto::lang::detail {\n\nextern const std::string_view " + name + "[" +
         std::to_string(kLines) + "];\nconst std::string_view " + name + "[" +
         std::to_string(kLines) + "] = {\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string bytes;
    if (!Convert(lines[i], codePage, bytes)) {
      std::cerr << tablePath << ":" << (i + 1) << ": not representable in " << codePage << "\n";
      return 1;
    }
    src += "    std::string_view(" + Literal(bytes) + ", " + std::to_string(bytes.size()) + "),\n";
  }
  src += "};\n\n}  // namespace orvanto::lang::detail\n";
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out << src;
  return out ? 0 : 1;
}
