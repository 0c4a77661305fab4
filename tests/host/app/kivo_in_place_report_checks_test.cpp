// A run in place checks the report it wrote before it saves it over the document, through the real
// program: a report whose command marks do not pair with their ENDs in order, or whose record's
// table row has other cells than the template's row, is not saved; the run fails naming what it
// found and the way out, the document and its previous copy keep their bytes, and the run's log
// is written. A report that holds is saved as before, a person's own rows under a record's kept.
#include "host/app/in_place_sequences.h"
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/zip_archive.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const Records kReportCheckPeople("Row", "People");
const std::string kReportCheckTemplate =
    "People" + openFile("People", "people.csv") + "{{MASTER " + kReportCheckPeople.master +
    "}}\n{{REPEAT " + kReportCheckPeople.repeat + "}}" + kReportCheckPeople.field(2) + "{{ENDREP " +
    kReportCheckPeople.repeat + "}}\n{{ENDMAST " + kReportCheckPeople.master + "}}After";

class InPlaceReportChecks : public KivoProgramTest {
protected:
  void writeReportCheckPeople(const std::string &records) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary)
        << "#FIELD_DELIMITER ,\n" + records;
  }

  // A run given the test switch's value refuses to save the report, in words that say why and
  // what it found, with the way out; the document and its previous copy keep their bytes, and the
  // log is a document beside the report, as any failed run's.
  void expectRefusedUnsaved(const char *switchName, const std::string &value,
                            const std::string &why, const std::string &found) {
    const std::string document = readFile(document_);
    const std::string previous = readFile(previous_);
    const KivoRun refused = run(generate_, {{switchName, value}});
    EXPECT_NE(refused.status, 0) << refused.err;
    EXPECT_THAT(refused.err, HasSubstr("The report made in place was not saved, as " + why));
    EXPECT_THAT(refused.err, HasSubstr(found));
    EXPECT_THAT(refused.err, HasSubstr("generate the report anew"));
    EXPECT_TRUE(readFile(document_) == document) << "the document changed\n" << refused.err;
    EXPECT_TRUE(readFile(previous_) == previous) << "the previous copy changed\n" << refused.err;
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
    EXPECT_TRUE(fs::remove(folder_.path() / "planLog.docx")) << refused.out;
  }

  const fs::path document_ = folder_.path() / "plan.docx";
  const fs::path previous_ = folder_.path() / "planPrev.docx";
  const std::vector<std::string> generate_{"run", "GenerateBatch", document_.string(), "--save"};
};

// The report as the check reads it lacks one mark (the test switch: no document leads a run to
// write such a report): the run refuses to save it and says which region and what it found.
TEST_F(InPlaceReportChecks, AReportWhoseMarksDoNotPairIsNotSaved) {
  struct Lost {
    const char *initials;
    const char *found;
  };
  const Lost losts[] = {
      {"ENDREP", "ENDMAST inside the REPEAT R:"},
      {"ENDMAST", "the MASTER M:"},
      {"REPEAT", "ENDREP inside the MASTER M:"},
  };
  writeReportCheckPeople("P1,Ann\nP2,Bob\n");
  writeTemplate(document_, kReportCheckTemplate);
  ASSERT_EQ(run(generate_).status, 0);
  writeReportCheckPeople("P1,Ann\nP3,Cleo\n");
  const KivoRun second = run(generate_);
  ASSERT_EQ(second.status, 0) << second.err;
  writeReportCheckPeople("P1,Ann\nP4,Dan\n");
  for (const Lost &lost : losts) {
    SCOPED_TRACE(lost.initials);
    expectRefusedUnsaved("KIVO_REPORT_MARK_LOST", lost.initials,
                         "its commands do not pair: ", lost.found);
  }
  const KivoRun saved = run(generate_);
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_THAT(saved.err, testing::Not(HasSubstr("do not pair")));
}

// The regions a run keeps stay where an earlier run wrote them, a new one after the region
// before it, whatever order the REPEAT now evaluates its records in: the check takes the order
// written, not the order evaluated, and saves such a report.
TEST_F(InPlaceReportChecks, KeptRegionsOutOfTheSortedOrderAreSaved) {
  const Records sorted("Row", "People", ":::FileSys:FileRecord::Field02");
  writeReportCheckPeople("P1,Ann\nP2,Bob\n");
  writeTemplate(document_, "People" + openFile("People", "people.csv") + "{{MASTER " +
                               sorted.master + "}}\n{{REPEAT " + sorted.repeat + "}}" +
                               sorted.field(2) + "{{ENDREP " + sorted.repeat + "}}\n{{ENDMAST " +
                               sorted.master + "}}After");
  ASSERT_EQ(run(generate_).status, 0);
  writeReportCheckPeople("P1,Zed\nP2,Bob\nP3,Cleo\n");
  const KivoRun kept = run(generate_);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_THAT(kept.err, testing::Not(HasSubstr("was not saved")));
  EXPECT_FALSE(fs::exists(folder_.path() / "planLog.docx"));
}

// The main part of the document, changed as another word processor would save it.
void editDocumentXml(const fs::path &path, const std::function<void(std::string &)> &edit) {
  std::vector<host::word::docx::ZipEntry> entries = host::word::docx::readZipEntries(path);
  for (host::word::docx::ZipEntry &entry : entries)
    if (entry.name == "word/document.xml")
      edit(entry.data);
  host::word::docx::writeZipEntries(path, entries);
}

// Where the table row that holds the text starts and ends in the main part's XML.
std::pair<std::size_t, std::size_t> rowHolding(const std::string &xml, const std::string &text) {
  const std::size_t at = xml.find(">" + text + "<");
  EXPECT_NE(at, std::string::npos) << text;
  const std::size_t start = std::max(xml.rfind("<w:tr>", at) + 1, xml.rfind("<w:tr ", at) + 1) - 1;
  const std::size_t end = xml.find("</w:tr>", at) + 7;
  return {start, end};
}

// A record's table row as the check reads it has a cell more than the template's row, or was made
// text (the test switch: a person's change of a kept row's cells is refused before the run writes,
// and no document leads a run to write such a row): the run refuses to save the report and names
// the row and what it found.
TEST_F(InPlaceReportChecks, ARecordsRowWithOtherCellsThanTheTemplatesIsNotSaved) {
  const std::string twoRows = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                              people.field(1) + "|first\n|" + people.field(2) + "|second" +
                              people.repeatEnd() + "\n" + people.masterEnd() + "End.";
  struct Case {
    const char *name;
    const std::string &spec;
    const char *change;
    const char *found;
  };
  const Case cases[] = {
      {"a one-row table, a cell more", kPeopleTable, "cell",
       "the row \"P3 Cleo\" of the REPEAT Row has 3 cells where the template's row has 2"},
      {"a one-row table, made text", kPeopleTable, "text",
       "the region \"P3 Cleo\" of the REPEAT Row is not rows of one table"},
      {"a two-row table, a cell more", twoRows, "cell",
       "the row \"P3 first\" of the REPEAT Row has 3 cells where the template's row has 2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    writeReportCheckPeople("P1,Ann\nP2,Bob\n");
    writeTemplate(document_, c.spec);
    ASSERT_EQ(run(generate_).status, 0);
    ASSERT_EQ(run(generate_).status, 0);
    writeReportCheckPeople("P1,Ann\nP2,Bob\nP3,Cleo\n");
    expectRefusedUnsaved("KIVO_REPORT_ROW_CHANGED", c.change,
                         "a row of its tables is not the template's: ", c.found);
    const KivoRun saved = run(generate_);
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_THAT(saved.err, testing::Not(HasSubstr("was not saved")));
  }
}

// Rows a person added under a record's rows hold none of the run's commands and lie outside every
// record's region: the run keeps them, checks the rows around them and saves the report.
TEST_F(InPlaceReportChecks, RowsAPersonAddedUnderARecordsRowAreSaved) {
  writeReportCheckPeople("P1,Ann\nP2,Bob\n");
  writeTemplate(document_, kPeopleTable);
  ASSERT_EQ(run(generate_).status, 0);
  editDocumentXml(document_, [](std::string &xml) {
    const std::size_t after = rowHolding(xml, "Ann").second;
    xml.insert(after, "<w:tr><w:tc><w:p><w:r><w:t>mine</w:t></w:r></w:p></w:tc></w:tr>"
                      "<w:tr><w:tc><w:p><w:r><w:t>one</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
                      "<w:t>two</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr>");
  });
  writeReportCheckPeople("P1,Ann\nP2,Bob\nP3,Cleo\n");
  const KivoRun kept = run(generate_);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_THAT(kept.err, testing::Not(HasSubstr("was not saved")));
  const KivoRun opened = run({"open", document_.string(), "--text"});
  EXPECT_THAT(opened.out, HasSubstr("P1\tAnn\nmine\none\ttwo\t\nP2\tBob\nP3\tCleo"));
}

} // namespace
} // namespace kivo_test
