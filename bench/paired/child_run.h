// One measured run of a child process, as the whole-process benchmarks take it: its wall time,
// its processor time (user and system), its peak resident memory, what it printed (and, when
// asked, its errors), and the machine's load average as it began.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace kivo_bench {

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double cpuSeconds = 0;
  double peakMiB = 0;
  double load = 0; // the one-minute load average when the child started
  std::string out;
  std::string err; // only when the run was given a file for its errors
};

inline double secondsOf(const timeval &time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

inline double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : 0;
}

inline std::string fileText(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `arguments` (the program looked up on the path) with standard input from /dev/null, its
// output into `outPath` and its errors into `errPath` (dropped without one), and waits for it.
// `ok` when it exited with 0.
// The child's peak memory counts the pages of this process until the child's program starts, so
// a benchmark that runs children holds little itself.
inline ChildRun runChild(const std::vector<std::string> &arguments,
                         const std::filesystem::path &outPath,
                         const std::filesystem::path &errPath = {}) {
  std::vector<char *> argv;
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errPath.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ChildRun run;
  run.load = loadAverage();
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return run;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.out = fileText(outPath);
  if (!errPath.empty())
    run.err = fileText(errPath);
  return run;
}

} // namespace kivo_bench
