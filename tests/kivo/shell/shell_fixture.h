// In-process tests of the shell's start-up steps: a temporary home (the shipped resource
// library and kivo.ini) and user folder, the shipped texts current, message boxes recorded, and
// the process's standard output and error put back after steps that send them into a log file.
#pragma once

#include "host/win32/resource_module.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

// Keeps copies of descriptors 1 and 2 and puts them back when it ends.
class KeptStreams {
public:
  KeptStreams();
  ~KeptStreams();
  KeptStreams(const KeptStreams &) = delete;
  KeptStreams &operator=(const KeptStreams &) = delete;

private:
  int out_;
  int err_;
};

class ShellTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The message ids of the boxes shown so far, in order.
  static std::vector<unsigned> shownMessageIds();
  // The lines of a file.
  static std::vector<std::string> lines(const std::filesystem::path &path);

  TempDir folder_;
  std::filesystem::path home_;
  std::filesystem::path user_;
  std::unique_ptr<ScopedEnv> homeSetting_;
  std::unique_ptr<ScopedEnv> userSetting_;

private:
  host::win32::HINSTANCE resources_ = nullptr;
};

} // namespace kivo_test
