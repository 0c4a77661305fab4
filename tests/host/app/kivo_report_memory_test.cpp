// The memory Kivo's reader may take, met with small reports by lowering it (KIVO_DOCUMENT_MEMORY):
// a report written beside its template is written past it, with one warning, where a report kept
// in place is refused; and the bound the reader checks before it inflates anything holds what
// opening a paragraph report and a table report really takes.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/package_weight.h"
#include "host/word/docx/zip_archive.h"
#include "support/child_answer.h"
#include "support/sanitizer_runtime.h"
#include "support/test_paths.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>


namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using ReportMemory = KivoProgramTest;

// What the reader weighs a saved document at before it opens it.
host::word::docx::PackageWeight weighedReport(const fs::path &path) {
  host::word::docx::PackageWeight weight;
  for (const host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(path))
    weight.add(entry.name, entry.data.size());
  return weight;
}

fs::path benchTemplateCopy(const fs::path &folder, const std::string &name, long records) {
  const fs::path copy = folder / name;
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "bench/generate_report" / name, copy,
                fs::copy_options::overwrite_existing);
  std::ofstream csv(folder / "records.csv");
  kivo_bench::writeBenchRecords(csv, records);
  return copy;
}

std::string fileBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> memoryLimit(std::uint64_t bytes) {
  return {{"KIVO_DOCUMENT_MEMORY", std::to_string(bytes)}};
}

// Just at the bound the report beside its template is written as ever; one byte below, it is
// written all the same, with the warning that Kivo could not open it again, which `kivo open`
// then shows true. Kept up to date in place, the same bound refuses the report: its file stays.
TEST_F(ReportMemory, BesideTheTemplateItIsWrittenPastTheBoundWithAWarningWhereInPlaceItIsRefused) {
  const fs::path templatePath = benchTemplateCopy(folder_.path(), "records_report.docx", 200);
  const fs::path report = folder_.path() / "records_reportRpt.docx";
  ASSERT_EQ(run({"generate", templatePath.string()}).status, 0);
  const host::word::docx::PackageWeight weight = weighedReport(report);
  const std::uint64_t bound = weight.leastMemory();

  fs::remove(report);
  const KivoRun atBound = run({"generate", templatePath.string()}, memoryLimit(bound));
  EXPECT_EQ(atBound.status, 0) << atBound.err;
  EXPECT_EQ(atBound.err, "");
  EXPECT_EQ(atBound.out, report.string() + "\n");

  fs::remove(report);
  const KivoRun past = run({"generate", templatePath.string()}, memoryLimit(bound - 1));
  EXPECT_EQ(past.status, 0) << past.err;
  EXPECT_EQ(past.out, report.string() + "\n");
  ASSERT_EQ(weighedReport(report).leastMemory(), bound);
  const host::word::docx::PackageLimits limits{.maxMemory = bound - 1};
  const std::string pastMemory =
      std::to_string(weight.total()) + " bytes, " + std::to_string(weight.xml()) +
      " of them XML (" + weight.heaviest() + " " + std::to_string(weight.heaviestSize()) +
      "), where a document opens within the " + std::to_string(bound - 1) +
      " bytes of memory it may use only with at most " +
      std::to_string(weight.xmlThatFits(limits)) + " bytes of XML";
  EXPECT_EQ(past.err, "kivo: warning: " + runOf(templatePath) + report.string() +
                          ": written, but Kivo could not open it again: its parts hold " +
                          pastMemory +
                          "; other word processors open it, but no run in place, studio or "
                          "document process of Kivo's can\n");
  const KivoRun reopened = run({"open", report.string()}, memoryLimit(bound - 1));
  EXPECT_EQ(reopened.status, 1);
  EXPECT_NE(reopened.err.find("opening it would take more than the " + std::to_string(bound - 1) +
                              " bytes of memory a document may use"),
            std::string::npos)
      << reopened.err;

  // In place the template becomes the report, with every region's markers kept: weighed anew.
  const fs::path document = benchTemplateCopy(folder_.path(), "records_report.docx", 200);
  const fs::path previous = folder_.path() / "records_reportPrev.docx";
  const std::string templateBytes = fileBytes(document);
  const std::vector<std::string> inPlace = {"run", "GenerateBatch", document.string(), "--save"};
  ASSERT_EQ(run(inPlace).status, 0);
  const host::word::docx::PackageWeight kept = weighedReport(document);
  const std::uint64_t keptBound = kept.leastMemory();

  benchTemplateCopy(folder_.path(), "records_report.docx", 200);
  fs::remove(previous);
  const KivoRun refused = run(inPlace, memoryLimit(keptBound - 1));
  EXPECT_EQ(refused.status, 1);
  const host::word::docx::PackageLimits keptLimits{.maxMemory = keptBound - 1};
  EXPECT_NE(refused.err.find(
                "kivo: the report could not be saved: " + document.string() +
                ": not saved, since it could not be opened again: its parts would hold " +
                std::to_string(kept.total()) + " bytes, " + std::to_string(kept.xml()) +
                " of them XML (" + kept.heaviest() + " " + std::to_string(kept.heaviestSize()) +
                "), where a document opens within the " + std::to_string(keptBound - 1) +
                " bytes of memory it may use only with at most " +
                std::to_string(kept.xmlThatFits(keptLimits)) +
                " bytes of XML; generate the report anew rather than keep it up to date in "
                "place, or from fewer records\n"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("warning"), std::string::npos) << refused.err;
  EXPECT_EQ(fileBytes(document), templateBytes);

  benchTemplateCopy(folder_.path(), "records_report.docx", 200);
  fs::remove(previous);
  const KivoRun atKeptBound = run(inPlace, memoryLimit(keptBound));
  EXPECT_EQ(atKeptBound.status, 0) << atKeptBound.err;
  EXPECT_EQ(weighedReport(document).leastMemory(), keptBound);
}

// The most resident memory a child process took to open `path` within `limits`, over what it
// held before; -1 when the document was refused (its reason on standard error).
long long residentMemoryToOpen(const fs::path &path,
                               const host::word::docx::PackageLimits &limits) {
  const ChildAnswer answer = answerOfChild([&] {
    const auto status = [](const char *field) {
      std::ifstream in("/proc/self/status");
      for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
          return std::stoll(line.substr(std::string(field).size())) * 1024;
      return -1LL;
    };
    // The peak so far is the test's: from here on it is the opening's.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = status("VmRSS:");
    long long taken = -1;
    try {
      (void)host::word::docx::openDocx(path, {}, limits);
      taken = status("VmHWM:") - before;
    } catch (const host::word::docx::DocxError &error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
    return std::to_string(taken);
  });
  return answer.text.empty() ? -1 : std::stoll(answer.text);
}

// A report just inside the bound the reader checks before it inflates anything opens, and in no
// more resident memory than that bound: paragraphs, and a table's rows, which take the most
// memory a byte of XML.
TEST_F(ReportMemory, ParagraphAndTableReportsJustInsideThePrechecksBoundOpenWithinIt) {
  constexpr long kRecords = 20000;
  for (const std::string name : {"records_report", "records_table_plain"}) {
    SCOPED_TRACE(name);
    const fs::path templatePath = benchTemplateCopy(folder_.path(), name + ".docx", kRecords);
    const KivoRun generated = run({"generate", templatePath.string()});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const fs::path report = folder_.path() / (name + "Rpt.docx");
    const std::uint64_t bound = weighedReport(report).leastMemory();
    const long long taken = residentMemoryToOpen(report, {.maxMemory = bound});
    ASSERT_GT(taken, 0) << "refused within " << bound << " bytes";
    // The sanitizer's shadow memory and red zones are not the reader's: the plain pass measures.
    if (!underAddressSanitizer()) {
      EXPECT_LE(static_cast<std::uint64_t>(taken), bound);
    }
  }
}

} // namespace
} // namespace kivo_test
