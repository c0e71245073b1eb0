#pragma once
// The four fields of the repeat pattern window and the record's RepeatText
// they make: X interval (dx), Y interval (dy), X repeat (A) and Y repeat (B).
// A pattern of 1 x 1 is stored as the empty text.

#include <string>

namespace orvanto::shapes {

struct RepeatEdits {
  std::string dx = "0", dy = "0", countX = "1", countY = "1";
  bool operator==(const RepeatEdits&) const = default;
};

// The fields a record's pattern shows ("0", "0", "1", "1" for none).
RepeatEdits EditsFromRepeatText(const std::string& repeatText);

// Each field as the decimal form of its integer; a field that is not an
// integer becomes 0 (intervals) or 1 (repeats).
void NormalizeEdits(RepeatEdits& edits);

// The RepeatText of the fields after a change: empty when both repeats are
// "1", else "A,B,dx,dy".
std::string RepeatTextOf(const RepeatEdits& edits);

// The same after a key was released in a field: the 1 x 1 rule does not
// apply, and an empty pattern stays empty.
std::string RepeatTextAfterKey(const RepeatEdits& edits, const std::string& current);

}  // namespace orvanto::shapes
