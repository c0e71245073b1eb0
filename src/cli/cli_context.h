#pragma once
// Shared plumbing of orvanto-cli's subcommands.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace orvanto::cli {

// Exit codes: 0 done, 1 a file or device could not be read, 2 bad arguments.
enum ExitCode { kExitOk = 0, kExitUnreadable = 1, kExitUsage = 2 };

struct CliContext {
  std::ostream& out;
  std::ostream& err;
  int exitCode = kExitOk;

  // Prints "orvanto-cli: message" on the error stream and records the code.
  void Fail(int code, const std::string& message);
};

void RegisterSetCommands(CLI::App& app, CliContext& ctx);
void RegisterLangCommands(CLI::App& app, CliContext& ctx);
void RegisterLinesCommands(CLI::App& app, CliContext& ctx);
void RegisterInspectCommand(CLI::App& app, CliContext& ctx);
void RegisterRunCommand(CLI::App& app, CliContext& ctx);
void RegisterCamerasCommand(CLI::App& app, CliContext& ctx);
void RegisterJournalCommand(CLI::App& app, CliContext& ctx);

// Parses the arguments and runs the chosen subcommand; returns the exit code.
int RunCli(int argc, char** argv, CliContext& ctx);

}  // namespace orvanto::cli
