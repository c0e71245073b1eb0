/*
 * Converts between a record's comma-separated repeat text "A,B,dx,dy" and the four window fields.
 * Each field is normalised to a plain decimal integer, falling back to 0 for the intervals and 1
 * for the repeats. EditsFromRepeatText splits and normalises. RepeatTextOf and RepeatTextAfterKey
 * both normalise a copy and join it back; they differ only in how a 1 x 1 pattern and an empty
 * pattern are treated.
 */
#include "core/shapes/repeat_edits.h"

#include "core/base/text.h"
#include "core/inspect/inspect_params.h"

namespace orvanto::shapes {

namespace {

// For example, " 12 " is trimmed and parsed to "12", while a field that does not parse gives the
// fallback written as text.
std::string Normalized(const std::string& field, int fallback) {
  const auto v = ParseInt32(Trim(field));
  return std::to_string(v ? *v : fallback);
}

// Does no normalising itself; callers normalise first so the text holds plain integers, e.g.
// "3,2,10,0".
std::string Joined(const RepeatEdits& e) {
  return e.countX + "," + e.countY + "," + e.dx + "," + e.dy;
}

}  // namespace

RepeatEdits EditsFromRepeatText(const std::string& repeatText) {
  RepeatEdits e;
  if (repeatText.empty()) return e;
  // Fields 0 to 3: A, B, dx, dy.
  auto field = [&repeatText](int i) { return inspect::SplitField(repeatText, ",", i + 1); };
  e.dx = field(2);
  e.dy = field(3);
  e.countX = field(0);
  e.countY = field(1);
  NormalizeEdits(e);
  return e;
}

void NormalizeEdits(RepeatEdits& e) {
  e.dx = Normalized(e.dx, 0);
  e.dy = Normalized(e.dy, 0);
  e.countX = Normalized(e.countX, 1);
  e.countY = Normalized(e.countY, 1);
}

std::string RepeatTextOf(const RepeatEdits& edits) {
  RepeatEdits e = edits;
  NormalizeEdits(e);
  // For example, the fields 1, 1, 5, 5 give the empty text, so intervals typed without any repeat
  // are dropped.
  if (e.countX == "1" && e.countY == "1") return {};
  return Joined(e);
}

std::string RepeatTextAfterKey(const RepeatEdits& edits, const std::string& current) {
  // Typing in a field does not turn an empty pattern into a stored one.
  if (current.empty()) return current;
  RepeatEdits e = edits;
  NormalizeEdits(e);
  return Joined(e);
}

}  // namespace orvanto::shapes
