#include "core/lang/language.h"

#include "core/app/set_keys.h"
#include "core/base/file_io.h"
#include "core/base/text.h"

namespace orvanto::lang {

namespace detail {
extern const std::string_view kTableCht[kTableLines];
extern const std::string_view kTableChs[kTableLines];
extern const std::string_view kTableEng[kTableLines];
}  // namespace detail

bool IsLanguageNumber(int n) { return n >= kTraditionalChinese && n <= kEnglish; }

std::span<const std::string_view> BuiltinTable(int n) {
  switch (n) {
    case kTraditionalChinese:
      return detail::kTableCht;
    case kSimplifiedChinese:
      return detail::kTableChs;
    case kEnglish:
      return detail::kTableEng;
    default:
      return {};
  }
}

std::string_view LanguageFileName(int n) {
  switch (n) {
    case kTraditionalChinese:
      return "Cht.txt";
    case kSimplifiedChinese:
      return "Chs.txt";
    case kEnglish:
      return "Eng.txt";
    default:
      return {};
  }
}

const std::string& TextTable::Text(int n) const {
  static const std::string kEmpty;
  if (n < 0 || static_cast<size_t>(n) >= lines_.size()) return kEmpty;
  return lines_[static_cast<size_t>(n)];
}

std::string LanguageFileBytes(std::span<const std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  return bytes;
}

Status LoadLanguage(int n, const std::filesystem::path& languageFolder, TextTable& table,
                    TMemIniFile& set) {
  const bool known = IsLanguageNumber(n);
  const std::filesystem::path file = languageFolder / std::string(LanguageFileName(n));
  if (known) {
    std::string bytes;
    Status st = ReadFileBytes(file, bytes, kMaxTextFileBytes);
    if (!st && st.code() != StatusCode::FileNotFound) return st;
    table.lines() = SplitLines(bytes);
    table.set_language(n);
  }

  if (table.size() < kCompleteTableLines) {
    table.lines().clear();
    if (known) {
      std::span<const std::string_view> builtin = BuiltinTable(n);
      table.lines().assign(builtin.begin(), builtin.end());
      Status st = WriteFileAtomic(file, LanguageFileBytes(builtin));
      if (!st) return st;
    }
  }

  for (std::string& line : table.lines())
    if (line.find("$n") != std::string::npos) line = ReplaceAll(line, "$n", "\n");

  set.WriteInteger(kSectionSet, "Language", n);
  return Status::Ok();
}

}  // namespace orvanto::lang
