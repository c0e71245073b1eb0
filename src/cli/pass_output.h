#pragma once
// How the tool prints the results of a pane pass: the JSON style it has
// always used (", " and ": " between items, object centres with seven
// decimals) and the pane verdict as text.

#include <nlohmann/json.hpp>
#include <string>

#include "core/inspect/inspect_pane.h"

namespace orvanto::cli {

std::string Spaced(const nlohmann::ordered_json& j);

// "OK", "NG" or "" (nothing was judged).
std::string PaneText(inspect::PaneVerdict v);

// The verdicts of a pass: [{"rect": [l, t, r, b], "code": c, "text": "..."}].
nlohmann::ordered_json VerdictsJson(const inspect::PaneResult& pass);

}  // namespace orvanto::cli
