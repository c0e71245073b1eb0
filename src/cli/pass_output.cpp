/*
 * Formats pane-pass results for the subcommands. Spaced renders JSON with ", " and ": "
 * separators, PaneText names the verdict, and VerdictsJson keeps only the verdict items, each with
 * its corners, code and text.
 */
#include "cli/pass_output.h"

#include <cstdio>

namespace orvanto::cli {

using nlohmann::ordered_json;

std::string Spaced(const ordered_json& j) {
  if (j.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + Spaced(j[i]);
    return s + "]";
  }
  if (j.is_object()) {
    std::string s = "{";
    bool first = true;
    for (const auto& [key, value] : j.items()) {
      // Keys go through dump, so any quotes or control characters in them are escaped as JSON
      // requires.
      s += (first ? "" : ", ") + ordered_json(key).dump() + ": " + Spaced(value);
      first = false;
    }
    return s + "}";
  }
  if (j.is_number_float()) {
    char buf[64];
    // Every float gets seven decimals, so 0.5 prints as 0.5000000.
    std::snprintf(buf, sizeof buf, "%.7f", j.get<double>());
    return buf;
  }
  return j.dump();
}

std::string PaneText(inspect::PaneVerdict v) { return std::string(inspect::PaneVerdictName(v)); }

ordered_json VerdictsJson(const inspect::PaneResult& pass) {
  ordered_json verdicts = ordered_json::array();
  for (const inspect::PaneItem& item : pass.items) {
    if (item.kind != inspect::PaneItem::kVerdict) continue;
    const Rect& r = item.rect;
    ordered_json v;
    // Right and bottom come from Rect's methods rather than from width and height.
    v["rect"] = {r.left, r.top, r.right(), r.bottom()};
    v["code"] = item.code;
    v["text"] = item.text;
    verdicts.push_back(std::move(v));
  }
  return verdicts;
}

}  // namespace orvanto::cli
