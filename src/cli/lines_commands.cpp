// orvanto-cli lines dump FILE, lines make OUT

#include <cstdint>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "cli/cli_context.h"
#include "core/base/file_io.h"
#include "core/shapes/color_text.h"
#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"

namespace orvanto::cli {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using shapes::ShapeList;
using shapes::TShapeRecord;

// Colours are written as text, and the figure and brush style as names. make accepts every key
// written here but reads back only kind, params, repeat, color, the bounds, hint and style.
ordered_json RecordToJson(const TShapeRecord& r) {
  const shapes::ShapeProperties& s = r.Shape;
  ordered_json j;
  j["kind"] = r.Kind;
  j["params"] = r.Params;
  j["repeat"] = r.RepeatText;
  j["color"] = shapes::ColorToText(r.Color);
  j["left"] = s.Left;
  j["top"] = s.Top;
  j["width"] = s.Width;
  j["height"] = s.Height;
  j["hint"] = s.Hint;
  j["style"] = shapes::ShapeStyleName(s.Shape);
  j["pen_color"] = shapes::ColorToText(s.PenColor);
  j["brush_color"] = shapes::ColorToText(s.BrushColor);
  j["brush_style"] = shapes::BrushStyleName(s.BrushStyle);
  return j;
}

// Prints the records read so far, then the load's message if it stopped.
void DumpLineFile(const std::string& path, CliContext& ctx) {
  std::string bytes;
  if (Status st = ReadFileBytes(path, bytes, kMaxTextFileBytes); !st) {
    ctx.Fail(kExitUnreadable, "cannot read '" + path + "': " + st.Describe());
    return;
  }
  ShapeList list;
  Status loaded = shapes::DecodeLineFile(bytes, list);
  ordered_json records = ordered_json::array();
  for (const TShapeRecord& r : list) records.push_back(RecordToJson(r));
  // error_handler_t::replace makes the dump write replacement characters for texts that are not
  // valid UTF-8, instead of throwing.
  ctx.out << records.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  if (!loaded) {
    ctx.err << loaded.detail() << "\n";
    // The exit code is set directly rather than through Fail, so the load's detail is printed
    // without the tool's prefix.
    ctx.exitCode = kExitUnreadable;
  }
}

// One shape of the input: the shape the drawing tools make for its kind,
// placed at its bounds in its colour, with the texts and figure it names.
class ShapeReader {
 public:
  // Keeps a reference to the element, so the reader must not outlive the parsed array. The index
  // only names the shape in messages, as in "shape 3 has an unknown field".
  ShapeReader(const json& j, size_t index) : j_(j), where_("shape " + std::to_string(index)) {}

  // Checks run in a fixed order: object, unknown keys, kind, bounds, colour, texts, style. The
  // first failure stops the read and leaves its message in error(). A missing colour means red,
  // and NewShapeRecord builds the record before the texts and style overwrite its fields.
  std::optional<TShapeRecord> Read() {
    if (!j_.is_object()) return Fail("is not an object");
    for (const auto& item : j_.items())
      if (!IsKnownKey(item.key())) return Fail("has an unknown field \"" + item.key() + "\"");
    auto kind = Int("kind");
    if (!kind) return Fail("needs \"kind\", one of 0, 1, 2, 4, 8");
    if (*kind != 0 && *kind != 1 && *kind != 2 && *kind != 4 && *kind != 8)
      return Fail("has kind " + std::to_string(*kind) + ", not one of 0, 1, 2, 4, 8");
    Rect bounds;
    // Each pair ties a JSON key to the Rect field it fills, so a missing key leaves that field at
    // its default.
    for (auto [key, field] :
         {std::pair{"left", &bounds.left}, std::pair{"top", &bounds.top},
          std::pair{"width", &bounds.width}, std::pair{"height", &bounds.height}})
      if (!OptionalInt(key, *field))
        return Fail("needs a whole number in \"" + std::string(key) + "\"");
    shapes::TColor color = shapes::clRed;
    if (!OptionalColor(color)) return Fail("needs a colour text or number in \"color\"");
    TShapeRecord r = shapes::NewShapeRecord(*kind, bounds, color);
    if (!OptionalText("params", r.Params) || !OptionalText("repeat", r.RepeatText) ||
        !OptionalText("hint", r.Shape.Hint))
      return Fail("needs texts in \"params\", \"repeat\" and \"hint\"");
    // A present style replaces the figure the kind gave; a non-string or unknown name is an error,
    // not ignored.
    if (j_.contains("style")) {
      auto style = j_["style"].is_string() ? shapes::ParseShapeStyle(j_["style"].get<std::string>())
                                           : std::nullopt;
      if (!style) return Fail("needs a figure name such as \"ssMLine\" in \"style\"");
      r.Shape.Shape = *style;
    }
    return r;
  }

  const std::string& error() const { return error_; }

 private:
  static bool IsKnownKey(const std::string& key) {
    // The colours and brush of a dump are those a drawn shape gets anyway.
    for (const char* k : {"kind", "params", "repeat", "color", "left", "top", "width", "height",
                          "hint", "style", "pen_color", "brush_color", "brush_style"})
      if (key == k) return true;
    return false;
  }

  // Always returns nullopt, so Read can return Fail(...) directly.
  std::optional<TShapeRecord> Fail(const std::string& what) {
    error_ = where_ + " " + what;
    return std::nullopt;
  }

  // Only integer JSON numbers within int's range pass: 3.5, "3" and 2147483648 all give nullopt.
  // Unsigned values are read as uint64_t so that large ones are refused rather than wrapped.
  std::optional<int> Int(const char* key) const {
    if (!j_.contains(key)) return std::nullopt;
    const json& v = j_[key];
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(i);
  }

  // A missing key succeeds and keeps value; a present but invalid one fails and leaves value
  // unchanged.
  bool OptionalInt(const char* key, int& value) const {
    if (!j_.contains(key)) return true;
    auto v = Int(key);
    if (v) value = *v;
    return v.has_value();
  }

  // Same rule as OptionalInt: a missing key succeeds, and a non-string value fails without
  // touching text.
  bool OptionalText(const char* key, std::string& text) const {
    if (!j_.contains(key)) return true;
    if (!j_[key].is_string()) return false;
    text = j_[key].get<std::string>();
    return true;
  }

  // A colour text, or a number: signed, or unsigned up to 32 bits.
  bool OptionalColor(shapes::TColor& color) const {
    if (!j_.contains("color")) return true;
    const json& v = j_["color"];
    std::optional<shapes::TColor> parsed;
    if (v.is_string()) {
      parsed = shapes::ParseColorText(v.get<std::string>());
    } else if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u <= UINT32_MAX) parsed = static_cast<shapes::TColor>(static_cast<uint32_t>(u));
    } else if (v.is_number_integer()) {
      auto i = v.get<int64_t>();
      if (i >= INT32_MIN && i <= INT32_MAX) parsed = static_cast<shapes::TColor>(i);
    }
    if (parsed) color = *parsed;
    return parsed.has_value();
  }

  // A reference to the caller's JSON element, not a copy.
  const json& j_;
  std::string where_;
  std::string error_;
};

// Bad JSON does not throw here: parsing with exceptions off yields a discarded value. Every shape
// is read before SaveLineFile is called, so one bad shape means OUT is never written.
void MakeLineFile(const std::string& path, CliContext& ctx) {
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  const json shapesJson = json::parse(input, nullptr, false);
  if (shapesJson.is_discarded() || !shapesJson.is_array()) {
    ctx.Fail(kExitUsage, "standard input is not a JSON array of shapes");
    return;
  }
  ShapeList list;
  for (size_t i = 0; i < shapesJson.size(); ++i) {
    ShapeReader reader(shapesJson[i], i);
    auto record = reader.Read();
    if (!record) {
      ctx.Fail(kExitUsage, reader.error());
      return;
    }
    list.push_back(std::move(*record));
  }
  Status st = shapes::SaveLineFile(list, path);
  // InvalidArgument is reported as bad input (exit 2) with its detail alone; any other failure
  // counts as a write error (exit 1).
  if (st.code() == StatusCode::InvalidArgument) {
    ctx.Fail(kExitUsage, st.detail());
  } else if (!st) {
    ctx.Fail(kExitUnreadable, "cannot write '" + path + "': " + st.Describe());
  }
}

}  // namespace

void RegisterLinesCommands(CLI::App& app, CliContext& ctx) {
  CLI::App* lines = app.add_subcommand("lines", "Read and write line files (a pane's shapes)");
  lines->require_subcommand(1);

  CLI::App* dump = lines->add_subcommand(
      "dump",
      "Print the shapes of line file FILE as a JSON array; on a load error print the "
      "shapes read before it, the message on standard error, and exit 1");
  // Shared with the callback, which reads the path after parsing.
  auto dumpPath = std::make_shared<std::string>();
  dump->add_option("FILE", *dumpPath, "the line file (.d1 or .d2)")->required();
  dump->callback([dumpPath, &ctx] { DumpLineFile(*dumpPath, ctx); });

  CLI::App* make = lines->add_subcommand(
      "make",
      "Read a JSON array of shapes {kind, params, repeat, color, left, top, width, "
      "height, hint, style} on standard input and write the line file the program saves "
      "for those shapes drawn and not selected to OUT");
  auto makePath = std::make_shared<std::string>();
  make->add_option("OUT", *makePath, "the line file to write")->required();
  make->callback([makePath, &ctx] { MakeLineFile(*makePath, ctx); });
}

}  // namespace orvanto::cli
