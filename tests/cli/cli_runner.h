#pragma once
// Runs orvanto-cli as a child process and collects what it printed.

#include <string>
#include <vector>

namespace orvanto::test {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the tool with the arguments; `input` goes to its standard input.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace orvanto::test
