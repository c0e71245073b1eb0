/*
 * Runs the tool in a forked child whose standard input, output and error are files in a fresh
 * temporary directory. The parent waits for the child, reads both output files back, and removes
 * the directory before returning.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvanto::test {

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
  // Output goes through files so that large outputs cannot fill a pipe.
  char dirTemplate[] = "/tmp/orvanto-cli-test-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so dirTemplate then holds the real directory name.
  if (::mkdtemp(dirTemplate) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path dir = dirTemplate;
  const auto inPath = dir / "in", outPath = dir / "out", errPath = dir / "err";
  std::ofstream(inPath, std::ios::binary) << input;

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // In the child, the opened files become descriptors 0, 1 and 2. argv is built from copies of the
  // arguments, because execv needs non-const char pointers. Exit code 127 is returned if execv
  // fails.
  if (pid == 0) {
    int in = ::open(inPath.c_str(), O_RDONLY);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    std::string exe = ORVANTO_CLI_PATH;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  CliResult r;
  // A child killed by a signal reports 128 plus the signal number; for example, signal 11 gives
  // 139.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = Slurp(outPath);
  r.err = Slurp(errPath);
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace orvanto::test
