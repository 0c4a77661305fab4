// Times the generation of one report against a peer, side by side in one run: "one paragraph per
// record, <a> | <b> | <c>" over N records of a delimited file beside the template, by the whole
// host program (`kivo generate`), by the generator alone on the open template (in a process of
// its own, so that its peak memory is its own), and by the peer (docxtemplater under node) on the
// same records with a paragraph-loop template. Prints time and peak memory per N, the ratios
// over 10x the records, and Kivo/peer per N. Without arguments N = 10^3 to 10^6 (`--short` leaves
// out 10^6); with sizes as arguments, those. `--table` writes the records as the rows of a table
// instead (10^4 and 10^5 of them by default), the peer with its own row loop.
// generate_report/README.md says how to read the figures.
#include "bench/generate_report/fresh_user.h"
#include "bench/generate_report/records.h"
#include "host/win32/string_resources.h"
#include "host/word/automation/running_word.h"
#include "host/word/capi/command_dispatch.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/generation/generator.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count,
                  host::word::capi::WordCommandOperand *arguments,
                  host::word::capi::WordCommandOperand *result) {
  return host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
}

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KIVO_SOURCE_DIR "/bench/generate_report";
const fs::path kPeer = kSource / "peer";
constexpr const char *kParagraphsTemplate = "records_report.docx";
constexpr const char *kTableTemplate = "records_table.docx";
constexpr const char *kPeerTemplate = "peer_report.docx";
constexpr const char *kPeerTableTemplate = "peer_table.docx";
constexpr const char *kRecords = "records.csv";

// One timed run of a child process.
struct Run {
  bool ok = false;
  double seconds = 0;
  double cpuSeconds = 0; // user and system time
  double peakMiB = 0;
  std::string out; // what it printed
};

// The best of several runs: the least time, the least peak.
struct Figure {
  std::optional<double> seconds;
  std::optional<double> cpuSeconds;
  std::optional<double> peakMiB;
  void add(const Run &run) {
    seconds = std::min(run.seconds, seconds.value_or(run.seconds));
    cpuSeconds = std::min(run.cpuSeconds, cpuSeconds.value_or(run.cpuSeconds));
    peakMiB = std::min(run.peakMiB, peakMiB.value_or(run.peakMiB));
  }
};

double secondsOf(const timeval &time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

Run spawn(const std::vector<std::string> &arguments, const fs::path &outPath) {
  std::vector<char *> argv;
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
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
  std::ifstream in(outPath);
  std::ostringstream text;
  text << in.rdbuf();
  run.out = text.str();
  return run;
}

// A folder of its own per size: the records, the two templates and nothing a previous run left.
fs::path prepareFolder(const fs::path &root, long n) {
  const fs::path folder = root / ("n" + std::to_string(n));
  fs::create_directories(folder);
  std::ofstream records(folder / kRecords);
  kivo_bench::writeBenchRecords(records, n);
  for (const char *name : {kParagraphsTemplate, kTableTemplate, kPeerTemplate, kPeerTableTemplate})
    fs::copy_file(kSource / name, folder / name);
  return folder;
}

void removeReports(const fs::path &folder) {
  for (const auto &entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != kParagraphsTemplate && name != kTableTemplate && name != kPeerTemplate &&
        name != kPeerTableTemplate && name != kRecords)
      fs::remove_all(entry.path());
  }
}

bool reportWritten(const fs::path &folder, const std::string &templateName) {
  return fs::exists(folder / (fs::path(templateName).stem().string() + "Rpt.docx"));
}

// The settings, user folder and home of a fresh user, as the tests have them.
void setUpHome(const fs::path &root) {
  const fs::path home = root / "home";
  kivo_bench::prepareHome(home, KIVO_BINARY_DIR);
  for (const auto &[name, value] : kivo_bench::freshUserVariables(root, home))
    setenv(name.c_str(), value.c_str(), 1);
  unsetenv("KIVO_RESOURCE");
}

// The peer's packages, installed into its ignored folder on first use; a reason when it
// cannot run here.
std::optional<std::string> preparePeer(const fs::path &scratch) {
  if (!spawn({"npm", "--version"}, scratch / "npm.out").ok)
    return "npm is missing";
  if (fs::exists(kPeer / "node_modules/docxtemplater") && fs::exists(kPeer / "node_modules/pizzip"))
    return std::nullopt;
  std::printf("installing the peer (npm install in %s)...\n", kPeer.c_str());
  std::fflush(stdout);
  if (!spawn({"npm", "install", "--prefix", kPeer.string(), "--no-package-lock", "--no-audit",
              "--no-fund"},
             scratch / "npm.out")
           .ok)
    return "npm could not install it";
  return std::nullopt;
}

// The child's side of the in-process variant: the engine hosted as the running Word, the
// template opened, then only the generation timed. Prints its seconds.
int generateInProcess(const fs::path &folder, const std::string &templateName) {
  host::word::automation::RunningWord word;
  if (connectToWord() != 1)
    return 1;
  std::string error;
  const auto resources = host::win32::LoadResourceLibrary(
      (fs::path(std::getenv("KIVO_HOME")) / "domains/kivo.rsc").string(), &error);
  host::win32::SetResourceHandle(resources);
  KivoStatus status;
  registerFileSysDomain(status);
  // The generator's diagnostics are not what is measured.
  std::fflush(stdout);
  const int kept = dup(STDOUT_FILENO);
  const int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, STDOUT_FILENO);
  openDocument((folder / templateName).string(), 0);
  registerActiveDocument();
  const auto start = std::chrono::steady_clock::now();
  bool failed = false;
  {
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    // As a person's run: the markers go before the report is saved.
    generator.setKeepsMarkersAfterRun(false);
    (void)generator.generate(1, "", 0, 0, 0);
    failed = generator.hasFailed();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fflush(stdout);
  dup2(kept, STDOUT_FILENO);
  std::printf("%.6f\n", seconds);
  return failed || !reportWritten(folder, templateName) ? 1 : 0;
}

std::string cell(const std::optional<double> &value, const char *format) {
  if (!value)
    return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

std::optional<double> ratio(const std::optional<double> &a, const std::optional<double> &b) {
  if (!a || !b || *b <= 0)
    return std::nullopt;
  return *a / *b;
}

struct Row {
  long n = 0;
  Figure kivo;
  Figure inProcess;
  Figure peer;
  Figure peerInner; // the peer's own time after its start-up
};

void printTable(const std::vector<Row> &rows) {
  std::printf("\nwhole process: kivo generate / node generate.js (seconds, CPU seconds, peak "
              "MiB)\n");
  std::printf("%8s %8s %8s %8s %8s %8s %8s %10s %8s %8s\n", "N", "kivo s", "cpu s", "MiB", "peer s",
              "cpu s", "MiB", "kivo/peer", "cpu", "MiB");
  for (const Row &row : rows)
    std::printf("%8ld %8s %8s %8s %8s %8s %8s %10s %8s %8s\n", row.n,
                cell(row.kivo.seconds, "%.3f").c_str(), cell(row.kivo.cpuSeconds, "%.3f").c_str(),
                cell(row.kivo.peakMiB, "%.1f").c_str(), cell(row.peer.seconds, "%.3f").c_str(),
                cell(row.peer.cpuSeconds, "%.3f").c_str(), cell(row.peer.peakMiB, "%.1f").c_str(),
                cell(ratio(row.kivo.seconds, row.peer.seconds), "%.2f").c_str(),
                cell(ratio(row.kivo.cpuSeconds, row.peer.cpuSeconds), "%.2f").c_str(),
                cell(ratio(row.kivo.peakMiB, row.peer.peakMiB), "%.2f").c_str());
  std::printf("\ngeneration only: template open / peer after its start-up (seconds, peak MiB)\n");
  std::printf("%8s %9s %9s %9s %10s\n", "N", "kivo s", "kivo MiB", "peer s", "kivo/peer");
  for (const Row &row : rows)
    std::printf("%8ld %9s %9s %9s %10s\n", row.n, cell(row.inProcess.seconds, "%.3f").c_str(),
                cell(row.inProcess.peakMiB, "%.1f").c_str(),
                cell(row.peerInner.seconds, "%.3f").c_str(),
                cell(ratio(row.inProcess.seconds, row.peerInner.seconds), "%.2f").c_str());
  std::printf("\nfrom one size to the next (time ratio, peak memory ratio, MiB more per 1000 "
              "records)\n");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Row &low = rows[i - 1];
    const Row &high = rows[i];
    const double per1000 = 1000.0 / static_cast<double>(high.n - low.n);
    const auto grown = [&](const Figure &a, const Figure &b) {
      std::optional<double> more;
      if (a.peakMiB && b.peakMiB)
        more = (*b.peakMiB - *a.peakMiB) * per1000;
      return cell(ratio(b.seconds, a.seconds), "%.2fx") + " " +
             cell(ratio(b.peakMiB, a.peakMiB), "%.2fx") + " " + cell(more, "%+.2f");
    };
    std::printf("  %ld -> %ld: kivo %s; generation only %s; peer %s\n", low.n, high.n,
                grown(low.kivo, high.kivo).c_str(), grown(low.inProcess, high.inProcess).c_str(),
                grown(low.peer, high.peer).c_str());
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::string(argv[1]) == "--in-process")
    return generateInProcess(argv[2], argv[3]);
  std::vector<long> sizes;
  bool shortRun = false;
  bool table = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--short")
      shortRun = true;
    else if (std::string(argv[i]) == "--table")
      table = true;
    else
      sizes.push_back(std::atol(argv[i]));
  }
  if (sizes.empty() && table)
    sizes = {10000, 100000};
  if (sizes.empty()) {
    sizes = {1000, 10000, 100000};
    if (!shortRun)
      sizes.push_back(1000000);
  }
  const std::string templateName = table ? kTableTemplate : kParagraphsTemplate;
  const std::string peerTemplate = table ? kPeerTableTemplate : kPeerTemplate;
  char pattern[] = "/tmp/kivo-bench-report-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  setUpHome(root);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::optional<std::string> peerMissing = preparePeer(root);
  if (peerMissing)
    std::printf("the peer is skipped: %s\n", peerMissing->c_str());
  std::vector<Row> rows;
  for (const long n : sizes) {
    Row row;
    row.n = n;
    const fs::path folder = prepareFolder(root, n);
    // Small sizes are quick and noisy: the best of three.
    const int runs = n <= 10000 ? 3 : 1;
    for (int i = 0; i < runs; ++i) {
      removeReports(folder);
      const Run kivo =
          spawn({KIVO_BINARY_DIR "/bin/kivo", "generate", (folder / templateName).string()},
                root / "run.out");
      // A run that fails is told and left out of the table, so that the others still compare.
      if (!kivo.ok || !reportWritten(folder, templateName))
        std::printf("kivo generate failed for N=%ld (%.1f s, %.1f MiB)\n", n, kivo.seconds,
                    kivo.peakMiB);
      else
        row.kivo.add(kivo);
      removeReports(folder);
      const Run alone =
          spawn({self, "--in-process", folder.string(), templateName}, root / "run.out");
      if (!alone.ok)
        std::printf("the in-process generation failed for N=%ld (%.1f s, %.1f MiB)\n", n,
                    alone.seconds, alone.peakMiB);
      else
        row.inProcess.add({true, std::stod(alone.out), alone.cpuSeconds, alone.peakMiB, {}});
      if (peerMissing)
        continue;
      const Run peer =
          spawn({"node", (kPeer / "generate.js").string(), (folder / peerTemplate).string(),
                 (folder / kRecords).string(), (folder / "peerRpt.docx").string()},
                root / "run.out");
      if (!peer.ok) {
        std::printf("the peer failed for N=%ld\n", n);
        continue;
      }
      row.peer.add(peer);
      row.peerInner.add({true, std::stod(peer.out) / 1000.0, peer.cpuSeconds, peer.peakMiB, {}});
    }
    std::printf("N=%ld measured\n", n);
    std::fflush(stdout);
    rows.push_back(row);
  }
  printTable(rows);
  fs::remove_all(root);
  return 0;
}
