#include "host/app/callgrind_counts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace kivo_test {

long long CallgrindCounts::callsOf(std::string_view name) const {
  long long total = 0;
  for (auto it = calls.lower_bound(std::string(name));
       it != calls.end() && std::string_view(it->first).starts_with(name); ++it)
    total += it->second;
  return total;
}

std::vector<std::string> callgrindLauncher(const std::filesystem::path &file) {
  std::string valgrind;
  std::stringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  for (std::string folder; valgrind.empty() && std::getline(path, folder, ':');)
    if (!folder.empty() && ::access((folder + "/valgrind").c_str(), X_OK) == 0)
      valgrind = folder + "/valgrind";
  EXPECT_FALSE(valgrind.empty()) << "valgrind is not on the PATH: scripts/setup installs it";
  // Names written out in full, so that each line can be read alone.
  return {valgrind,
          "--tool=callgrind",
          "--quiet",
          "--compress-strings=no",
          "--compress-pos=no",
          "--callgrind-out-file=" + file.string()};
}

// The format's lines that matter here: "cfn=NAME" names the function the next "calls=COUNT ..."
// line calls, and "totals: COUNT" (or "summary: COUNT") gives the instructions of the whole run.
CallgrindCounts readCallgrindCounts(const std::filesystem::path &file) {
  CallgrindCounts counts;
  std::ifstream in(file);
  EXPECT_TRUE(in.is_open()) << "callgrind wrote no counts to " << file;
  std::string line, callee;
  while (std::getline(in, line)) {
    const std::string_view text = line;
    if (text.starts_with("cfn=")) {
      callee = line.substr(4);
    } else if (text.starts_with("calls=")) {
      counts.calls[callee] += std::stoll(line.substr(6));
    } else if (text.starts_with("totals:") || text.starts_with("summary:")) {
      counts.instructions = std::stoll(line.substr(line.find(':') + 1));
    }
  }
  EXPECT_GT(counts.instructions, 0) << "callgrind counted no instructions in " << file;
  return counts;
}

} // namespace kivo_test
