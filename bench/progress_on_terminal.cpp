// Times `kivo generate` of the generation benchmark's report over N records (default 10^5) with
// its standard error on a terminal of its own, where it shows its progress, against the same run
// with standard error redirected, where it shows none. Prints both times, their ratio and what
// the terminal received. Arguments: N, then the number of runs of each kind (default 3).
#include "bench/generate_report/records.h"
#include "bench/bench_paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  std::size_t terminalBytes = 0;
  std::size_t updates = 0;
};

Run generate(const fs::path &templatePath, bool onTerminal) {
  const std::string program = std::string(KIVO_BINARY_DIR) + "/bin/kivo";
  std::vector<std::string> texts{program, "generate", templatePath.string()};
  std::vector<char *> argv;
  for (std::string &text : texts)
    argv.push_back(text.data());
  argv.push_back(nullptr);
  // A report already there would be a question to the person at the terminal.
  fs::path report = templatePath;
  report.replace_filename("records_reportRpt.docx");
  fs::remove(report);
  Run run;
  const auto start = Clock::now();
  int terminal = -1;
  const pid_t child = onTerminal ? forkpty(&terminal, nullptr, nullptr, nullptr) : fork();
  if (child == 0) {
    if (!onTerminal) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (onTerminal) {
    std::string shown;
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got <= 0)
        break;
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    run.terminalBytes = shown.size();
    for (std::size_t at = shown.find("\r\033[K"); at != std::string::npos;
         at = shown.find("\r\033[K", at + 1))
      ++run.updates;
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::fprintf(stderr, "kivo generate failed (%d)\n", status);
  return run;
}

} // namespace

int main(int argc, char **argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  char pattern[] = "/tmp/kivo-bench-progress-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  setenv("USER_DATA", (folder / "user").c_str(), 1);
  setenv("KIVO_REGISTRY", (folder / "registry.ini").c_str(), 1);
  const fs::path templatePath = folder / "records_report.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/bench/generate_report/records_report.docx",
                templatePath);
  {
    std::ofstream out(folder / "records.csv");
    kivo_bench::writeBenchRecords(out, records);
  }
  std::vector<double> quiet, shown;
  Run last;
  for (int i = 0; i < runs; ++i) {
    quiet.push_back(generate(templatePath, false).seconds);
    last = generate(templatePath, true);
    shown.push_back(last.seconds);
  }
  const double bestQuiet = *std::min_element(quiet.begin(), quiet.end());
  const double bestShown = *std::min_element(shown.begin(), shown.end());
  std::printf("records %ld, best of %d runs\n", records, runs);
  std::printf("standard error redirected  %.2f s\n", bestQuiet);
  std::printf("standard error on a pty    %.2f s (%+.1f%%), %zu bytes, %zu updates\n", bestShown,
              100.0 * (bestShown / bestQuiet - 1.0), last.terminalBytes, last.updates);
  fs::remove_all(folder);
  return 0;
}
