#pragma once
// Comma-separated values as the journal writes and reads them: fields
// separated by commas, records ended by CR LF; a field that holds a comma, a
// double quote, a CR or an LF is put in double quotes, and each double quote
// inside is doubled.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/status.h"

namespace orvanto::results {

// One field, quoted where needed.
std::string CsvField(std::string_view text);
// One record: the fields joined by commas, ended by CR LF.
std::string CsvRecord(std::span<const std::string> fields);

struct CsvRow {
  std::vector<std::string> fields;
  int line = 0;  // the line (from 1) on which the record starts
};

// Splits text into records. Accepts CR LF, LF or a lone CR at the end of a
// record (and none after the last one); a quoted field may hold commas,
// doubled quotes and line breaks. An empty line is a record of one empty
// field. A quote inside an unquoted field, text after a closing quote, or a
// quoted field left open gives FormatError with "line N: reason", N the line
// where the fault is; `rows` then holds the records before it.
Status ParseCsv(std::string_view text, std::vector<CsvRow>& rows);

}  // namespace orvanto::results
