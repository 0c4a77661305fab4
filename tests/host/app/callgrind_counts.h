// A kivo run counted by valgrind's callgrind: the instructions the program ran and the calls each
// of its functions received. Unlike processor or wall time, these counts stay the same however
// busy the machine is, so a test can hold a run to its work.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kivo_test {

struct CallgrindCounts {
  long long instructions = 0;
  // By the function's name as callgrind gives it: qualified, with its parameters.
  std::map<std::string, long long> calls;

  // The calls of the functions whose names start with `name`.
  [[nodiscard]] long long callsOf(std::string_view name) const;
};

// The launcher (KivoProgramTest::launcher_) that runs the program under callgrind, its counts
// written to `file`.
std::vector<std::string> callgrindLauncher(const std::filesystem::path &file);

// The counts callgrind wrote; a file it did not write fails the test.
CallgrindCounts readCallgrindCounts(const std::filesystem::path &file);

} // namespace kivo_test
