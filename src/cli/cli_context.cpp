/*
 * Builds the command parser from every Register function, parses once, and turns help requests and
 * parse errors into output and exit codes. Subcommand callbacks run during parsing and report
 * failures through the context, so RunCli finally returns whatever exitCode they left.
 */
#include "cli/cli_context.h"

#include <ostream>

namespace orvanto::cli {

void CliContext::Fail(int code, const std::string& message) {
  err << "orvanto-cli: " << message << "\n";
  exitCode = code;
}

int RunCli(int argc, char** argv, CliContext& ctx) {
  CLI::App app{
      "orvanto-cli: command-line companion of the Orvanto inspection program.\n"
      "Works on the program's files: set INI files, language tables, line files\n"
      "and pictures; lists the cameras the program would see.",
      "orvanto-cli"};
  // Exactly one subcommand must be named; naming none ends as a ParseError with exit 2.
  app.require_subcommand(1);
  RegisterSetCommands(app, ctx);
  RegisterLangCommands(app, ctx);
  RegisterLinesCommands(app, ctx);
  RegisterInspectCommand(app, ctx);
  RegisterRunCommand(app, ctx);
  RegisterJournalCommand(app, ctx);
#ifdef ORVANTO_WITH_CAMERAS
  RegisterCamerasCommand(app, ctx);
#endif
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    ctx.out << app.help();
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    ctx.out << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // Help of the subcommand that was named, if any.
    ctx.err << "orvanto-cli: " << e.what() << "\n";
    ctx.err << "Run 'orvanto-cli --help' for the commands and their arguments.\n";
    return kExitUsage;
  }
  // The code recorded by Fail in a callback, or kExitOk when nothing failed.
  return ctx.exitCode;
}

}  // namespace orvanto::cli
