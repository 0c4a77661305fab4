// Times the generation of one report against a peer, side by side in one run, each way as a process
// of its own and paired round by round: by the whole host program as a person runs it, both on
// its command line (`kivo generate`) and through the menu (`kivo menu 4`, Generate Report), by the
// generator alone on the open template (in a process of its own, so that its peak memory is its
// own), and by the peer (docxtemplater under node) on the same records with its own loop.
// Reports: "one paragraph per record, <a> | <b> | <c>" over N records of a delimited file beside
// the template; with `--table`, the records as the rows of a table, once plain and once with
// every cell bordered, the peer's template alike. Prints for each the medians of processor time,
// wall time and peak memory with the load average the runs met, each over the peer's, the menu's
// road over the command line's, and the growth to ten times the records. Without arguments
// N = 10^3 to 10^6 (`--short` leaves out 10^6), with `--table` 10^4 and 10^5; sizes given as
// arguments are timed instead. `--rounds R`: R paired runs of each (5, and 3 at 10^6).
// generate_report/README.md says how to read the figures.
#include "bench/bench_paths.h"
#include "bench/generate_report/fresh_user.h"
#include "bench/generate_report/records.h"
#include "bench/paired/paired_figures.h"
#include "host/win32/string_resources.h"
#include "host/word/automation/running_word.h"
#include "host/word/capi/command_dispatch.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/generation/document_generator.h"
#include "kivo/shell/shell_progress.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count,
                  host::word::capi::WordCommandOperand *arguments,
                  host::word::capi::WordCommandOperand *result) {
  return host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
}

namespace {

namespace fs = std::filesystem;
using kivo_bench::cell;
using kivo_bench::ChildRun;
using kivo_bench::Figure;
using kivo_bench::ratio;

const fs::path kSource = std::string(KIVO_SOURCE_DIR) + "/bench/generate_report";
const fs::path kPeer = kSource / "peer";
constexpr const char *kRecords = "records.csv";

// A report as both sides write it: Kivo's template and the peer's.
struct Report {
  const char *what;
  const char *kivoTemplate;
  const char *peerTemplate;
};
constexpr Report kParagraphs = {"paragraphs: one paragraph per record", "records_report.docx",
                                "peer_report.docx"};
constexpr Report kPlainTable = {"plain table: one row per record, no borders",
                                "records_table_plain.docx", "peer_table_plain.docx"};
constexpr Report kBorderedTable = {"bordered table: one row per record, every cell bordered",
                                   "records_table.docx", "peer_table.docx"};
constexpr Report kReports[] = {kParagraphs, kPlainTable, kBorderedTable};

// A folder of its own per size: the records, the templates and nothing a previous run left.
fs::path prepareFolder(const fs::path &root, long n) {
  const fs::path folder = root / ("n" + std::to_string(n));
  fs::create_directories(folder);
  std::ofstream records(folder / kRecords);
  kivo_bench::writeBenchRecords(records, n);
  for (const Report &report : kReports)
    for (const char *name : {report.kivoTemplate, report.peerTemplate})
      fs::copy_file(kSource / name, folder / name);
  return folder;
}

void removeReports(const fs::path &folder) {
  for (const auto &entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    bool kept = name == kRecords;
    for (const Report &report : kReports)
      kept = kept || name == report.kivoTemplate || name == report.peerTemplate;
    if (!kept)
      fs::remove_all(entry.path());
  }
}

bool reportWritten(const fs::path &folder, const std::string &templateName) {
  return fs::exists(folder / (fs::path(templateName).stem().string() + "Rpt.docx"));
}

// The peer's packages, installed into its ignored folder on first use; a reason when it
// cannot run here.
std::optional<std::string> preparePeer(const fs::path &scratch) {
  if (!kivo_bench::runChild({"npm", "--version"}, scratch / "npm.out").ok)
    return "npm is missing";
  if (fs::exists(kPeer / "node_modules/docxtemplater") && fs::exists(kPeer / "node_modules/pizzip"))
    return std::nullopt;
  std::printf("installing the peer (npm install in %s)...\n", kPeer.c_str());
  std::fflush(stdout);
  if (!kivo_bench::runChild({"npm", "install", "--prefix", kPeer.string(), "--no-package-lock",
                             "--no-audit", "--no-fund"},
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
  // The add-in's own progress, as its start-up installs it: the default one of the tests keeps
  // every step it is told, a few hundred bytes a record that no person's run holds.
  installShellProgress();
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

// The sides of a comparison, in the order the table prints them.
enum SideIndex { kGenerate, kMenu, kAlone, kPeerSide, kSides };
constexpr const char *kSideNames[kSides] = {"kivo generate", "kivo menu 4", "generation only",
                                            "peer"};

struct Row {
  long n = 0;
  Figure sides[kSides];
};

// "cpu s / s / MiB / inner s / load" of a side, then each figure over the peer's.
void printSide(long n, const char *name, const Figure &figure, const Figure &peer) {
  std::printf("%8ld %-16s %8s %8s %8s %8s %11s %9s %8s %9s\n", n, name,
              cell(figure.cpuSeconds(), "%.3f").c_str(), cell(figure.seconds(), "%.3f").c_str(),
              cell(figure.peakMiB(), "%.1f").c_str(), cell(figure.innerSeconds(), "%.3f").c_str(),
              figure.loadRange().c_str(),
              cell(ratio(figure.cpuSeconds(), peer.cpuSeconds()), "%.2f").c_str(),
              cell(ratio(figure.seconds(), peer.seconds()), "%.2f").c_str(),
              cell(ratio(figure.peakMiB(), peer.peakMiB()), "%.2f").c_str());
}

void printTable(const Report &report, const std::vector<Row> &rows) {
  std::printf("\n%s\n", report.what);
  std::printf("%8s %-16s %8s %8s %8s %8s %11s %9s %8s %9s\n", "N", "side", "cpu s", "s", "MiB",
              "inner s", "load", "cpu/peer", "s/peer", "MiB/peer");
  for (const Row &row : rows)
    for (int side = 0; side < kSides; ++side)
      printSide(row.n, kSideNames[side], row.sides[side], row.sides[kPeerSide]);
  std::printf("the person's roads, kivo menu 4 over kivo generate (cpu, s, MiB):\n");
  for (const Row &row : rows) {
    const Figure &menu = row.sides[kMenu];
    const Figure &generate = row.sides[kGenerate];
    std::printf("  %ld: %s %s %s\n", row.n,
                cell(ratio(menu.cpuSeconds(), generate.cpuSeconds()), "%.2fx").c_str(),
                cell(ratio(menu.seconds(), generate.seconds()), "%.2fx").c_str(),
                cell(ratio(menu.peakMiB(), generate.peakMiB()), "%.2fx").c_str());
  }
  std::printf("from one size to the next (cpu ratio, peak memory ratio, bytes of peak memory "
              "more per record):\n");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Row &low = rows[i - 1];
    const Row &high = rows[i];
    std::printf("  %ld -> %ld:", low.n, high.n);
    for (int side = 0; side < kSides; ++side) {
      const Figure &a = low.sides[side];
      const Figure &b = high.sides[side];
      std::optional<double> perRecord;
      if (a.peakMiB() && b.peakMiB())
        perRecord =
            (*b.peakMiB() - *a.peakMiB()) * 1024 * 1024 / static_cast<double>(high.n - low.n);
      std::printf("%s %s %s %s %s", side == 0 ? "" : ";", kSideNames[side],
                  cell(ratio(b.cpuSeconds(), a.cpuSeconds()), "%.2fx").c_str(),
                  cell(ratio(b.peakMiB(), a.peakMiB()), "%.2fx").c_str(),
                  cell(perRecord, "%+.0f B").c_str());
    }
    std::printf("\n");
  }
}

// The run of one side on one report; a run that fails is told and left out of its figures.
class Measure {
public:
  Measure(fs::path root, fs::path folder, long n, bool withPeer)
      : root_(std::move(root)), folder_(std::move(folder)), n_(n), withPeer_(withPeer),
        self_(fs::read_symlink("/proc/self/exe").string()) {}

  void run(const Report &report, int side, Figure &figure) const {
    removeReports(folder_);
    const std::string kivoTemplate = (folder_ / report.kivoTemplate).string();
    const std::string kivo = std::string(KIVO_BINARY_DIR) + "/bin/kivo";
    ChildRun run;
    bool written = false;
    std::optional<double> inner;
    switch (side) {
    case kGenerate:
      run = kivo_bench::runChild({kivo, "generate", kivoTemplate}, root_ / "run.out");
      written = reportWritten(folder_, report.kivoTemplate);
      break;
    case kMenu:
      run = kivo_bench::runChild({kivo, "menu", "4", kivoTemplate}, root_ / "run.out");
      written = reportWritten(folder_, report.kivoTemplate);
      break;
    case kAlone:
      run = kivo_bench::runChild({self_, "--in-process", folder_.string(), report.kivoTemplate},
                                 root_ / "run.out");
      written = run.ok;
      if (run.ok)
        inner = std::stod(run.out);
      break;
    default:
      if (!withPeer_)
        return;
      run = kivo_bench::runChild(
          {"node", (kPeer / "generate.js").string(), (folder_ / report.peerTemplate).string(),
           (folder_ / kRecords).string(), (folder_ / "peerRpt.docx").string()},
          root_ / "run.out");
      written = fs::exists(folder_ / "peerRpt.docx");
      if (run.ok)
        inner = std::stod(run.out) / 1000.0;
    }
    if (!run.ok || !written) {
      std::printf("%s failed for N=%ld (%.1f s, %.1f MiB)\n", kSideNames[side], n_, run.seconds,
                  run.peakMiB);
      return;
    }
    figure.add(run, inner);
  }

private:
  fs::path root_;
  fs::path folder_;
  long n_;
  bool withPeer_;
  std::string self_;
};

} // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::string(argv[1]) == "--in-process")
    return generateInProcess(argv[2], argv[3]);
  std::vector<long> sizes;
  bool shortRun = false;
  bool table = false;
  int rounds = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--short")
      shortRun = true;
    else if (std::string(argv[i]) == "--table")
      table = true;
    else if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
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
  const std::vector<Report> reports =
      table ? std::vector<Report>{kPlainTable, kBorderedTable} : std::vector<Report>{kParagraphs};
  char pattern[] = "/tmp/kivo-bench-report-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  kivo_bench::becomeFreshUser(root, KIVO_BINARY_DIR);
  const std::optional<std::string> peerMissing = preparePeer(root);
  if (peerMissing)
    std::printf("the peer is skipped: %s\n", peerMissing->c_str());
  std::vector<std::vector<Row>> tables(reports.size());
  for (const long n : sizes) {
    const fs::path folder = prepareFolder(root, n);
    const Measure measure(root, folder, n, !peerMissing);
    // A million records takes minutes a run: fewer of those.
    const int paired = rounds > 0 ? rounds : n >= 1000000 ? 3 : 5;
    for (std::size_t r = 0; r < reports.size(); ++r) {
      Row row;
      row.n = n;
      std::vector<std::function<void()>> sides;
      for (int side = 0; side < kSides; ++side)
        sides.push_back([&, side] { measure.run(reports[r], side, row.sides[side]); });
      kivo_bench::runPaired(sides, paired);
      tables[r].push_back(row);
      std::printf("N=%ld measured (%s), %d paired runs\n", n, reports[r].what, paired);
      std::fflush(stdout);
    }
  }
  std::printf("\nmedians of paired runs: cpu s, user and system time; s, wall time; MiB, peak "
              "resident memory; inner s, the time the child measured after its start-up; load, "
              "the least and the most load average the runs began at\n");
  for (std::size_t r = 0; r < reports.size(); ++r)
    printTable(reports[r], tables[r]);
  fs::remove_all(root);
  return 0;
}
