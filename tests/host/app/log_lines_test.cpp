// The host program's log writers, in this process: lines written in pieces from two threads at
// once reach the log whole, each once, and are counted as written.
#include "host/app/log_lines.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string lineOf(char thread, int number) {
  return std::string("*** Warning: thread ") + thread + " line " + std::to_string(number) +
         " ends here";
}

TEST(LogLines, LinesWrittenInPiecesFromTwoThreadsStayWhole) {
  constexpr int kLines = 20000;
  kivo_test::TempDir folder;
  const std::filesystem::path log = folder.path() / "kivo.log";
  std::streambuf *const out = std::cout.rdbuf();
  std::streambuf *const err = std::cerr.rdbuf();
  std::streambuf *const clog = std::clog.rdbuf();
  const int person = ::dup(STDERR_FILENO);
  host::app::writeLogInWholeLines();
  // As the add-in's start-up does: standard error goes into the log.
  const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  host::app::startCountingRunMessages();
  const auto write = [](char thread) {
    for (int line = 0; line < kLines; ++line)
      std::cerr << "*** Warning: thread " << thread << " line " << line << " ends here" << '\n';
  };
  std::thread first(write, 'a');
  std::thread second(write, 'b');
  first.join();
  second.join();
  // A line the thread left unfinished at its end is written at that end, ended.
  std::thread([] { std::cerr << "*** Warning: unfinished"; }).join();
  const host::app::RunMessages counted = host::app::countedRunMessages();
  ::dup2(person, STDERR_FILENO);
  ::close(person);
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  std::clog.rdbuf(clog);

  std::istringstream lines(kivo_test::readFile(log));
  int next[2] = {0, 0};
  int malformed = 0;
  std::vector<std::string> others;
  for (std::string line; std::getline(lines, line);) {
    char thread = 0;
    int number = -1;
    if (std::sscanf(line.c_str(), "*** Warning: thread %c line %d", &thread, &number) != 2) {
      others.push_back(line);
      continue;
    }
    if ((thread != 'a' && thread != 'b') || line != lineOf(thread, number)) {
      ++malformed;
      continue;
    }
    // Each thread's lines come in its own order.
    EXPECT_EQ(number, next[thread - 'a']++);
  }
  EXPECT_EQ(malformed, 0);
  EXPECT_EQ(next[0], kLines);
  EXPECT_EQ(next[1], kLines);
  EXPECT_EQ(others, std::vector<std::string>{"*** Warning: unfinished"});
  EXPECT_EQ(counted.count, 2U * kLines + 1);
}

} // namespace
