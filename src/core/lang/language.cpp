/*
 * Chooses, loads and repairs the active language table. LoadLanguage reads the language's file
 * and, when it holds too few lines, puts the built-in table in its place and rewrites the file. It
 * then turns "$n" into line feeds and records the number in the set. UseBuiltinTable makes the
 * same choice and conversion without touching a file. BuiltinTable and LanguageFileName switch on
 * the same three numbers, so each known number has both a table and a file name.
 */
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

// This range test holds because the three language numbers are 1, 2 and 3 in a row.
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
  // Negative and past-the-end numbers get a shared static empty string, so the returned reference
  // stays valid.
  if (n < 0 || static_cast<size_t>(n) >= lines_.size()) return kEmpty;
  return lines_[static_cast<size_t>(n)];
}

std::string LanguageFileBytes(std::span<const std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes.append(line);
    // CR LF ends every line, the last one included, so 201 lines give 201 line ends.
    bytes.append("\r\n");
  }
  return bytes;
}

Status LoadLanguage(int n, const std::filesystem::path& languageFolder, TextTable& table,
                    TMemIniFile& set) {
  // A number the program does not know (a hand-edited set) shows the English
  // table rather than blank captions; the set keeps the number as it was.
  const int shown = IsLanguageNumber(n) ? n : kEnglish;
  const std::filesystem::path file = languageFolder / std::string(LanguageFileName(shown));
  std::string bytes;
  Status st = ReadFileBytes(file, bytes, kMaxTextFileBytes);
  // A missing file goes on as an empty read and so leads to the rebuild below. Any other read
  // failure returns before the table is touched.
  if (!st && st.code() != StatusCode::FileNotFound) return st;
  // The table is replaced even when the file is short; the built-in lines then overwrite it.
  table.lines() = SplitLines(bytes);
  table.set_language(shown);

  // Example: a file of 150 lines is rebuilt from all 201 built-in lines. A file of 200 lines is
  // kept as read.
  if (table.size() < kCompleteTableLines) {
    std::span<const std::string_view> builtin = BuiltinTable(shown);
    table.lines().assign(builtin.begin(), builtin.end());
    // The path was built from `shown`, so an unknown number rewrites the English file.
    if (st = WriteFileAtomic(file, LanguageFileBytes(builtin)); !st) return st;
  }

  ConvertLineBreaks(table);
  // `n`, not `shown`, is stored, so an unknown number is kept in the set while English is shown.
  set.WriteInteger(kSectionSet, "Language", n);
  return Status::Ok();
}

void ConvertLineBreaks(TextTable& table) {
  for (std::string& line : table.lines())
    if (line.find("$n") != std::string::npos) line = ReplaceAll(line, "$n", "\n");
}

void UseBuiltinTable(int n, TextTable& table) {
  const int shown = IsLanguageNumber(n) ? n : kEnglish;
  std::span<const std::string_view> builtin = BuiltinTable(shown);
  table.lines().assign(builtin.begin(), builtin.end());
  table.set_language(shown);
  ConvertLineBreaks(table);
}

}  // namespace orvanto::lang
