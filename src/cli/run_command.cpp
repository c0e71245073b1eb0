// orvanto-cli run: a whole set over stored pictures, as the file source runs
// it — every picture through the pane pass of each pane, with the set's line
// files and settings.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/pass_output.h"
#include "core/app/program_folder.h"
#include "core/app/set_keys.h"
#include "core/base/bmp_file.h"
#include "core/inspect/inspect_pane.h"
#include "core/shapes/line_file.h"

namespace orvanto::cli {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Held by shared_ptr in RegisterRunCommand so the callback can read it after parsing.
struct RunArgs {
  std::string set;
  std::vector<std::string> pictures;
  std::string programDir = ".";
  int pane = 0;  // 0: both
  bool csv = false;
};

// The pictures named, a folder standing for its .bmp files in name order.
std::vector<fs::path> PictureFiles(const std::vector<std::string>& names) {
  // A name that is not a folder, even one that does not exist, passes through unchanged and fails
  // later at ReadBmpFile. Sorting happens per folder, so folders keep their argument order, and
  // only a folder's direct entries are scanned.
  std::vector<fs::path> out;
  for (const std::string& name : names) {
    std::error_code ec;
    if (!fs::is_directory(name, ec)) {
      out.emplace_back(name);
      continue;
    }
    std::vector<fs::path> found;
    // With the error_code overload, a folder that cannot be listed contributes no files and raises
    // no error.
    for (const auto& entry : fs::directory_iterator(name, ec)) {
      std::string ext = entry.path().extension().string();
      // Lowercasing is ASCII-only, so ".BMP" and ".Bmp" match as well.
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      });
      if (ext == ".bmp") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

// A CSV field, quoted where it holds a comma, a quote or a line break.
std::string CsvField(const std::string& s) {
  // Example: a,b becomes "a,b", and say "hi" becomes "say ""hi""" with each quote doubled.
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Writes one row per verdict item, each starting with file, pane and pane verdict. A pass without
// verdicts still gets one row, with its six result columns empty, so every picture and pane
// appears.
void PrintCsv(std::ostream& out, const std::string& file, int pane,
              const inspect::PaneResult& pass) {
  const std::string head =
      CsvField(file) + "," + std::to_string(pane) + "," + PaneText(pass.verdict) + ",";
  bool any = false;
  for (const inspect::PaneItem& item : pass.items) {
    if (item.kind != inspect::PaneItem::kVerdict) continue;
    const Rect& r = item.rect;
    out << head << r.left << "," << r.top << "," << r.right() << "," << r.bottom() << ","
        << item.code << "," << CsvField(item.text) << "\n";
    any = true;
  }
  if (!any) out << head << ",,,,,\n";
}

void RunSet(const RunArgs& a, CliContext& ctx) {
  // The name is checked before it becomes part of any file path.
  if (!IsPlainSetName(a.set)) {
    ctx.Fail(kExitUsage, "'" + a.set + "' is not a set name");
    return;
  }
  ProgramFolder folder{a.programDir};
  const fs::path iniFile = folder.SetFile(a.set, ".ini");
  std::error_code ec;
  if (!fs::exists(iniFile, ec)) {
    ctx.Fail(kExitUnreadable, "set '" + a.set + "' not found: " + iniFile.string());
    return;
  }
  TMemIniFile set;
  if (Status st = set.Open(iniFile); !st) {
    ctx.Fail(kExitUnreadable, "cannot read set '" + a.set + "': " + st.Describe());
    return;
  }
  CompleteSet(set);
  // Pane 1 walks the list of the .d1 file, pane 2 that of the .d2 file.
  shapes::ShapeList lists[2];
  for (int pane : {1, 2}) {
    const fs::path file = folder.SetFile(a.set, pane == 1 ? ".d1" : ".d2");
    // A missing .d1 or .d2 file leaves that pane's list empty. An unreadable one stops the run
    // before any output.
    if (!fs::exists(file, ec)) continue;
    if (Status st = shapes::LoadLineFile(lists[pane - 1], file); !st) {
      ctx.Fail(kExitUnreadable, "cannot read line file '" + file.string() + "': " + st.Describe());
      return;
    }
  }

  // The header is printed once, even when no picture follows.
  if (a.csv) ctx.out << "file,pane,verdict,left,top,right,bottom,code,text\n";
  // One work area is reused for every picture and pane.
  inspect::WorkArea work;
  for (const fs::path& file : PictureFiles(a.pictures)) {
    Image picture;
    if (Status st = ReadBmpFile(file, picture); !st) {
      ctx.Fail(kExitUnreadable, "cannot read picture '" + file.string() + "': " + st.Describe());
      // An unreadable picture records exit 1, but the run goes on with the next one.
      continue;
    }
    for (int pane : {1, 2}) {
      if (a.pane != 0 && a.pane != pane) continue;
      // A file-source picture sits at the pane's top-left corner.
      inspect::PaneInput in;
      in.frame = picture.view();
      in.records = &lists[pane - 1];
      // The inspect command leaves clearWidth at its default; here it comes from the set's
      // settings.
      in.clearWidth = ReadKey(set, keys::ClearWidth);
      const inspect::PaneResult pass = inspect::InspectPane(in, work);
      // A failed pass is reported on the error stream without changing the exit code, and its
      // result is still printed.
      if (!pass.status)
        ctx.err << "orvanto-cli: " << file.string() << ": " << pass.status.detail() << "\n";
      if (a.csv) {
        PrintCsv(ctx.out, file.string(), pane, pass);
      } else {
        ordered_json line;
        line["file"] = file.string();
        line["pane"] = pane;
        line["verdict"] = PaneText(pass.verdict);
        line["frames"] = VerdictsJson(pass);
        ctx.out << Spaced(line) << "\n";
      }
    }
  }
}

}  // namespace

// Registers run; --pane accepts only 1 or 2, and leaving it out keeps 0, which runs both panes.
void RegisterRunCommand(CLI::App& app, CliContext& ctx) {
  auto args = std::make_shared<RunArgs>();
  CLI::App* cmd = app.add_subcommand(
      "run",
      "Run a set's inspection over stored pictures as the file source does; one JSON line "
      "(or CSV rows) per picture and pane");
  cmd->add_option("SET", args->set, "the set's name (its files are in the Set folder)")->required();
  cmd->add_option("PICTURE", args->pictures, "pictures (.bmp) or folders of them")->required();
  cmd->add_option("--program-dir", args->programDir,
                  "the program folder holding Set (default: the current folder)");
  cmd->add_option("--pane", args->pane, "1 or 2: only this pane (default: both)")
      ->check(CLI::IsMember({1, 2}));
  cmd->add_flag("--csv", args->csv, "CSV rows instead of JSON lines");
  cmd->callback([args, &ctx] { RunSet(*args, ctx); });
}

}  // namespace orvanto::cli
