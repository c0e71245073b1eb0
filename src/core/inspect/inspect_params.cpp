/*
 * Turns the stored check mask and parameter string of an inspection frame into their parsed form
 * and back, and reads the same string leniently for the settings dialog. The string is five
 * sections joined by kSectionSeparator, each a comma list: the count section first, then top,
 * bottom, left and right. ParseInspectParams is strict about required fields and reports failure,
 * while ReadDialogParams never fails and falls back to defaults. All readers share Pieces for
 * cutting text.
 */
#include "core/inspect/inspect_params.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/base/text.h"

namespace orvanto::inspect {

namespace {

// Every piece of text cut at separator, without the empty one a final
// separator would leave.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // Empty text gives no pieces at all, so a missing section yields no fields rather than one empty
  // field.
  if (text.empty()) return pieces;
  if (separator.empty()) separator = ",";
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // Only a trailing separator is dropped; an empty middle piece stays, so "1,,2" gives "1",
      // "", "2" and field 1 then fails to parse.
      if (start < text.size()) pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return pieces;
}

std::optional<int> Field(const std::vector<std::string_view>& fields, size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return ParseInt32(fields[i]);
}

bool ReadFlag(const std::vector<std::string_view>& fields, size_t i, int& value) {
  std::optional<int> v = Field(fields, i);
  if (!v) return false;
  // Any nonzero integer becomes 1, so "7" reads as on; on failure `value` keeps the caller's 0.
  value = *v != 0 ? 1 : 0;
  return true;
}

bool ReadLimit(std::string_view section, TLimitSection& limit) {
  auto fields = Pieces(section, ",");
  int interval = 0, okng = 0;
  bool ok = ReadFlag(fields, 0, interval);
  // The read comes before `&& ok` so it runs even after an earlier failure, and every field is
  // still filled.
  ok = ReadFlag(fields, 1, okng) && ok;
  limit.Interval = interval != 0;
  limit.OKNG = okng;
  // Only fields 0 and 1 decide the result; tolerance and width silently fall back to 25 and 0.
  limit.Tolerance = Field(fields, 2).value_or(25);
  limit.Width = Field(fields, 3).value_or(0);
  return ok;
}

std::string LimitText(const TLimitSection& s) {
  return std::string(s.Interval ? "1" : "0") + "," + std::to_string(s.OKNG) + "," +
         std::to_string(s.Tolerance) + "," + std::to_string(s.Width);
}

std::string_view PieceOr(const std::vector<std::string_view>& fields, size_t i,
                         std::string_view missing) {
  return i < fields.size() ? fields[i] : missing;
}

// A dialog flag: "0" is off, any other text on, a missing field off.
bool DialogFlag(const std::vector<std::string_view>& fields, size_t i) {
  return i < fields.size() && fields[i] != "0";
}

int DialogTolerance(const std::vector<std::string_view>& fields, size_t i, int low) {
  std::optional<int> v = Field(fields, i);
  // Out-of-range values are pulled into the slider's range, for example 70 becomes 50; an
  // unreadable field gives 25, not `low`.
  return v ? std::clamp(*v, low, 50) : 25;
}

TDialogLimit ReadDialogLimit(std::string_view section) {
  auto fields = Pieces(section, ",");
  TDialogLimit limit;
  limit.Interval = DialogFlag(fields, 0);
  // The flag is compared as text, so "2" or even "x" gives bright objects.
  limit.OKNG = DialogFlag(fields, 1) ? 1 : 0;
  limit.Tolerance = DialogTolerance(fields, 2, 0);
  limit.Width = std::string(PieceOr(fields, 3, "0"));
  return limit;
}

}  // namespace

std::string SplitField(std::string_view text, std::string_view separator, int n) {
  auto pieces = Pieces(text, separator);
  // Pieces are numbered from 1; n of 0 or past the last piece gives an empty string.
  if (n <= 0 || static_cast<size_t>(n) > pieces.size()) return {};
  return std::string(pieces[static_cast<size_t>(n) - 1]);
}

bool ParseInspectParams(std::string_view mask, std::string_view text, TInspectParams& params) {
  // Reset first, so fields that cannot be read hold their defaults rather than values from an
  // earlier call.
  params = TInspectParams{};
  std::optional<int> maskValue = ParseInt32(mask);
  // A negative mask fails as well, and 0 is stored in its place.
  bool ok = maskValue.has_value() && *maskValue >= 0;
  params.Mask = ok ? *maskValue : 0;

  auto sections = Pieces(text, kSectionSeparator);
  auto section = [&](size_t i) { return i < sections.size() ? sections[i] : std::string_view{}; };

  auto fields = Pieces(section(0), ",");
  int interval = 0, openClose = 0, color = 0;
  ok = ReadFlag(fields, 0, interval) && ok;
  ok = ReadFlag(fields, 1, openClose) && ok;
  ok = ReadFlag(fields, 2, color) && ok;
  TCountSection& count = params.Count;
  count.Interval = interval != 0;
  count.OpenClose = openClose != 0;
  count.ObjectColor = color;
  // Fields 3 to 6 are required; a missing one fails the parse and stores 0.
  int* numbers[] = {&count.SizeMax, &count.SizeMin, &count.CountMax, &count.CountMin};
  for (size_t i = 0; i < 4; ++i) {
    std::optional<int> v = Field(fields, 3 + i);
    ok = v.has_value() && ok;
    *numbers[i] = v.value_or(0);
  }
  count.Tolerance = Field(fields, 7).value_or(25);

  TLimitSection* limits[] = {&params.Top, &params.Bottom, &params.Left, &params.Right};
  // A missing edge section is empty text, so its flags are missing and the whole parse fails.
  for (size_t i = 0; i < 4; ++i) ok = ReadLimit(section(1 + i), *limits[i]) && ok;
  return ok;
}

InspectTexts FormatInspectParams(const TInspectParams& p) {
  const TCountSection& c = p.Count;
  std::string text = std::string(c.Interval ? "1" : "0") + "," + (c.OpenClose ? "1" : "0") + "," +
                     std::to_string(c.ObjectColor) + "," + std::to_string(c.SizeMax) + "," +
                     std::to_string(c.SizeMin) + "," + std::to_string(c.CountMax) + "," +
                     std::to_string(c.CountMin) + "," + std::to_string(c.Tolerance);
  for (const TLimitSection* s : {&p.Top, &p.Bottom, &p.Left, &p.Right})
    text += std::string(kSectionSeparator) + LimitText(*s);
  // Bits outside the five checks are dropped, so a mask of 35 is written as "3".
  return {std::to_string(p.Mask & kAllChecks), text};
}

TDialogParams ReadDialogParams(std::string_view text) {
  auto sections = Pieces(text, kSectionSeparator);
  auto section = [&](size_t i) { return i < sections.size() ? sections[i] : std::string_view{}; };
  auto fields = Pieces(section(0), ",");
  TDialogParams d;
  d.Interval = DialogFlag(fields, 0);
  d.OpenClose = DialogFlag(fields, 1);
  d.ObjectColor = DialogFlag(fields, 2) ? 1 : 0;
  d.SizeMax = std::string(PieceOr(fields, 3, ""));
  d.SizeMin = std::string(PieceOr(fields, 4, ""));
  d.CountMax = std::string(PieceOr(fields, 5, ""));
  d.CountMin = std::string(PieceOr(fields, 6, ""));
  // The count tolerance keeps a low end of 1, while the edge tolerances allow 0.
  d.Tolerance = DialogTolerance(fields, 7, 1);
  d.Top = ReadDialogLimit(section(1));
  d.Bottom = ReadDialogLimit(section(2));
  d.Left = ReadDialogLimit(section(3));
  d.Right = ReadDialogLimit(section(4));
  return d;
}

}  // namespace orvanto::inspect
