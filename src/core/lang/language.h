#pragma once
// Language tables: three built-in tables of 201 lines and their files in the
// program's Language folder. Line N of the active table is "text N".

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ini_file.h"
#include "core/base/status.h"

namespace orvanto::lang {

enum LanguageNumber : int {
  kTraditionalChinese = 1,
  kSimplifiedChinese = 2,
  kEnglish = 3,
};

inline constexpr int kDefaultLanguage = kEnglish;
inline constexpr size_t kTableLines = 201;
// A file with fewer lines is incomplete and rewritten from the built-in table.
inline constexpr size_t kCompleteTableLines = 200;

bool IsLanguageNumber(int n);

// The built-in table of language n in the bytes of its file ("$n" kept);
// empty for a number other than 1 to 3.
std::span<const std::string_view> BuiltinTable(int n);

// "Cht.txt", "Chs.txt", "Eng.txt"; empty for other numbers.
std::string_view LanguageFileName(int n);

// The active table: raw bytes of the language's code page, one text a line,
// with "$n" already turned into line feeds.
class TextTable {
 public:
  // Text n, or an empty text where the table has no such line.
  const std::string& Text(int n) const;
  size_t size() const { return lines_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string>& lines() { return lines_; }
  // Language of the bytes (for display conversion); 0 before any load.
  int language() const { return language_; }
  void set_language(int n) { language_ = n; }

 private:
  std::vector<std::string> lines_;
  int language_ = 0;
};

// Makes the table of language n active and records n as Language of Set:
//  - the language file is read (a missing file counts as empty); a number
//    other than 1 to 3 uses the English file and table, but is recorded as it
//    is;
//  - a table of fewer than 200 lines is replaced by the built-in table and the
//    file is rewritten;
//  - every "$n" becomes a line feed; Language is written to the set.
// A file that exists but cannot be read leaves the table as it was. A file
// that cannot be rewritten leaves the built-in lines (with "$n" unconverted)
// and does not write Language.
Status LoadLanguage(int n, const std::filesystem::path& languageFolder, TextTable& table,
                    TMemIniFile& set);

// Turns every "$n" of the table into a line feed.
void ConvertLineBreaks(TextTable& table);

// The built-in table of language n (English for other numbers), ready for
// display, without touching any file: what the program shows when its
// language file cannot be read.
void UseBuiltinTable(int n, TextTable& table);

// The bytes of a language file for a table (every line ended by CR LF).
std::string LanguageFileBytes(std::span<const std::string_view> lines);

}  // namespace orvanto::lang
