/*
 * Encodes and decodes one shape control as a component record, using one property table for both
 * directions. Encoding writes the header and then, in table order, each modelled field that
 * differs from its default and the stored bytes of each kept unmodelled property. Decoding reads
 * the header and then name and value pairs in any order. It finds each name in the table, checks
 * the value's type with Fits and stores it with Assign. Unmodelled properties keep their type byte
 * and data unchanged in ShapeProperties::Extra, so a record that is read and written again still
 * has them.
 */
#include "core/shapes/component_record.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/text.h"
#include "core/shapes/color_text.h"

namespace orvanto::shapes {

namespace {

constexpr std::string_view kSignature = "TPF0";
constexpr std::string_view kClassName = "TKrShape";

// These two messages serve every truncated or malformed header and end byte; errors in a property
// build their own text, which names the property.
constexpr char kIncomplete[] = "Stream data corrupt. A shape's component record is incomplete.";
constexpr char kInvalid[] = "Stream data corrupt. A shape's component record is invalid.";

// Type bytes of the typed values.
enum ValueType : uint8_t {
  // These numbers are the type bytes as stored; renumbering one makes existing records unreadable.
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

// What a property's value may be stored as.
enum class ValueClass { Integer, Text, Color, Ident, Cursor, Boolean, Set, Event };

// The properties the program keeps in its model; the others are kept as
// they were read (Field::Extra) or dropped (the cursor).
enum class Field {
  // The default for table entries with no field of their own: the value's bytes go to
  // ShapeProperties::Extra.
  Extra,
  // Read and type-checked, then dropped by Assign, so it is never kept or written.
  Cursor,
  Tag,
  Left,
  Top,
  Width,
  Height,
  Hint,
  BrushColor,
  BrushStyle,
  DragBrushColor,
  PenColor,
  DragPenColor,
  Shape,
};

struct PropertyInfo {
  std::string_view name;
  ValueClass cls;
  Field field = Field::Extra;
};

// Every property the shape control can store, in the order the control
// writes them: those it inherits, those it declares, then the bounds that
// controls define for the form designer.
constexpr std::array<PropertyInfo, 54> kProperties{{
    {"Name", ValueClass::Text},
    {"Tag", ValueClass::Integer, Field::Tag},
    {"Left", ValueClass::Integer, Field::Left},
    {"Top", ValueClass::Integer, Field::Top},
    {"Width", ValueClass::Integer, Field::Width},
    {"Height", ValueClass::Integer, Field::Height},
    {"Cursor", ValueClass::Cursor, Field::Cursor},
    {"Hint", ValueClass::Text, Field::Hint},
    {"HelpType", ValueClass::Ident},
    {"HelpKeyword", ValueClass::Text},
    {"HelpContext", ValueClass::Integer},
    {"DragEnabled", ValueClass::Boolean},
    {"OwnerDraw", ValueClass::Boolean},
    {"Align", ValueClass::Ident},
    {"Anchors", ValueClass::Set},
    {"Brush.Color", ValueClass::Color, Field::BrushColor},
    {"Brush.Style", ValueClass::Ident, Field::BrushStyle},
    {"DragBrush.Color", ValueClass::Color, Field::DragBrushColor},
    {"DragBrush.Style", ValueClass::Ident},
    {"DragCursor", ValueClass::Cursor},
    {"DragKind", ValueClass::Ident},
    {"DragMode", ValueClass::Ident},
    {"Enabled", ValueClass::Boolean},
    {"Constraints.MaxHeight", ValueClass::Integer},
    {"Constraints.MaxWidth", ValueClass::Integer},
    {"Constraints.MinHeight", ValueClass::Integer},
    {"Constraints.MinWidth", ValueClass::Integer},
    {"ParentShowHint", ValueClass::Boolean},
    {"Pen.Color", ValueClass::Color, Field::PenColor},
    {"Pen.Mode", ValueClass::Ident},
    {"Pen.Style", ValueClass::Ident},
    {"Pen.Width", ValueClass::Integer},
    {"DragPen.Color", ValueClass::Color, Field::DragPenColor},
    {"DragPen.Mode", ValueClass::Ident},
    {"DragPen.Style", ValueClass::Ident},
    {"DragPen.Width", ValueClass::Integer},
    {"Shape", ValueClass::Ident, Field::Shape},
    {"ShowHint", ValueClass::Boolean},
    {"Visible", ValueClass::Boolean},
    {"OnContextPopup", ValueClass::Event},
    {"OnDragDrop", ValueClass::Event},
    {"OnDragOver", ValueClass::Event},
    {"OnEndDock", ValueClass::Event},
    {"OnEndDrag", ValueClass::Event},
    {"OnMouseDown", ValueClass::Event},
    {"OnMouseMove", ValueClass::Event},
    {"OnMouseUp", ValueClass::Event},
    {"OnPaint", ValueClass::Event},
    {"OnStartDock", ValueClass::Event},
    {"OnStartDrag", ValueClass::Event},
    {"ExplicitLeft", ValueClass::Integer},
    {"ExplicitTop", ValueClass::Integer},
    {"ExplicitWidth", ValueClass::Integer},
    {"ExplicitHeight", ValueClass::Integer},
}};

// Returns a pointer into kProperties, so comparing two results gives their table order; Assign
// relies on this. Letter case is ignored.
const PropertyInfo* FindProperty(std::string_view name) {
  for (const PropertyInfo& p : kProperties)
    if (EqualsNoCase(p.name, name)) return &p;
  return nullptr;
}

// ---- Writing ----

void WriteShortString(std::string& out, std::string_view s) {
  // The length takes one byte, so s must be at most 255 bytes; WriteText stores longer text in
  // another form.
  out += static_cast<char>(s.size());
  out += s;
}

void WriteInteger(std::string& out, int32_t v) {
  // Uses the smallest form that holds the value: 100 gives type 2 and one byte, -300 gives type 3
  // and two bytes, 70000 gives type 4 and four bytes.
  if (v >= INT8_MIN && v <= INT8_MAX) {
    out += static_cast<char>(vaInt8);
    AppendLe(out, static_cast<int8_t>(v));
  } else if (v >= INT16_MIN && v <= INT16_MAX) {
    out += static_cast<char>(vaInt16);
    AppendLe(out, static_cast<int16_t>(v));
  } else {
    out += static_cast<char>(vaInt32);
    AppendLe(out, v);
  }
}

void WriteIdent(std::string& out, std::string_view ident) {
  out += static_cast<char>(vaIdent);
  WriteShortString(out, ident);
}

void WriteText(std::string& out, std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Short ASCII text gets a one-byte length and longer ASCII a 32-bit length. Any byte of 0x80 or
  // above makes it UTF-8 with a 32-bit length, so "Café" is never a short string.
  if (ascii && text.size() <= 255) {
    out += static_cast<char>(vaString);
    WriteShortString(out, text);
    return;
  }
  out += static_cast<char>(ascii ? vaLString : vaUTF8String);
  AppendLe(out, static_cast<uint32_t>(text.size()));
  out += text;
}

void WriteColor(std::string& out, TColor color) {
  // A table colour is stored as its identifier, e.g. clRed as the identifier "clRed"; any other
  // colour as an integer.
  if (auto name = ColorName(color))
    WriteIdent(out, *name);
  else
    WriteInteger(out, color);
}

// Writes the property when the control stores it: Left, Top, Width and
// Height always, the others when they differ from their declared default.
void WriteField(std::string& out, const PropertyInfo& p, const ShapeProperties& s) {
  // The value is built separately so that a property left at its default writes neither name nor
  // value.
  std::string value;
  switch (p.field) {
    // Extra properties are written by EncodeShapeComponent from their stored bytes; the cursor is
    // never written.
    case Field::Extra:
    case Field::Cursor:
      break;
    case Field::Tag:
      if (s.Tag != 0) WriteInteger(value, s.Tag);
      break;
    case Field::Left:
      WriteInteger(value, s.Left);
      break;
    case Field::Top:
      WriteInteger(value, s.Top);
      break;
    case Field::Width:
      WriteInteger(value, s.Width);
      break;
    case Field::Height:
      WriteInteger(value, s.Height);
      break;
    case Field::Hint:
      if (!s.Hint.empty()) WriteText(value, s.Hint);
      break;
    // Pens and brushes compare with the defaults their classes declare:
    // white solid brushes and black pens.
    case Field::BrushColor:
      if (s.BrushColor != clWhite) WriteColor(value, s.BrushColor);
      break;
    case Field::BrushStyle:
      if (s.BrushStyle != TBrushStyle::bsSolid) WriteIdent(value, BrushStyleName(s.BrushStyle));
      break;
    case Field::DragBrushColor:
      if (s.DragBrushColor != clWhite) WriteColor(value, s.DragBrushColor);
      break;
    case Field::PenColor:
      if (s.PenColor != clBlack) WriteColor(value, s.PenColor);
      break;
    case Field::DragPenColor:
      if (s.DragPenColor != clBlack) WriteColor(value, s.DragPenColor);
      break;
    case Field::Shape:
      if (s.Shape != TShapeStyle::ssRectangle) WriteIdent(value, ShapeStyleName(s.Shape));
      break;
  }
  if (value.empty()) return;
  WriteShortString(out, p.name);
  out += value;
}

// ---- Reading ----

struct Value {
  uint8_t type = vaNull;
  int64_t integer = 0;
  std::string text;      // strings and identifiers, as UTF-8
  // Points into the bytes being read, so it is valid only while they are; Assign copies it into
  // the Extra entry.
  std::string_view raw;  // the type byte and the data as stored
};

bool ReadShortString(ByteReader& in, std::string_view& s) {
  uint8_t n = 0;
  return in.ReadU8(n) && in.ReadBytes(n, s);
}

bool ReadLongBytes(ByteReader& in, size_t unit, std::string_view& s) {
  uint32_t n = 0;
  // The count is compared with left()/unit before multiplying, so a count near 2^32 cannot
  // overflow and is refused unless that many bytes remain.
  if (!in.ReadU32(n) || n > in.left() / unit) return false;
  return in.ReadBytes(size_t{n} * unit, s);
}

void AppendUtf8(std::string& out, uint32_t cp) {
  // E.g. U+00E9 gives C3 A9, and U+1F600 gives F0 9F 98 80.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16LE to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes) {
  std::string out;
  ByteReader in(bytes);
  uint16_t u = 0;
  // An odd final byte cannot form a unit and is dropped.
  while (in.ReadU16(u)) {
    uint32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF) {
      // Peeking on a copy leaves the unit after an unpaired high surrogate unread, so it is
      // decoded on its own in the next turn.
      ByteReader peek = in;
      uint16_t low = 0;
      if (peek.ReadU16(low) && low >= 0xDC00 && low <= 0xDFFF) {
        in = peek;
        // E.g. D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((uint32_t{u} - 0xD800) << 10) + (low - 0xDC00u);
      } else {
        cp = 0xFFFD;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

enum class ReadResult { Ok, Incomplete, UnknownType };

ReadResult ReadValue(ByteReader& in, Value& v) {
  // The start is taken before the type byte so that raw includes it; an Extra value can then be
  // written back directly after its name.
  const size_t start = in.pos();
  if (!in.ReadU8(v.type)) return ReadResult::Incomplete;
  std::string_view s;
  bool ok = true;
  switch (v.type) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      break;
    case vaInt8: {
      int8_t i = 0;
      ok = in.ReadI8(i);
      v.integer = i;
      break;
    }
    case vaInt16: {
      int16_t i = 0;
      ok = in.ReadI16(i);
      v.integer = i;
      break;
    }
    case vaInt32: {
      int32_t i = 0;
      ok = in.ReadI32(i);
      v.integer = i;
      break;
    }
    case vaString:
    case vaIdent:
      ok = ReadShortString(in, s);
      v.text = s;
      break;
    case vaLString:
    case vaUTF8String:
    case vaBinary:
      ok = ReadLongBytes(in, 1, s);
      v.text = s;
      break;
    case vaWString:
      ok = ReadLongBytes(in, 2, s);
      v.text = Utf16ToUtf8(s);
      break;
    case vaSet:
      // Element names up to an empty one.
      do ok = ReadShortString(in, s);
      while (ok && !s.empty());
      break;
    // No value class accepts these types, so Fits always refuses them. They are still measured so
    // that a record ending inside one is reported as incomplete.
    case vaSingle:
      ok = in.Skip(4);
      break;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
      ok = in.Skip(8);
      break;
    case vaExtended:
      ok = in.Skip(10);
      break;
    default:  // lists and collections: no property of the shape holds one
      return ReadResult::UnknownType;
  }
  v.raw = in.Since(start);
  return ok ? ReadResult::Ok : ReadResult::Incomplete;
}

bool IsInteger(const Value& v) {
  return v.type == vaInt8 || v.type == vaInt16 || v.type == vaInt32;
}

// For Color an identifier must be a table name, which is what lets ColorOf dereference
// ColorFromName's result without a check.
bool Fits(const Value& v, ValueClass cls) {
  switch (cls) {
    case ValueClass::Integer:
      return IsInteger(v);
    case ValueClass::Text:
      return v.type == vaString || v.type == vaLString || v.type == vaWString ||
             v.type == vaUTF8String;
    case ValueClass::Color:
      return IsInteger(v) || (v.type == vaIdent && ColorFromName(v.text));
    case ValueClass::Ident:
      return v.type == vaIdent;
    case ValueClass::Cursor:
      return IsInteger(v) || v.type == vaIdent;
    case ValueClass::Boolean:
      return v.type == vaFalse || v.type == vaTrue;
    case ValueClass::Set:
      return v.type == vaSet;
    case ValueClass::Event:
      return v.type == vaIdent || v.type == vaNil;
  }
  return false;
}

TColor ColorOf(const Value& v) {
  if (v.type == vaIdent) return *ColorFromName(v.text);
  return static_cast<TColor>(v.integer);
}

// Stores the value; false when an identifier names no value of the property.
bool Assign(const PropertyInfo& p, const Value& v, ShapeProperties& s) {
  // Integer-class fields reach their cases only after Fits has required an integer type. So i is
  // the stored number, read from at most 32 bits.
  const auto i = static_cast<int>(v.integer);
  switch (p.field) {
    case Field::Cursor:
      return true;
    case Field::Tag:
      s.Tag = i;
      return true;
    case Field::Left:
      s.Left = i;
      return true;
    case Field::Top:
      s.Top = i;
      return true;
    case Field::Width:
      s.Width = i;
      return true;
    case Field::Height:
      s.Height = i;
      return true;
    case Field::Hint:
      s.Hint = v.text;
      return true;
    case Field::BrushColor:
      s.BrushColor = ColorOf(v);
      return true;
    case Field::DragBrushColor:
      s.DragBrushColor = ColorOf(v);
      return true;
    case Field::PenColor:
      s.PenColor = ColorOf(v);
      return true;
    case Field::DragPenColor:
      s.DragPenColor = ColorOf(v);
      return true;
    case Field::BrushStyle: {
      auto style = ParseBrushStyle(v.text);
      if (style) s.BrushStyle = *style;
      return style.has_value();
    }
    case Field::Shape: {
      auto style = ParseShapeStyle(v.text);
      if (style) s.Shape = *style;
      return style.has_value();
    }
    case Field::Extra:
      break;
  }
  ExtraProperty extra{std::string(p.name), std::string(v.raw)};
  // The entry's name is the table's spelling, not the record's, so a property met twice in any
  // letter case replaces the earlier value: the last one wins.
  for (ExtraProperty& e : s.Extra) {
    if (e.Name == extra.Name) {
      e = std::move(extra);
      return true;
    }
  }
  // Kept in the order of the property table, so that writing follows it.
  auto it = s.Extra.begin();
  while (it != s.Extra.end() && FindProperty(it->Name) <= &p) ++it;
  s.Extra.insert(it, std::move(extra));
  return true;
}

Status Corrupt(std::string message) { return {StatusCode::FormatError, std::move(message)}; }

}  // namespace

std::string EncodeShapeComponent(const ShapeProperties& shape) {
  // The class name is always TKrShape and the component name is empty.
  std::string out(kSignature);
  WriteShortString(out, kClassName);
  WriteShortString(out, "");
  for (const PropertyInfo& p : kProperties) {
    WriteField(out, p, shape);
    // Kept bytes follow the table property of the same name, so the output keeps the control's
    // order.
    for (const ExtraProperty& e : shape.Extra) {
      if (e.Name != p.name) continue;
      WriteShortString(out, p.name);
      out += e.Value;
    }
  }
  out += '\0';  // end of the properties
  out += '\0';  // end of the owned components
  return out;
}

Status DecodeShapeComponent(ByteReader& in, ShapeProperties& shape) {
  std::string_view signature;
  if (!in.ReadBytes(kSignature.size(), signature)) return Corrupt(kIncomplete);
  if (signature != kSignature) return Corrupt(kInvalid);
  // An optional prefix byte of flags before the class name; one flag adds
  // the position among the owner's children.
  uint8_t first = 0;
  if (!in.ReadU8(first)) return Corrupt(kIncomplete);
  // A high nibble of all ones marks flags; otherwise the byte is already the class name's length,
  // e.g. 8 for TKrShape. With flag 0x02 an integer position follows, which is checked but not
  // kept.
  if ((first & 0xF0) == 0xF0) {
    Value position;
    if ((first & 0x02) != 0 && ReadValue(in, position) != ReadResult::Ok)
      return Corrupt(kIncomplete);
    if ((first & 0x02) != 0 && !IsInteger(position)) return Corrupt(kInvalid);
    if (!in.ReadU8(first)) return Corrupt(kIncomplete);
  }
  std::string_view text;
  // The class name and the empty component name are both read and discarded; text only steps over
  // them.
  if (!in.ReadBytes(first, text) || !ReadShortString(in, text)) return Corrupt(kIncomplete);

  for (;;) {
    std::string_view name;
    if (!ReadShortString(in, name)) return Corrupt(kIncomplete);
    // An empty name is the zero byte that ends the properties.
    if (name.empty()) break;
    const PropertyInfo* p = FindProperty(name);
    // An unknown property fails the whole record, and nothing after it is read.
    if (p == nullptr)
      return Corrupt(std::string("Property ").append(name).append(" does not exist"));
    Value value;
    ReadResult r = ReadValue(in, value);
    if (r == ReadResult::Incomplete) return Corrupt(kIncomplete);
    // Values are stored as they are read, so after an error shape already holds the properties
    // before the bad one. An identifier that names no brush or shape style fails through Assign
    // with the same message as a wrong type.
    if (r != ReadResult::Ok || !Fits(value, p->cls) || !Assign(*p, value, shape))
      return Corrupt(
          std::string("Error reading ").append(p->name).append(": Invalid property value"));
  }
  uint8_t end = 0;
  // The second zero byte ends the list of owned components.
  if (!in.ReadU8(end)) return Corrupt(kIncomplete);
  // A shape owns no components.
  if (end != 0) return Corrupt(kInvalid);
  return Status::Ok();
}

}  // namespace orvanto::shapes
