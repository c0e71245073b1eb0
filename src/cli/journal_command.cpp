// orvanto-cli journal summary: the totals of a set's journal per day and pane.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/pass_output.h"
#include "core/base/file_io.h"
#include "core/results/journal_summary.h"

namespace orvanto::cli {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Filled by CLI11 while parsing and read by the summary callback.
struct SummaryArgs {
  std::string folder;
  bool json = false;
};

// The rate is a fraction: 0.0375 prints as "3.75%".
std::string Percent(double rate) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", rate * 100.0);
  return buf;
}

// One header row, then one row per totals entry in the map's order, with the key's first part as
// the day and its second as the pane. The day column is left-aligned and every other column is
// right-aligned.
void PrintText(std::ostream& out, const results::JournalTotals& totals) {
  char line[160];
  std::snprintf(line, sizeof line, "%-10s  %4s  %10s  %10s  %10s  %8s  %9s\n", "day", "pane",
                "passes", "ok", "ng", "ng_rate", "ng_events");
  out << line;
  for (const auto& [key, t] : totals) {
    std::snprintf(line, sizeof line, "%-10s  %4d  %10lld  %10lld  %10lld  %8s  %9lld\n",
                  key.first.c_str(), key.second, static_cast<long long>(t.passes),
                  static_cast<long long>(t.ok), static_cast<long long>(t.ng),
                  Percent(t.NgRate()).c_str(), static_cast<long long>(t.ngEvents));
    out << line;
  }
}

// Holds the same rows as the table, but ng_rate stays a fraction rather than a percent, and Spaced
// prints it with seven decimals.
void PrintJson(std::ostream& out, const results::JournalTotals& totals) {
  ordered_json list = ordered_json::array();
  for (const auto& [key, t] : totals) {
    ordered_json row;
    row["day"] = key.first;
    row["pane"] = key.second;
    row["passes"] = t.passes;
    row["ok"] = t.ok;
    row["ng"] = t.ng;
    row["ng_rate"] = t.NgRate();
    row["ng_events"] = t.ngEvents;
    list.push_back(std::move(row));
  }
  ordered_json doc;
  doc["totals"] = std::move(list);
  out << Spaced(doc) << "\n";
}

// All files are added into one totals map before anything is printed. The first unreadable or
// malformed file therefore ends the command with exit 1 and no totals at all.
void Summarize(const SummaryArgs& a, CliContext& ctx) {
  std::vector<fs::path> files;
  if (Status st = results::FindJournalFiles(a.folder, files); !st) {
    ctx.Fail(kExitUnreadable, "cannot read journal folder " + st.detail());
    return;
  }
  results::JournalTotals totals;
  for (const fs::path& file : files) {
    std::string text;
    if (Status st = ReadFileBytes(file, text); !st) {
      ctx.Fail(kExitUnreadable, "cannot read journal: " + st.detail());
      return;
    }
    if (Status st = results::AddJournalText(text, totals); !st) {
      ctx.Fail(kExitUnreadable, file.string() + ": " + st.detail());
      return;
    }
  }
  if (a.json)
    PrintJson(ctx.out, totals);
  else
    PrintText(ctx.out, totals);
}

}  // namespace

void RegisterJournalCommand(CLI::App& app, CliContext& ctx) {
  CLI::App* journal = app.add_subcommand("journal", "Read the journal the program keeps per set");
  journal->require_subcommand(1);
  // Shared with the callback so the parsed values outlive this function.
  auto args = std::make_shared<SummaryArgs>();
  CLI::App* summary = journal->add_subcommand(
      "summary",
      "Totals per day and pane (passes, OK, NG, NG rate, NG events) of every journal file "
      "(journal-*.csv) in a set's log folder");
  summary->add_option("DIR", args->folder, "the set's log folder, Log/<set>")->required();
  summary->add_flag("--json", args->json, "one JSON document instead of a table");
  summary->callback([args, &ctx] { Summarize(*args, ctx); });
}

}  // namespace orvanto::cli
