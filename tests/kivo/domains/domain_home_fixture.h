// Tests of the remote domains against real domain libraries: each test gets a home folder of its
// own whose domains folder holds the Shop library with its schema, the hostile test library, a
// library without a Query entry and a file that is no library at all. The shipped resource
// library is current, and every domain the test made is deleted after it.
#pragma once

#include "host/win32/string_resources.h"
#include "kivo/foundation/kivo_status.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Statuses print as their code and message in failed expectations.
inline void PrintTo(const KivoStatus &status, std::ostream *out) {
  *out << status.getCode() << " \"" << status.getMessage() << "\"";
}

namespace kivo_test {

class DomainHomeTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path domainsFolder() const { return home_.path() / "domains"; }
  // Writes a file into the domains folder and answers its path.
  std::string writeDomainFile(const std::string &name, const std::string &text) const;
  // The answers of the hostile library for requests whose first word is given.
  void scriptHostile(const std::string &lines);
  // A copy of the Shop sample data file (with its pictures) in a folder of the test's own;
  // answers the copy's path.
  std::string copyShopData(const std::string &folder) const;

  TempDir home_;

private:
  std::unique_ptr<ScopedEnv> kivoHome_;
  std::unique_ptr<ScopedEnv> script_;
  host::win32::HINSTANCE resources_ = nullptr;
};

// The text of what a block of code wrote to standard error.
template <class Action> std::string stderrOf(Action action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

} // namespace kivo_test
