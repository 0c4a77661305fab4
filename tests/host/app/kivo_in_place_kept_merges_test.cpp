// A region of two table rows whose first column is merged down, generated in place: the region
// Kivo keeps under the rows holds its first row as a row and its second as text, and a word
// processor that saves the document drops the merge that first row starts with nothing below it.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/word/docx/docx_document.h"

#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// As another word processor saves it: a merge that no cell right below continues is dropped.
void dropMergesStartedAlone(const fs::path &path) {
  auto opened = host::word::docx::openDocx(path);
  for (host::word::Table *table : opened.document->tables())
    for (std::size_t row = 0; row < table->rowCount(); ++row)
      for (std::size_t cell = 0; cell < table->row(row).cellCount(); ++cell) {
        std::string &kept = table->row(row).cell(cell).editProperties().keptXml;
        if (kept.find("w:val=\"restart\"") == std::string::npos)
          continue;
        const bool continued = row + 1 < table->rowCount() &&
                               cell < table->row(row + 1).cellCount() &&
                               table->row(row + 1).cell(cell).properties().keptXml.find(
                                   "<w:vMerge/>") != std::string::npos;
        if (!continued)
          kept.clear();
      }
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

class InPlaceKeptMerges : public InPlaceRunsTest {};

TEST_F(InPlaceKeptMerges, NewRecordsKeepTheMergeTheKeptRegionLostToAnotherWordProcessor) {
  const std::string spec = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                           people.field(1) + "|" + people.field(2) + "\n|" + kMergedUp + "|note" +
                           people.repeatEnd() + "\n" + people.masterEnd() + "End.";
  const fs::path document = folder_.path() / "plan.docx";
  writeMergedTemplate(document, spec);
  writeData("lines.csv", std::nullopt);
  writeData("people.csv", csvText({{"P1", "Ann"}}));
  ASSERT_EQ(generateInPlace(document, "").status, 0);
  dropMergesStartedAlone(document);
  writeData("people.csv", csvText({{"P1", "Ann"}, {"P2", "Bob"}}));
  const InPlaceRun kept = generateInPlace(document, "");
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.seen, "People\n\n|P1|Ann|\n|^|note|\n|P2|Bob|\n|^|note|\nEnd.\n");
  EXPECT_EQ(mergesStartingNowhere(document), "");
}

} // namespace
} // namespace kivo_test
