// The comments of a table region that a run in place turns into text and back: each one's empty
// range stays where its mark is, since another word processor anchors a comment at its range.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/word/docx/docx_document.h"

#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The comments whose empty range stands apart from their mark, as "text: range at R, mark at M"
// lines.
std::string rangesApartFromTheirMarks(const fs::path &document) {
  const auto opened = host::word::docx::openDocx(document);
  const host::word::Document &read = *opened.document;
  std::string apart;
  for (std::size_t index = 1; index <= read.commentCount(); ++index) {
    const host::word::Comment &comment = read.commentByIndex(index);
    const host::word::TextRange range = read.commentScope(comment);
    const host::word::Position mark = read.commentMark(comment);
    if (range.start == range.end && range.start != mark)
      apart += host::com::utf8FromUtf16(read.commentText(comment)) + ": range at " +
               std::to_string(range.start) + ", mark at " + std::to_string(mark) + "\n";
  }
  return apart;
}

class InPlaceCommentScopes : public InPlaceRunsTest {};

// Rows of records, then none (the table kept whole as text), then records again: the region's
// END keeps its range at its mark, after the rows, whatever the table's shape.
TEST_F(InPlaceCommentScopes, EmptyRangesStayAtTheirMarksWhileTheTableComesAndGoes) {
  const std::string heading = kPeople + "{{MASTER " + people.master + "TABLEINFO:A:1:}}\n|Id|Name\n|" +
                              kPeopleRow + "\n{{ENDMAST " + people.master + "TABLEINFO:A:1:}}End.";
  const struct {
    const char *name;
    std::string spec;
  } tables[] = {{"one row", kPeopleTable}, {"a heading row", heading}};
  const std::vector<FileRecords> sequence = {
      {{"P1", "Ann"}, {"P2", "Bob"}}, {}, {{"P1", "Ann"}, {"P5", "Eve"}}, {{"P1", "Ann"}}};
  for (const auto &table : tables) {
    SCOPED_TRACE(table.name);
    const fs::path document = folder_.path() / "plan.docx";
    writeMergedTemplate(document, table.spec);
    writeData("lines.csv", std::nullopt);
    for (std::size_t run = 0; run < sequence.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      writeData("people.csv", csvText(sequence[run]));
      const InPlaceRun kept = generateInPlace(document, "");
      ASSERT_EQ(kept.status, 0) << kept.err;
      EXPECT_EQ(rangesApartFromTheirMarks(document), "");
    }
  }
}

} // namespace
} // namespace kivo_test
