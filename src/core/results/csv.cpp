/*
 * Writes and reads the journal's CSV. CsvField quotes a field only when it must, and CsvRecord
 * joins fields through it. ParseCsv walks the text once with an index and a line counter, building
 * a row field by field and storing it only when complete.
 */
#include "core/results/csv.h"

namespace orvanto::results {

std::string CsvField(std::string_view text) {
  // Example: a"b becomes "a""b"; text without those characters is returned as it stands.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvRecord(std::span<const std::string> fields) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  record += "\r\n";
  return record;
}

namespace {

Status Fault(int line, const char* reason) {
  return {StatusCode::FormatError, "line " + std::to_string(line) + ": " + reason};
}

}  // namespace

Status ParseCsv(std::string_view text, std::vector<CsvRow>& rows) {
  size_t i = 0;
  int line = 1;
  const size_t n = text.size();
  // Steps over one line end (CR LF, LF or CR) at i, if there is one.
  auto skipLineEnd = [&]() -> bool {
    if (i < n && text[i] == '\r') {
      ++i;
      if (i < n && text[i] == '\n') ++i;
      ++line;
      return true;
    }
    if (i < n && text[i] == '\n') {
      ++i;
      ++line;
      return true;
    }
    return false;
  };

  while (i < n) {
    CsvRow row;
    row.line = line;
    while (true) {
      std::string field;
      if (i < n && text[i] == '"') {
        // Kept because line goes on counting inside the field; a quote never closed is reported
        // where it opened.
        const int opened = line;
        ++i;
        bool closed = false;
        while (i < n) {
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          // Counts line breaks inside the quoted field so later faults name the right line; a CR
          // followed by LF is left to the LF, so CR LF counts once.
          if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
          field += c;
          ++i;
        }
        if (!closed) return Fault(opened, "quoted field not closed");
        if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
          return Fault(line, "text after a closing quote");
      } else {
        while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') return Fault(line, "quote inside an unquoted field");
          field += text[i++];
        }
      }
      row.fields.push_back(std::move(field));
      // A comma always starts another field, even at the end of the text: "a," gives two fields,
      // the second empty.
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      skipLineEnd();
      break;
    }
    // A fault returns before this, so the row in progress is dropped and rows keeps only the
    // earlier records.
    rows.push_back(std::move(row));
  }
  return Status::Ok();
}

}  // namespace orvanto::results
