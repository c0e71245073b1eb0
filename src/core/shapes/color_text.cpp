/*
 * Converts colours to and from the text the program stores. One table of 52 named values serves
 * both directions. ColorToText writes the table name when the value has one and otherwise "$" with
 * eight hex digits. ParseColorText tries a name, then "$" hex, then a signed decimal, so any text
 * ColorToText writes reads back as the same colour.
 */
#include "core/shapes/color_text.h"

#include <array>
#include <cstdint>

#include "core/base/text.h"

namespace orvanto::shapes {

namespace {

struct NamedColor {
  std::string_view name;
  uint32_t value;
};

constexpr uint32_t kSystem = 0x80000000u;  // system colours: this plus the system colour index

// The 52 names of the colour table.
constexpr std::array<NamedColor, 52> kColorTable{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", kSystem + 0},
    {"clBackground", kSystem + 1},
    {"clActiveCaption", kSystem + 2},
    {"clInactiveCaption", kSystem + 3},
    {"clMenu", kSystem + 4},
    {"clWindow", kSystem + 5},
    {"clWindowFrame", kSystem + 6},
    {"clMenuText", kSystem + 7},
    {"clWindowText", kSystem + 8},
    {"clCaptionText", kSystem + 9},
    {"clActiveBorder", kSystem + 10},
    {"clInactiveBorder", kSystem + 11},
    {"clAppWorkSpace", kSystem + 12},
    {"clHighlight", kSystem + 13},
    {"clHighlightText", kSystem + 14},
    {"clBtnFace", kSystem + 15},
    {"clBtnShadow", kSystem + 16},
    {"clGrayText", kSystem + 17},
    {"clBtnText", kSystem + 18},
    {"clInactiveCaptionText", kSystem + 19},
    {"clBtnHighlight", kSystem + 20},
    {"cl3DDkShadow", kSystem + 21},
    {"cl3DLight", kSystem + 22},
    {"clInfoText", kSystem + 23},
    {"clInfoBk", kSystem + 24},
    {"clHotLight", kSystem + 26},
    {"clGradientActiveCaption", kSystem + 27},
    {"clGradientInactiveCaption", kSystem + 28},
    {"clMenuHighlight", kSystem + 29},
    {"clMenuBar", kSystem + 30},
}};

// Overflow is checked after each digit, so the 64-bit total stays small: "FFFFFFFF" gives
// 0xFFFFFFFF and "100000000" fails at its ninth digit. Leading zeros are accepted; a sign or "0x"
// is not.
std::optional<uint32_t> ParseHex32(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::optional<std::string_view> ColorName(TColor color) {
  // The first entry with the value wins; an unnamed value such as 0x0080FF00 gives nullopt.
  for (const NamedColor& c : kColorTable)
    if (c.value == static_cast<uint32_t>(color)) return c.name;
  return std::nullopt;
}

std::optional<TColor> ColorFromName(std::string_view name) {
  // A linear search, so "CLRED" and "clred" both give clRed's value.
  for (const NamedColor& c : kColorTable)
    if (EqualsNoCase(c.name, name)) return static_cast<TColor>(c.value);
  return std::nullopt;
}

std::string ColorToText(TColor color) {
  if (auto name = ColorName(color)) return std::string(*name);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "$";
  const auto value = static_cast<uint32_t>(color);
  // Shifts of 28, 24 and so on down to 0 give eight digits, most significant first, with zeros
  // kept: 0x0080FF00 becomes "$0080FF00".
  for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
  return text;
}

std::optional<TColor> ParseColorText(std::string_view text) {
  if (auto named = ColorFromName(text)) return named;
  // Text that starts with "$" is never tried as a decimal, so "$" alone or "$12G" fails outright.
  if (!text.empty() && text[0] == '$') {
    auto value = ParseHex32(text.substr(1));
    if (!value) return std::nullopt;
    return static_cast<TColor>(*value);
  }
  auto value = ParseInt32(text);
  if (!value) return std::nullopt;
  return static_cast<TColor>(*value);
}

}  // namespace orvanto::shapes
