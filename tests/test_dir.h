/*
 * Gives each test its own directory, made by mkdtemp under /tmp in SetUp and exposed by dir(), and
 * deletes it with all its contents in TearDown. ReadAll and WriteAll read and replace whole files
 * as raw bytes, so tests can check exact contents such as CRLF line endings.
 */
#pragma once
// A fresh temporary folder for each test, removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orvanto::test {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orvanto-test-XXXXXX";
    // mkdtemp fills in the six X's of tmpl in place and returns null on failure; the ASSERT then
    // ends SetUp, and dir_ stays empty.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    // Owner permissions are added first so that folders a test made read-only can still be
    // emptied; the error_code overloads keep cleanup from throwing.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

  static std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace orvanto::test
