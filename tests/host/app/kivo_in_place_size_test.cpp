// What a report kept up to date in place takes on disk, against `kivo generate`'s report of the
// same records: the rows it keeps carry more comments (the region's every marker), but no more
// than that. A template LibreOffice wrote has no comment extension parts, and neither has the
// document its runs write.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using InPlaceSize = KivoProgramTest;

// The bytes of a package's parts, by name.
std::map<std::string, std::size_t> partSizes(const fs::path &package) {
  std::map<std::string, std::size_t> sizes;
  for (const host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(package))
    sizes[entry.name] = entry.data.size();
  return sizes;
}

std::string partText(const fs::path &package, const std::string &name) {
  for (host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(package))
    if (entry.name == name)
      return std::move(entry.data);
  return {};
}

std::size_t totalOf(const std::map<std::string, std::size_t> &sizes) {
  std::size_t total = 0;
  for (const auto &[name, size] : sizes)
    total += size;
  return total;
}

TEST_F(InPlaceSize, AReportKeptInPlaceTakesLittleMoreARowThanAGeneratedOne) {
  constexpr long kRecords = 200;
  const fs::path source = fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_table_plain.docx";
  const fs::path inPlace = folder_.path() / "kept.docx";
  const fs::path generated = folder_.path() / "made.docx";
  fs::copy_file(source, inPlace);
  fs::copy_file(source, generated);
  {
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, kRecords);
  }
  for (int round = 0; round < 2; ++round) {
    const KivoRun kept = run({"run", "GenerateBatch", inPlace.string(), "--save"});
    ASSERT_EQ(kept.status, 0) << kept.out << kept.err;
  }
  const KivoRun made = run({"generate", generated.string()});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const fs::path report = folder_.path() / "madeRpt.docx";

  const std::map<std::string, std::size_t> keptParts = partSizes(inPlace);
  const std::map<std::string, std::size_t> madeParts = partSizes(report);
  for (const auto *parts : {&keptParts, &madeParts})
    for (const auto &[name, size] : *parts)
      EXPECT_THAT(name, testing::Not(testing::AnyOf(testing::HasSubstr("commentsExtended"),
                                                    testing::HasSubstr("commentsIds"),
                                                    testing::HasSubstr("commentsExtensible"))));
  for (const fs::path &path : {inPlace, report}) {
    EXPECT_EQ(host::word::docx::checkStructure(path), std::vector<std::string>{}) << path;
    EXPECT_EQ(partText(path, "word/comments.xml").find("w14:paraId"), std::string::npos);
  }
  // Eight comments a kept row against one: each of the seven more takes some 400 bytes, its
  // element with its text's run and format, and its range and reference in the document. They
  // are the whole difference.
  const double beyondARow =
      (static_cast<double>(totalOf(keptParts)) - static_cast<double>(totalOf(madeParts))) /
      kRecords;
  EXPECT_LE(beyondARow, 2850.0) << "in place " << totalOf(keptParts) << ", generated "
                                << totalOf(madeParts);
}

} // namespace
} // namespace kivo_test
