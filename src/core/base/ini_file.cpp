/*
 * Holds an ini-style settings file in memory as ordered sections of ordered key=value entries,
 * each with an index from the case-folded name to its position in the vector. Open sets the path
 * and Reload reads it; the Write calls change only memory until UpdateFile writes the whole text
 * back atomically. SetText parses text and GetText rebuilds it with CRLF line ends, so comments
 * and blank lines from the file are not kept. Since the indexes hold vector positions, every erase
 * must shift the later positions down by one.
 */
#include "core/base/ini_file.h"

#include "core/base/file_io.h"
#include "core/base/text.h"

namespace orvanto {

Status TMemIniFile::Open(const std::filesystem::path& file) {
  fileName_ = file;
  return Reload();
}

// A missing file empties the contents and counts as success. Any other read failure returns before
// SetText, so the contents already held stay as they were.
Status TMemIniFile::Reload() {
  std::string bytes;
  Status st = ReadFileBytes(fileName_, bytes, kMaxTextFileBytes);
  if (st.code() == StatusCode::FileNotFound) {
    Clear();
    return Status::Ok();
  }
  if (!st) return st;
  SetText(bytes);
  return Status::Ok();
}

Status TMemIniFile::UpdateFile() const { return WriteFileAtomic(fileName_, GetText()); }

// Lines are trimmed and ';' lines are skipped. Lines before the first "[name]" header are dropped.
// A line without '=' becomes a key with an empty value. The split is at the first '=', so "a=b=c"
// gives key "a" and value "b=c". A repeated header adds to the earlier section, and a repeated key
// keeps its first spelling and takes the last value.
void TMemIniFile::SetText(std::string_view text) {
  Clear();
  Section* current = nullptr;
  for (const std::string& raw : SplitLines(text)) {
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      current = &AddOrFindSection(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    // Entries with no section to hold them are dropped.
    if (current == nullptr) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      Put(*current, line, "");
    else
      Put(*current, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
}

std::string TMemIniFile::GetText() const {
  std::string out;
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const Entry& e : s.entries) {
      out += e.key;
      out += '=';
      out += e.value;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

void TMemIniFile::Clear() {
  sections_.clear();
  sectionIndex_.clear();
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) {
  auto it = sectionIndex_.find(FoldCase(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) const {
  auto it = sectionIndex_.find(FoldCase(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TMemIniFile::Section& TMemIniFile::AddOrFindSection(std::string_view name) {
  // The index is only inserted for a new name, at sections_.size(), which is the slot push_back
  // fills next. Case-insensitive repeats return the first spelling's section. The returned
  // reference is valid only until the next section is added or erased.
  auto [it, added] = sectionIndex_.try_emplace(FoldCase(name), sections_.size());
  if (added) sections_.push_back(Section{std::string(name), {}, {}});
  return sections_[it->second];
}

void TMemIniFile::Put(Section& section, std::string_view key, std::string_view value) {
  // Uses the same position scheme as AddOrFindSection. For an existing key only the value changes,
  // so the key keeps its place and its first spelling.
  auto [it, added] = section.keyIndex.try_emplace(FoldCase(key), section.entries.size());
  if (added)
    section.entries.push_back(Entry{std::string(key), std::string(value)});
  else
    section.entries[it->second].value.assign(value);
}

const TMemIniFile::Entry* TMemIniFile::FindEntry(const Section& section, std::string_view key) {
  auto it = section.keyIndex.find(FoldCase(key));
  return it == section.keyIndex.end() ? nullptr : &section.entries[it->second];
}

const std::string* TMemIniFile::FindValue(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  const Entry* e = s != nullptr ? FindEntry(*s, key) : nullptr;
  return e != nullptr ? &e->value : nullptr;
}

bool TMemIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindValue(section, key) != nullptr;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries) keys.push_back(e.key);
  return keys;
}

void TMemIniFile::EraseSection(std::string_view section) {
  auto it = sectionIndex_.find(FoldCase(section));
  if (it == sectionIndex_.end()) return;
  const size_t at = it->second;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(at));
  sectionIndex_.erase(it);
  // With sections A, B, C at 0, 1, 2, erasing B moves C to slot 1, so its index entry must drop
  // from 2 to 1. Without this, lookups would land on the wrong section or past the end.
  for (auto& [name, position] : sectionIndex_)
    if (position > at) --position;
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (s == nullptr) return;
  auto it = s->keyIndex.find(FoldCase(key));
  if (it == s->keyIndex.end()) return;
  const size_t at = it->second;
  s->entries.erase(s->entries.begin() + static_cast<std::ptrdiff_t>(at));
  s->keyIndex.erase(it);
  // Shifts later key positions down, as EraseSection does for sections.
  for (auto& [name, position] : s->keyIndex)
    if (position > at) --position;
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? *v : std::string(defaultValue);
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view key,
                             int defaultValue) const {
  const std::string* v = FindValue(section, key);
  if (v == nullptr) return defaultValue;
  // A missing key and a value ParseInt32 rejects both give the default.
  return ParseInt32(*v).value_or(defaultValue);
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
  // Reads through ReadInteger: any nonzero integer is true and 0 is false. An unparsable value
  // gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(std::string_view section, std::string_view key,
                              double defaultValue) const {
  const std::string* v = FindValue(section, key);
  if (v == nullptr) return defaultValue;
  return ParseDouble(*v).value_or(defaultValue);
}

void TMemIniFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  Put(AddOrFindSection(section), key, value);
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  // Writes "1" or "0", which ReadBool reads back unchanged.
  WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatDouble(value));
}

}  // namespace orvanto
