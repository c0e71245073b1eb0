// orvanto-cli inspect IMAGE.bmp --bounds L,T,W,H --mask MASK --params PARAMS
//     [--repeat A,B,DX,DY] [--offset X,Y] [--objects] [--binary OUT.bmp]
//
// One pane pass with inspection on over a single frame and its copies, on a
// stored picture, as the file source would show it.

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "cli/cli_context.h"
#include "core/base/bmp_file.h"
#include "core/base/text.h"
#include "core/inspect/inspect_pane.h"
#include "core/inspect/pane_paint.h"
#include "core/lang/language.h"

namespace orvanto::cli {

namespace {

using inspect::PaneResult;
using inspect::Rect;

struct InspectArgs {
  std::string image, bounds, mask, params, repeat, offset = "0,0", binary;
  bool objects = false;
};

// Exactly n comma-separated integers (negative ones included).
std::optional<std::vector<int>> Integers(const std::string& text, size_t n) {
  std::vector<int> values;
  size_t start = 0;
  while (true) {
    size_t at = text.find(',', start);
    auto v = ParseInt32(Trim(std::string_view(text).substr(
        start, at == std::string::npos ? std::string::npos : at - start)));
    if (!v) return std::nullopt;
    values.push_back(*v);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (values.size() != n) return std::nullopt;
  return values;
}

std::string Decimal7(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(v));
  return buf;
}

std::string PaneText(inspect::PaneVerdict v) {
  switch (v) {
    case inspect::PaneVerdict::kOk:
      return "OK";
    case inspect::PaneVerdict::kNg:
      return "NG";
    case inspect::PaneVerdict::kUndecided:
      break;
  }
  return "";
}

void RunInspect(const InspectArgs& a, CliContext& ctx) {
  auto bounds = Integers(a.bounds, 4);
  auto offset = Integers(a.offset, 2);
  std::optional<std::vector<int>> repeat;
  if (!a.repeat.empty()) repeat = Integers(a.repeat, 4);
  if (!bounds || !offset || (!a.repeat.empty() && !repeat)) {
    ctx.Fail(kExitUsage, !bounds   ? "--bounds needs LEFT,TOP,WIDTH,HEIGHT as integers"
                         : !offset ? "--offset needs X,Y as integers"
                                   : "--repeat needs A,B,DX,DY as integers");
    return;
  }
  Image picture;
  if (Status st = ReadBmpFile(a.image, picture); !st) {
    ctx.Fail(kExitUnreadable, "cannot read picture '" + a.image + "': " + st.Describe());
    return;
  }

  shapes::TShapeRecord frame;
  frame.Kind = shapes::skFrame;
  frame.Params = a.params;
  frame.RepeatText = a.repeat;
  frame.Shape.Left = (*bounds)[0];
  frame.Shape.Top = (*bounds)[1];
  frame.Shape.Width = (*bounds)[2];
  frame.Shape.Height = (*bounds)[3];
  frame.Shape.Hint = a.mask;
  shapes::ShapeList records = {frame};

  inspect::PaneInput in;
  in.frame = picture.view();
  in.pictureLeft = (*offset)[0];
  in.pictureTop = (*offset)[1];
  in.records = &records;
  inspect::WorkArea work;
  PaneResult pass = inspect::InspectPane(in, work);

  // Messages of the steps, each once.
  std::set<int> messages;
  for (const inspect::PaneItem& item : pass.items)
    if (item.kind == inspect::PaneItem::kVerdict && item.message != inspect::kNoMessage)
      messages.insert(item.message);
  auto english = lang::BuiltinTable(lang::kEnglish);
  for (int m : messages) ctx.err << "orvanto-cli: " << english[static_cast<size_t>(m)] << "\n";

  std::string out = "{\"verdicts\": [";
  bool first = true;
  for (const inspect::PaneItem& item : pass.items) {
    if (item.kind != inspect::PaneItem::kVerdict) continue;
    const Rect& r = item.rect;
    out += std::string(first ? "" : ", ") + "{\"rect\": [" + std::to_string(r.left) + ", " +
           std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "], \"code\": " + std::to_string(item.code) +
           ", \"text\": " + nlohmann::json(item.text).dump() + "}";
    first = false;
  }
  out += "], \"pane\": \"" + PaneText(pass.verdict) + "\"";
  if (a.objects) {
    inspect::FrameOutcome own =
        inspect::InspectFrame(picture.view(), a.mask, a.params, inspect::ShapeBounds(frame),
                              in.pictureLeft, in.pictureTop, work, true);
    out += ", \"objects\": [";
    for (size_t i = 0; i < own.objects.size(); ++i) {
      const inspect::ObjectEntry& o = own.objects[i];
      out += std::string(i ? ", " : "") + "[" + std::to_string(o.label) + ", " +
             std::to_string(o.area) + ", " + Decimal7(o.x) + ", " + Decimal7(o.y) + "]";
    }
    out += "]";
  }
  out += "}\n";

  if (!a.binary.empty()) {
    // Painted on the picture itself, or on its 24-bit form in its place, so
    // that no more than a picture and its file bytes are held at once.
    const int bpp = picture.bitsPerPixel();
    if (bpp != 24 && bpp != 8) picture = ToBgr24(picture);
    inspect::PaintPaneItems(picture, pass);
    if (Status st = WriteBmpFile(a.binary, picture); !st) {
      ctx.Fail(kExitUnreadable, "cannot write '" + a.binary + "': " + st.Describe());
      return;
    }
  }
  ctx.out << out;
}

}  // namespace

void RegisterInspectCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<InspectArgs>();
  CLI::App* cmd = app.add_subcommand(
      "inspect",
      "Inspect one frame (and its repeated copies) on a bitmap picture and print the verdicts "
      "as JSON");
  cmd->add_option("IMAGE", args->image, "the picture (.bmp)")->required();
  // Lists of numbers are taken as text so that negative values pass.
  cmd->add_option("--bounds", args->bounds, "LEFT,TOP,WIDTH,HEIGHT of the frame in the pane")
      ->required();
  cmd->add_option("--mask", args->mask, "the check mask (0 to 31)")->required();
  cmd->add_option("--params", args->params, "the parameter string")->required();
  cmd->add_option("--repeat", args->repeat, "A,B,DX,DY: a grid of copies");
  cmd->add_option("--offset", args->offset,
                  "X,Y: the picture's position in the pane (0 or negative; default 0,0)");
  cmd->add_flag("--objects", args->objects, "also list the frame's own objects");
  cmd->add_option("--binary", args->binary,
                  "write the displayed picture after the pass (binary areas, verdicts)");
  cmd->callback([args, &ctx] { RunInspect(*args, ctx); });
}

}  // namespace orvanto::cli
