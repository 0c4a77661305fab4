// Times a table report kept up to date in place, as a person keeps one: the plain table template
// of the generation benchmark over N records, run with `kivo run GenerateBatch T.docx --save`
// (which turns T.docx into the report and saves it over itself), then again on what that run
// saved, with the same records and with 1 % of them changed; beside `kivo generate` of the same
// records and `kivo open` of the document the later runs start from, which is what a person who
// opens the report holds at least. Each side is the whole host program in a process of its own,
// paired round by round. Prints for each the medians of processor time, wall time and peak memory
// with the load average the runs met, each over the first in-place run's and over `kivo
// generate`'s, the later runs' goals against the first run and `kivo open`, and the size of the
// document each side saved. Without arguments N = 10^4 and 10^5; sizes given as arguments are
// timed instead. `--rounds R`: R paired runs of each (3). generate_report/README.md says how to
// read the figures.
#include "bench/bench_paths.h"
#include "bench/generate_report/fresh_user.h"
#include "bench/generate_report/package_size.h"
#include "bench/generate_report/records.h"
#include "bench/paired/paired_figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kivo_bench::cell;
using kivo_bench::ChildRun;
using kivo_bench::Figure;
using kivo_bench::PackageSize;
using kivo_bench::ratio;

const fs::path kSource = std::string(KIVO_SOURCE_DIR) + "/bench/generate_report";
const std::string kKivo = std::string(KIVO_BINARY_DIR) + "/bin/kivo";
constexpr const char *kTemplate = "records_table_plain.docx";
constexpr const char *kReport = "records_table_plainRpt.docx";
constexpr const char *kRecords = "records.csv";
constexpr const char *kChangedRecords = "records_changed.csv";

// The sides, in the order the tables print them.
enum SideIndex { kGenerate, kFirst, kSame, kChanged, kOpen, kSides };
constexpr const char *kSideNames[kSides] = {"kivo generate", "first in place", "later, same data",
                                            "later, 1 % changed", "kivo open"};

struct Side {
  Figure figure;
  int tried = 0;
  std::optional<PackageSize> saved; // the document its last run that succeeded saved
};

struct Row {
  long n = 0;
  Side sides[kSides];
};

// What a failed run said: its first line of errors that is not the question a run answers
// itself, or its last line of output; the folder it ran in left out of the paths it names.
std::string failureMessage(const ChildRun &run, const fs::path &folder) {
  std::string message = "no message";
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);)
    if (!line.empty())
      message = line;
  std::istringstream err(run.err);
  for (std::string line; std::getline(err, line);)
    if (!line.empty() && line.find("Continue?") == std::string::npos) {
      message = line;
      break;
    }
  const std::string prefix = folder.string() + "/";
  for (std::size_t at = message.find(prefix); at != std::string::npos; at = message.find(prefix))
    message.erase(at, prefix.size());
  return message;
}

// The runs of one size. Every run works in the same folder, emptied and filled afresh with the
// files its side starts from: each LINK of an in-place report names the records' file by its
// absolute path, so a later run must meet its records where the first run read them.
class SizeCase {
public:
  SizeCase(const fs::path &root, long n) : n_(n), folder_(root / ("n" + std::to_string(n))) {
    fs::create_directories(folder_ / "template");
    fs::copy_file(kSource / kTemplate, folder_ / "template" / kTemplate);
    std::ofstream records(folder_ / kRecords);
    kivo_bench::writeBenchRecords(records, n);
    std::ofstream changed(folder_ / kChangedRecords);
    kivo_bench::writeChangedBenchRecords(changed, n);
  }

  // The document the later runs start from: one first run in place, untimed, its folder kept
  // but for the records. False, and told, when it fails.
  bool prepareLaterRuns() {
    fill(folder_ / "template", kRecords);
    const ChildRun run = inPlace();
    if (!run.ok) {
      std::printf("the first run the later runs start from failed for N=%ld (%.1f s, %.1f MiB): "
                  "%s\n",
                  n_, run.seconds, run.peakMiB, failureMessage(run, work()).c_str());
      return false;
    }
    std::printf("N=%ld: the later runs start from the document of an untimed first run in place "
                "(%.1f cpu s, %.1f MiB)\n",
                n_, run.cpuSeconds, run.peakMiB);
    fs::remove(work() / kRecords);
    fs::remove_all(folder_ / "first");
    fs::copy(work(), folder_ / "first", fs::copy_options::recursive);
    return true;
  }

  // One run of `side`; a run that fails is told with its message and left out of its figures.
  void run(int side, Side &into, bool laterRunsPrepared) const {
    if ((side == kSame || side == kChanged || side == kOpen) && !laterRunsPrepared)
      return;
    ++into.tried;
    ChildRun run;
    fs::path saved = work() / kTemplate;
    switch (side) {
    case kGenerate:
      fill(folder_ / "template", kRecords);
      run = kivo_bench::runChild({kKivo, "generate", (work() / kTemplate).string()},
                                 folder_ / "run.out", folder_ / "run.err");
      saved = work() / kReport;
      break;
    case kFirst:
      fill(folder_ / "template", kRecords);
      run = inPlace();
      break;
    case kSame:
      fill(folder_ / "first", kRecords);
      run = inPlace();
      break;
    case kOpen:
      // Opened and told what it holds: the document alone, with no run's work.
      fill(folder_ / "first", kRecords);
      run = kivo_bench::runChild({kKivo, "open", (work() / kTemplate).string()},
                                 folder_ / "run.out", folder_ / "run.err");
      break;
    default:
      fill(folder_ / "first", kChangedRecords);
      run = inPlace();
    }
    if (!run.ok || !fs::exists(saved)) {
      std::printf("%s failed for N=%ld (%.1f s, %.1f MiB): %s\n", kSideNames[side], n_, run.seconds,
                  run.peakMiB, failureMessage(run, work()).c_str());
      return;
    }
    into.figure.add(run);
    if (side != kOpen)
      into.saved = kivo_bench::packageSize(saved);
  }

private:
  [[nodiscard]] fs::path work() const { return folder_ / "run"; }

  // The run's folder afresh: the files of `documents`, and `records` as the records' file.
  void fill(const fs::path &documents, const char *records) const {
    fs::remove_all(work());
    fs::copy(documents, work(), fs::copy_options::recursive);
    fs::copy_file(folder_ / records, work() / kRecords);
  }

  // Kept up to date in place, the question whether to replace the previous copy answered with
  // its default, as it is where no terminal asks it.
  [[nodiscard]] ChildRun inPlace() const {
    return kivo_bench::runChild(
        {kKivo, "run", "GenerateBatch", (work() / kTemplate).string(), "--save"},
        folder_ / "run.out", folder_ / "run.err");
  }

  long n_;
  fs::path folder_;
};

void printSide(long n, int index, const Side &side, const Side &first, const Side &generate) {
  const Figure &figure = side.figure;
  const std::string runs = std::to_string(figure.count()) + "/" + std::to_string(side.tried);
  std::printf("%8ld %-19s %5s %8s %8s %8s %11s %9s %8s %9s %8s %8s %8s\n", n, kSideNames[index],
              runs.c_str(), cell(figure.cpuSeconds(), "%.3f").c_str(),
              cell(figure.seconds(), "%.3f").c_str(), cell(figure.peakMiB(), "%.1f").c_str(),
              figure.loadRange().c_str(),
              cell(ratio(figure.cpuSeconds(), first.figure.cpuSeconds()), "%.2f").c_str(),
              cell(ratio(figure.seconds(), first.figure.seconds()), "%.2f").c_str(),
              cell(ratio(figure.peakMiB(), first.figure.peakMiB()), "%.2f").c_str(),
              cell(ratio(figure.cpuSeconds(), generate.figure.cpuSeconds()), "%.2f").c_str(),
              cell(ratio(figure.seconds(), generate.figure.seconds()), "%.2f").c_str(),
              cell(ratio(figure.peakMiB(), generate.figure.peakMiB()), "%.2f").c_str());
}

void printSaved(long n, int index, const Side &side, const Side &generate) {
  if (!side.saved) {
    std::printf("%8ld %-19s %12s\n", n, kSideNames[index], "-");
    return;
  }
  const PackageSize &size = *side.saved;
  const double records = static_cast<double>(n);
  std::optional<double> beyond;
  if (generate.saved)
    beyond =
        (static_cast<double>(size.parts) - static_cast<double>(generate.saved->parts)) / records;
  std::printf("%8ld %-19s %12llu %9.0f %11s %10llu  %s %llu\n", n, kSideNames[index],
              static_cast<unsigned long long>(size.parts),
              static_cast<double>(size.parts) / records, cell(beyond, "%+.0f").c_str(),
              static_cast<unsigned long long>(size.zip), size.largestPart.c_str(),
              static_cast<unsigned long long>(size.largestPartBytes));
}

void printTables(const std::vector<Row> &rows) {
  std::printf(
      "\nmedians of paired runs: runs, those that succeeded of those tried; cpu s, user and "
      "system time; s, wall time; MiB, peak resident memory; load, the least and the most "
      "load average the runs began at; then each figure over the first in-place run's "
      "and over kivo generate's\n");
  std::printf("%8s %-19s %5s %8s %8s %8s %11s %9s %8s %9s %8s %8s %8s\n", "N", "side", "runs",
              "cpu s", "s", "MiB", "load", "cpu/first", "s/first", "MiB/first", "cpu/gen", "s/gen",
              "MiB/gen");
  for (const Row &row : rows)
    for (int side = 0; side < kSides; ++side)
      printSide(row.n, side, row.sides[side], row.sides[kFirst], row.sides[kGenerate]);
  std::printf("later runs (goals: processor time at most 1.5x the first in-place run's, peak "
              "memory at most 1.1x kivo open's of the same document):\n");
  for (const Row &row : rows) {
    const Figure &first = row.sides[kFirst].figure;
    const Figure &opened = row.sides[kOpen].figure;
    std::printf("  %ld:", row.n);
    for (const int side : {kSame, kChanged}) {
      const Figure &later = row.sides[side].figure;
      std::printf("%s %s %s cpu/first, %s MiB/open", side == kSame ? "" : ";", kSideNames[side],
                  cell(ratio(later.cpuSeconds(), first.cpuSeconds()), "%.2fx").c_str(),
                  cell(ratio(later.peakMiB(), opened.peakMiB()), "%.2fx").c_str());
    }
    std::printf("\n");
  }
  std::printf(
      "\nthe documents the runs saved: parts B, their package parts uncompressed; B/record, "
      "over the N records; beyond gen, bytes a record more than kivo generate's report; "
      "zip B, the file; the largest part\n");
  std::printf("%8s %-19s %12s %9s %11s %10s  %s\n", "N", "side", "parts B", "B/record",
              "beyond gen", "zip B", "largest part, B");
  for (const Row &row : rows)
    for (int side = 0; side < kSides; ++side)
      printSaved(row.n, side, row.sides[side], row.sides[kGenerate]);
}

} // namespace

int main(int argc, char **argv) {
  const auto [sizes, rounds] = kivo_bench::readSizesAndRounds(argc, argv, {10000, 100000});
  char pattern[] = "/tmp/kivo-bench-in-place-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  kivo_bench::becomeFreshUser(root, KIVO_BINARY_DIR);
  std::vector<Row> rows;
  for (const long n : sizes) {
    const auto start = std::chrono::steady_clock::now();
    SizeCase size(root, n);
    const bool prepared = size.prepareLaterRuns();
    Row row;
    row.n = n;
    std::vector<std::function<void()>> sides;
    for (int side = 0; side < kSides; ++side)
      sides.push_back([&, side] { size.run(side, row.sides[side], prepared); });
    kivo_bench::runPaired(sides, rounds);
    rows.push_back(row);
    std::printf("N=%ld measured, %d paired runs (%.0f s)\n", n, rounds,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
  }
  printTables(rows);
  fs::remove_all(root);
  return 0;
}
