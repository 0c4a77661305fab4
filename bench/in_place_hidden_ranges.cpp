// Times a run in place over a report whose record of what Kivo hid holds many ranges, with and
// without a reviewer's comment added on its first paragraph: the plain table template of the
// generation benchmark is run in place over N records and then over none, which hides every
// record's row (N ranges); the timed runs go again over none, each from a copy of that document,
// one side as it is and one with a comment added before the first paragraph's end, which moves
// every comment's ordinal. Each side is the whole host program in a process of its own, paired
// round by round. Prints the medians of processor time, wall time and peak memory, and the
// commented side's over the plain side's. Without arguments N = 3000; sizes given as arguments are
// timed instead. `--rounds R`: R paired runs of each (3).
#include "bench/bench_paths.h"
#include "bench/generate_report/fresh_user.h"
#include "bench/generate_report/records.h"
#include "bench/paired/paired_figures.h"
#include "host/com/bstr.h"
#include "host/word/docx/docx_document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kivo_bench::cell;
using kivo_bench::ChildRun;
using kivo_bench::Figure;
using kivo_bench::ratio;

const fs::path kSource = std::string(KIVO_SOURCE_DIR) + "/bench/generate_report";
const std::string kKivo = std::string(KIVO_BINARY_DIR) + "/bin/kivo";
constexpr const char *kTemplate = "records_table_plain.docx";
constexpr const char *kRecords = "records.csv";

class SizeCase {
public:
  SizeCase(const fs::path &root, long n) : n_(n), folder_(root / ("n" + std::to_string(n))) {
    fs::create_directories(work());
    fs::copy_file(kSource / kTemplate, work() / kTemplate);
  }

  // The document every timed run starts from, as it is ("plain") and with a reviewer's comment
  // ("commented"). False, and told, when a run fails.
  bool prepare() {
    {
      std::ofstream records(work() / kRecords);
      kivo_bench::writeBenchRecords(records, n_);
    }
    if (!untimed("over the records"))
      return false;
    {
      std::ofstream none(work() / kRecords);
      kivo_bench::writeBenchRecords(none, 0);
    }
    if (!untimed("over none"))
      return false;
    fs::remove_all(folder_ / "plain");
    fs::copy(work(), folder_ / "plain", fs::copy_options::recursive);
    fs::remove_all(folder_ / "commented");
    fs::copy(work(), folder_ / "commented", fs::copy_options::recursive);
    const fs::path commented = folder_ / "commented" / kTemplate;
    auto opened = host::word::docx::openDocx(commented);
    host::word::Document &document = *opened.document;
    const host::word::Position end = document.paragraphBounds(0).end - 1;
    document.addComment({0, end}, u"check the heading", u"RV", u"Reviewer");
    host::word::docx::saveDocx(document, opened.package, commented);
    return true;
  }

  void run(const char *side, Figure &into) const {
    fs::remove_all(work());
    fs::copy(folder_ / side, work(), fs::copy_options::recursive);
    const ChildRun run = inPlace();
    if (!run.ok) {
      std::printf("the %s run failed for N=%ld (%.1f s)\n", side, n_, run.seconds);
      return;
    }
    into.add(run);
  }

private:
  [[nodiscard]] fs::path work() const { return folder_ / "run"; }

  [[nodiscard]] ChildRun inPlace() const {
    return kivo_bench::runChild(
        {kKivo, "run", "GenerateBatch", (work() / kTemplate).string(), "--save"},
        folder_ / "run.out", folder_ / "run.err");
  }

  bool untimed(const char *what) const {
    const ChildRun run = inPlace();
    if (!run.ok)
      std::printf("the untimed run %s failed for N=%ld (%.1f s)\n", what, n_, run.seconds);
    return run.ok;
  }

  long n_;
  fs::path folder_;
};

void printFigure(long n, const char *side, const Figure &figure, const Figure &plain) {
  std::printf("%8ld %-10s %5zu %8s %8s %8s %11s %9s %8s\n", n, side, figure.count(),
              cell(figure.cpuSeconds(), "%.3f").c_str(), cell(figure.seconds(), "%.3f").c_str(),
              cell(figure.peakMiB(), "%.1f").c_str(), figure.loadRange().c_str(),
              cell(ratio(figure.cpuSeconds(), plain.cpuSeconds()), "%.2f").c_str(),
              cell(ratio(figure.seconds(), plain.seconds()), "%.2f").c_str());
}

} // namespace

int main(int argc, char **argv) {
  const auto [sizes, rounds] = kivo_bench::readSizesAndRounds(argc, argv, {3000});
  char pattern[] = "/tmp/kivo-bench-hidden-ranges-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  kivo_bench::becomeFreshUser(root, KIVO_BINARY_DIR);
  std::printf("medians of paired runs in place over a report of N hidden ranges: runs; cpu s, "
              "user and system time; s, wall time; MiB, peak resident memory; load, the least "
              "and the most load average the runs began at; then cpu and wall time over the plain "
              "side's (goal for the commented side: at most 1.2x)\n");
  std::printf("%8s %-10s %5s %8s %8s %8s %11s %9s %8s\n", "N", "side", "runs", "cpu s", "s", "MiB",
              "load", "cpu/plain", "s/plain");
  for (const long n : sizes) {
    SizeCase size(root, n);
    if (!size.prepare())
      continue;
    Figure plain;
    Figure commented;
    kivo_bench::runPaired(
        {[&] { size.run("plain", plain); }, [&] { size.run("commented", commented); }}, rounds);
    printFigure(n, "plain", plain, plain);
    printFigure(n, "commented", commented, plain);
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return 0;
}
