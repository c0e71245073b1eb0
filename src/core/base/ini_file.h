#pragma once
// TMemIniFile: an INI file held in memory.
//
// Text layout: lines end in CR LF; a section is "[name]" followed by its
// "key=value" lines and one empty line. Sections and keys keep the order in
// which they were first written, and a value written again keeps its place.
// Reading trims every line, skips empty lines, lines starting with ";" and
// lines before the first section; section and key names are compared without
// regard to case. Reading is a sequence of writes: a repeated section
// continues the first one and a repeated key overwrites the first one's value
// (the first spelling stays). A line without "=" is a key with an empty value.
// Sections and keys are found through an index of their case-folded names, so
// loading and looking up take time in proportion to the text.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/status.h"

namespace orvanto {

class TMemIniFile {
 public:
  TMemIniFile() = default;

  // Points at the file and reads it; a missing file gives an empty set.
  Status Open(const std::filesystem::path& file);

  const std::filesystem::path& FileName() const { return fileName_; }
  // Points at another file without reading it; the values stay.
  void Rename(const std::filesystem::path& file) { fileName_ = file; }
  // Replaces everything in memory with the file's contents (missing: empty).
  // On a read failure the values in memory are kept.
  Status Reload();
  // Writes the text to the file through a temporary file and a rename.
  Status UpdateFile() const;

  void SetText(std::string_view text);
  std::string GetText() const;
  void Clear();

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // An optional "-" and decimal digits that fit 32 bits; anything else
  // reads as the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // Any integer other than 0 is true.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // "." is the decimal separator.
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  // The keys in the order they were first written, and the position of each
  // among them by its case-folded name.
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> keyIndex;
  };

  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  Section& AddOrFindSection(std::string_view name);
  static void Put(Section& section, std::string_view key, std::string_view value);
  static const Entry* FindEntry(const Section& section, std::string_view key);
  const std::string* FindValue(std::string_view section, std::string_view key) const;

  std::filesystem::path fileName_;
  std::vector<Section> sections_;                         // in the order first written
  std::unordered_map<std::string, size_t> sectionIndex_;  // case-folded name -> position
};

}  // namespace orvanto
