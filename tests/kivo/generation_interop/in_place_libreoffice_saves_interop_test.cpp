// Documents generated in place that LibreOffice opens and saves between the runs: it drops the
// hidden format of table rows and of some marks, so the next run must know what it hid from its
// own record. After every run the document shows what a first run of a fresh copy of its
// template over the same data shows.
#include "fuzz/fuzz_rounds.h"
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/shown_layout.h"
#include "host/app/table_shapes.h"
#include "host/word_interop/libreoffice.h"

#include <cstdlib>
#include <regex>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// What a reader sees where LibreOffice's own changes do not count: a row shows by its text, not
// by its marks, whose hidden format LibreOffice drops; a tab that ends a paragraph of a cell,
// which LibreOffice drops where it shows and keeps where it is hidden, is left out.
class LibreOfficeSavedLayout : public ShownLayout {
public:
  explicit LibreOfficeSavedLayout(const host::word::Document &document) : ShownLayout(document) {}

protected:
  std::string letters(host::word::TextRange range, bool top) const override {
    const std::string out = ShownLayout::letters(range, top);
    return top ? out : std::regex_replace(out, std::regex("(\\\\t)+( / |$)"), "$2");
  }

  bool rowShown(const host::word::Table &table, std::size_t r) const override {
    const host::word::TextRange row = document_.rowRange(table, r);
    const std::u16string raw = document_.rawText(row);
    for (std::size_t i = 0; i < raw.size(); ++i)
      if (raw[i] != host::word::wch::CommentMark && raw[i] != host::word::wch::CellMark &&
          raw[i] != host::word::wch::ParagraphMark &&
          shown(row.start + static_cast<host::word::Position>(i)))
        return true;
    return false;
  }
};

std::string idsOf(const FileRecords &records) {
  std::string ids = "[";
  for (const auto &[id, value] : records)
    ids += (ids.size() > 1 ? " " : "") + id;
  return ids + "]";
}

std::string readAsSaved(const fs::path &document) {
  const auto read = host::word::docx::openDocx(document);
  return LibreOfficeSavedLayout(*read.document).text();
}

class InPlaceLibreOfficeSaves : public InPlaceRunsTest {
protected:
  void SetUp() override {
    InPlaceRunsTest::SetUp();
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "soffice is not installed";
  }

  // The document opened and saved by LibreOffice, as a person who edits it there does.
  void saveWithLibreOffice(const fs::path &document) {
    const fs::path saved =
        interop::convertWithLibreOffice(document, "docx", folder_.path() / "libreoffice");
    fs::copy_file(saved, document, fs::copy_options::overwrite_existing);
    fs::remove(saved);
  }

  // Runs in place over each data in turn, LibreOffice saving the document between the runs; after
  // each run the document must end as a first run of a fresh copy does and show what that run
  // shows. With `throughSaves`, after a save it is what that run shows once LibreOffice saved it
  // as many times, read as a reader sees it, so that what LibreOffice itself changes in text that
  // the template gives (a tab, a mark) is changed in both.
  void runsAsFirstRuns(const std::string &spec, const std::vector<RunData> &sequence,
                       bool throughSaves) {
    const auto write = [&](const fs::path &path) { writeMergedTemplate(path, spec); };
    const fs::path document = folder_.path() / "plan.docx";
    write(document);
    for (std::size_t run = 0; run < sequence.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1) + " over people " +
                   idsOf(sequence[run].people) + ", lines " +
                   (sequence[run].lines ? idsOf(*sequence[run].lines) : "(no file)"));
      writeData("people.csv", csvText(sequence[run].people));
      writeData("lines.csv", sequence[run].lines ? std::optional(csvText(*sequence[run].lines))
                                                 : std::nullopt);
      if (run > 0)
        saveWithLibreOffice(document);
      const InPlaceRun kept = generateInPlace(document, "");
      const InPlaceRun first = firstRunOfFreshCopy(write, document, "");
      ASSERT_EQ(kept.status, first.status) << kept.err << "\na fresh first run:\n" << first.err;
      if (first.status != 0)
        continue;
      if (run == 0 || !throughSaves) {
        ASSERT_EQ(kept.shown, first.shown);
        continue;
      }
      const fs::path fresh = folder_.path() / "fresh.docx";
      for (std::size_t save = 0; save < run; ++save)
        saveWithLibreOffice(fresh);
      ASSERT_EQ(readAsSaved(document), readAsSaved(fresh));
    }
  }
};

// A person's row gone for a run is hidden; LibreOffice saves the document and drops the row's
// hidden format and that of its mark; the person is back and the row shows with its values.
TEST_F(InPlaceLibreOfficeSaves, ARowHiddenBeforeLibreOfficeSavedShowsWhenItsRecordIsBack) {
  const FileRecords twoPeople = {{"P2", "Bob"}, {"P3", "Cleo"}};
  runsAsFirstRuns(kPeopleTable,
                  {{kThreePeople, std::nullopt},
                   {twoPeople, std::nullopt},
                   {kThreePeople, std::nullopt},
                   {twoPeople, std::nullopt}},
                  false);
  EXPECT_EQ(readInPlace(folder_.path() / "plan.docx").shown,
            "People\n\n|P2|Bob|\n|P3|Cleo|\nEnd.\n");
}

// Kivo's record of what it hid deleted from the document, as a person who cleans its parts does.
void deleteHiddenRecord(const fs::path &document) {
  auto opened = host::word::docx::openDocx(document);
  std::erase_if(opened.document->customXmlParts, [](const host::word::CustomXmlPart &part) {
    return part.namespaceUri == u"urn:kivo:hidden-regions";
  });
  host::word::docx::saveDocx(*opened.document, opened.package, document);
}

// Without its record, a document LibreOffice saved is read by what LibreOffice keeps: Bob's row,
// hidden while he was gone, shows again when he is back, whichever came first, the save or the
// record's deletion.
TEST_F(InPlaceLibreOfficeSaves, ARemovedRecordComesBackWithoutTheHiddenRecord) {
  const FileRecords withoutBob = {{"P1", "Ann"}, {"P3", "Cleo"}};
  const FileRecords withDan = {{"P1", "Ann"}, {"P2", "Bob"}, {"P3", "Cleo"}, {"P4", "Dan"}};
  const auto write = [](const fs::path &path) { writeMergedTemplate(path, kPeopleTable); };
  const fs::path document = folder_.path() / "plan.docx";
  for (const bool savedFirst : {true, false}) {
    SCOPED_TRACE(savedFirst ? "saved, then the record deleted" : "the record deleted, then saved");
    write(document);
    writeData("people.csv", csvText(kThreePeople));
    ASSERT_EQ(generateInPlace(document, "").status, 0);
    writeData("people.csv", csvText(withoutBob));
    ASSERT_EQ(generateInPlace(document, "").status, 0);
    if (savedFirst)
      saveWithLibreOffice(document);
    deleteHiddenRecord(document);
    if (!savedFirst)
      saveWithLibreOffice(document);
    writeData("people.csv", csvText(withDan));
    const InPlaceRun kept = generateInPlace(document, "");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.seen, "People\n\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n|P4|Dan|\nEnd.\n");
    EXPECT_EQ(kept.shown, firstRunOfFreshCopy(write, document, "").shown);
  }
}

// A document an earlier version kept in place after an empty table filled, saved by LibreOffice
// before a run over no records: the records that come later show their values. That version kept
// the REPEAT's own row as hidden text, whose marks LibreOffice saves shown.
TEST_F(InPlaceLibreOfficeSaves, AnEarlierVersionsDocumentRunOverNoRecordsFillsAgain) {
  const fs::path document = folder_.path() / "plan.docx";
  const std::vector<FileRecords> runs = {{}, {{"P1", "Ann"}}, {{"P1", "Ann"}, {"P2", "Bob"}}};
  for (const auto &[fixture, heading] :
       {std::pair{"filled_after_empty.docx", ""},
        std::pair{"filled_after_empty_headed.docx", "|Id|Name|\n"}}) {
    SCOPED_TRACE(fixture);
    fs::remove(document);
    copyFixture(std::string("in_place/") + fixture, document.filename().string());
    saveWithLibreOffice(document);
    writeData("lines.csv", csvText({}));
    for (std::size_t run = 0; run < runs.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      writeData("people.csv", csvText(runs[run]));
      const InPlaceRun kept = generateInPlace(document, "");
      ASSERT_EQ(kept.status, 0) << kept.err;
      std::string shown = "People\n\n" + std::string(heading);
      for (const auto &[id, name] : runs[run])
        shown += "|" + id + "|" + name + "|\n";
      EXPECT_EQ(kept.seen, runs[run].empty() ? "People\nEnd.\n" : shown + "End.\n");
    }
  }
}

// A sample of the differential's templates and sequences over its full text, tabs that end a
// cell's text and the characters that stand for marks included, LibreOffice saving the document
// before every run: each round a case of its own, so that ctest runs them side by side.
class InPlaceLibreOfficeSamples : public InPlaceLibreOfficeSaves,
                                  public testing::WithParamInterface<std::uint32_t> {};

TEST_P(InPlaceLibreOfficeSamples, EveryRunShowsWhatAFirstRunOverItsDataShows) {
  InPlaceSequences random(kivo_fuzz::seed(GetParam()));
  const std::string spec = random.nextTemplate();
  const std::vector<RunData> sequence = random.nextSequence(4);
  SCOPED_TRACE("template: " + spec);
  runsAsFirstRuns(spec, sequence, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, InPlaceLibreOfficeSamples,
                         testing::Values(130U, 132U, 133U, 134U, 135U, 136U, 137U),
                         [](const testing::TestParamInfo<std::uint32_t> &info) {
                           return "Seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace kivo_test
