// Times batches of reports: the generation benchmark's template ("one paragraph per record" over
// a delimited file beside it) generated many times by the whole host program (`kivo generate`),
// with 1, 2, 4 and 8 runs at once. Each run has a template folder and a user folder of its own.
// Prints, per width, the batch's wall time, reports per second, and the CPU seconds and the
// largest peak memory of one run. Options: `--reports N` (64), `--records N` (10^4); the widths
// as arguments (1 2 4 8). The host's own variables (MIMALLOC_*, KIVO_DEFLATE_WORKERS) pass
// through to every run, so one batch can be set against another.
#include "bench/generate_report/fresh_user.h"
#include "bench/generate_report/records.h"
#include "bench/generate_report/spawn_generate.h"
#include "bench/bench_paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

const fs::path kSource = std::string(KIVO_SOURCE_DIR) + "/bench/generate_report";
constexpr const char *kTemplate = "records_report.docx";
constexpr const char *kReport = "records_reportRpt.docx";
constexpr const char *kRecords = "records.csv";

// The process's environment with the fresh user's variables of one run put over it.
class RunEnvironment {
public:
  RunEnvironment(const fs::path &user, const fs::path &home) {
    std::map<std::string, std::string> own;
    for (const auto &[name, value] : kivo_bench::freshUserVariables(user, home))
      own[name] = value;
    for (char **entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      if (!own.contains(name) && name != "KIVO_RESOURCE")
        texts_.push_back(text);
    }
    for (const auto &[name, value] : own)
      texts_.push_back(name + "=" + value);
    for (std::string &text : texts_)
      pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char **get() { return pointers_.data(); }

private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

struct Slot {
  fs::path folder;
  RunEnvironment environment;
};

pid_t start(Slot &slot) {
  return spawnGenerate((slot.folder / kTemplate).string(), slot.environment.get());
}

double secondsOf(const timeval &time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

struct Batch {
  double seconds = 0;
  double cpuSeconds = 0; // all runs' user and system time
  double peakMiB = 0;    // the largest of one run
  int failed = 0;
};

Batch runBatch(std::vector<Slot> &slots, int width) {
  for (Slot &slot : slots)
    fs::remove(slot.folder / kReport);
  Batch batch;
  std::map<pid_t, Slot *> running;
  std::size_t next = 0;
  const auto begun = std::chrono::steady_clock::now();
  while (next < slots.size() || !running.empty()) {
    while (next < slots.size() && running.size() < static_cast<std::size_t>(width)) {
      const pid_t child = start(slots[next]);
      if (child < 0)
        ++batch.failed;
      else
        running[child] = &slots[next];
      ++next;
    }
    if (running.empty())
      continue;
    int status = 0;
    rusage usage{};
    const pid_t ended = wait4(-1, &status, 0, &usage);
    const auto found = running.find(ended);
    if (found == running.end())
      continue;
    batch.cpuSeconds += secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    batch.peakMiB = std::max(batch.peakMiB, static_cast<double>(usage.ru_maxrss) / 1024.0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !fs::exists(found->second->folder / kReport))
      ++batch.failed;
    running.erase(found);
  }
  batch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  return batch;
}

} // namespace

int main(int argc, char **argv) {
  long reports = 64;
  long records = 10000;
  std::vector<int> widths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reports") == 0 && i + 1 < argc)
      reports = std::atol(argv[++i]);
    else if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc)
      records = std::atol(argv[++i]);
    else
      widths.push_back(std::atoi(argv[i]));
  }
  if (widths.empty())
    widths = {1, 2, 4, 8};
  char pattern[] = "/tmp/kivo-bench-batches-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path home = root / "home";
  kivo_bench::prepareHome(home, KIVO_BINARY_DIR);
  {
    std::ofstream out(root / kRecords);
    kivo_bench::writeBenchRecords(out, records);
  }
  std::vector<Slot> slots;
  for (long i = 0; i < reports; ++i) {
    const fs::path folder = root / ("run" + std::to_string(i));
    fs::create_directories(folder);
    fs::copy_file(root / kRecords, folder / kRecords);
    fs::copy_file(kSource / kTemplate, folder / kTemplate);
    slots.push_back({folder, RunEnvironment(folder / "user-root", home)});
  }
  std::printf("%ld reports of %ld records\n", reports, records);
  std::printf("%6s %9s %12s %14s %10s %7s %6s\n", "width", "batch s", "reports/s", "cpu s/report",
              "peak MiB", "failed", "load");
  for (const int width : widths) {
    double load[1] = {0};
    getloadavg(load, 1);
    const Batch batch = runBatch(slots, width);
    std::printf("%6d %9.2f %12.2f %14.3f %10.1f %7d %6.1f\n", width, batch.seconds,
                static_cast<double>(reports - batch.failed) / batch.seconds,
                batch.cpuSeconds / static_cast<double>(reports), batch.peakMiB, batch.failed,
                load[0]);
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return 0;
}
