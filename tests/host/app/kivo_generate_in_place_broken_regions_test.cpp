// A report generated in place whose record regions an edit broke, through the real program: the
// run refuses before it writes, names the record whose region lost a comment, and says the way
// out; the document and its previous copy keep their bytes.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "host/com/bstr.h"

#include <functional>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::Document;
using host::word::Position;
using host::word::TextRange;

// The raw text is taken from position 0, so the index found is itself a document position. The
// text must occur in the document, and its first occurrence is the one taken.
Position brokenRegionsPositionOf(const Document &document, std::u16string_view text) {
  return static_cast<Position>(document.rawText({0, document.length()}).find(text));
}

// Deletes the `nth` comment (from 1) with the initials.
void deleteNthComment(Document &document, std::u16string_view initials, int nth) {
  // Comments are numbered from 1, and the count goes down only on a comment whose initials match.
  // With two fields to a record, the third DISPLAY is therefore the first one of P2, past the two
  // of P1.
  for (std::size_t index = 1; index <= document.commentCount(); ++index)
    if (std::u16string_view(document.commentByIndex(index).initials) == initials && --nth == 0) {
      document.deleteComment(document.commentByIndex(index));
      return;
    }
}

// Merges the cells of a column of two rows as a word processor does: the lower cell's text,
// comments and all, goes into the upper one as a paragraph of its own.
void mergeCellsDown(Document &document, std::size_t row, std::size_t cell) {
  host::word::Table &table = *document.tables().front();
  const TextRange lower = document.cellRange(table, row + 1, cell);
  // The range stops one short of the cell's end mark, so the lower cell stays in its row, emptied,
  // and the table keeps its shape.
  const host::word::Fragment moved = document.copy({lower.start, lower.end - 1});
  document.deleteRange({lower.start, lower.end - 1});
  // Looked up once the lower text is gone, this is the place just before the upper cell's end
  // mark, so what is inserted here stays inside that cell.
  const Position upperEnd = document.cellRange(table, row, cell).end - 1;
  document.insertText(upperEnd, u"\r");
  // One past the paragraph mark just inserted, so the moved text starts a paragraph of its own
  // instead of joining the upper cell's words.
  document.insertFragment(upperEnd + 1, moved);
  // In WordprocessingML the cell with "restart" begins a vertical merge, and a cell below it with
  // a bare vMerge continues it.
  table.row(row).cell(cell).editProperties().keptXml = "<w:vMerge w:val=\"restart\"/>";
  table.row(row + 1).cell(cell).editProperties().keptXml = "<w:vMerge/>";
}

const Records kBrokenNames("Name", "People");
// The ENDREP stands after the paragraph mark, so a record's ENDLINK falls at the start of the next
// record's paragraph. Deleting the line "P2 Bob" thus takes P2's LINK and leaves its ENDLINK
// before "P3 Cleo".
const std::string kBrokenParagraphs = kPeople + "\n" + kBrokenNames.start() +
                                      kBrokenNames.field(1) + " " + kBrokenNames.field(2) + "\n" +
                                      kBrokenNames.end() + "End.";
// Each record over two rows, the second's cells "note" and "more".
const std::string kBrokenTwoRows = kPeople + people.masterStart() + "\n|" + people.repeatStart() +
                                   people.field(1) + "|" + people.field(2) + "\n|note|more" +
                                   people.repeatEnd() + "\n" + people.masterEnd() + "End.";

// The record is a parameter because merging cells breaks P3's region, while the other cases that
// lose a LINK break P2's.
std::string linkLost(const std::string &record) {
  return "The region written for the record " + record +
         " has lost its LINK comment, where the region starts: an edit deleted or moved the text "
         "it stood in. Undo that edit, or generate the report anew from its template.";
}
// The place told with this refusal is where the ENDLINK left alone stands, since the LINK that
// would mark the start is gone.
const std::string kLinkLost = linkLost("P2");
// Here the LINK is still in place, so the place told is the start of the region, the paragraph
// "P2".
const std::string kCommentLost =
    "The region written for the record P2, which starts here, lost a comment to an edit (its "
    "ENDLINK, a DISPLAY or ENDDISP in it) or its cells merged with another record's. Undo that "
    "edit, or generate the report anew from its template.";

struct BrokenRegionCase {
  const char *name;
  std::string spec;
  std::function<void(Document &)> edit;
  // The refusal, with the place it names.
  std::string told;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name for the
  // parameter instead of its raw bytes.
  friend void PrintTo(const BrokenRegionCase &c, std::ostream *out) { *out << c.name; }
};

class InPlaceBrokenRegion : public InPlaceRunsTest,
                            public testing::WithParamInterface<BrokenRegionCase> {};

TEST_P(InPlaceBrokenRegion, TheRunRefusesNamingTheRecordAndTheWayOut) {
  const BrokenRegionCase &broken = GetParam();
  const fs::path document = folder_.path() / "plan.docx";
  const fs::path previous = folder_.path() / "planPrev.docx";
  writeMergedTemplate(document, broken.spec);
  writeData("people.csv", csvText(kThreePeople));
  // Both runs have to succeed before the edit, so that a refusal later can only come from the edit
  // and not from the template or the data.
  ASSERT_EQ(generateInPlace(document, "").status, 0);
  ASSERT_EQ(generateInPlace(document, "").status, 0);
  {
    auto opened = host::word::docx::openDocx(document);
    broken.edit(*opened.document);
    host::word::docx::saveDocx(*opened.document, opened.package, document);
  }
  // The bytes are read after the edit is saved, so the comparison is with the broken document and
  // not with the report as generated.
  const std::string before = readFile(document);
  const std::string previousBefore = readFile(previous);
  const InPlaceRun run = generateInPlace(document, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(readFile(document), before);
  EXPECT_EQ(readFile(previous), previousBefore);
  // The expected words include the place in parentheses, so a refusal that names the right record
  // at the wrong paragraph fails too.
  EXPECT_NE(run.err.find("kivo: the run failed: Kivo: " + broken.told), std::string::npos)
      << run.err;
}

// Rows count from 0, so in the two-row table P2 has rows 2 and 3. Paragraphs count from 1, with
// each row's end mark as one: the title is 1, P1's rows take 2 to 7, and P2 starts at 8. With row
// 2 deleted, "note" is 8 and "more", which holds the ENDLINK, is 9.
INSTANTIATE_TEST_SUITE_P(
    Edits, InPlaceBrokenRegion,
    testing::Values(
        BrokenRegionCase{"ARecordsParagraphDeleted", kBrokenParagraphs,
                         [](Document &d) {
                           d.deleteRange(d.paragraphBounds(brokenRegionsPositionOf(d, u"Bob")));
                         },
                         kLinkLost + " (plan.docx, paragraph 3: \"P3 Cleo\")"},
        BrokenRegionCase{"ARecordsParagraphMovedAfterTheNext", kBrokenParagraphs,
                         [](Document &d) {
                           const TextRange bob =
                               d.paragraphBounds(brokenRegionsPositionOf(d, u"Bob"));
                           const host::word::Fragment moved = d.copy(bob);
                           d.deleteRange(bob);
                           // Cleo is looked up again because the deletion moved her paragraph up.
                           // P2's LINK now stands after its ENDLINK, which stayed at the start of
                           // her paragraph, so the run tells this like a deleted LINK.
                           d.insertFragment(
                               d.paragraphBounds(brokenRegionsPositionOf(d, u"Cleo")).end, moved);
                         },
                         kLinkLost + " (plan.docx, paragraph 3: \"P3 Cleo\")"},
        BrokenRegionCase{"TheFirstRowOfATwoRowRegionDeleted", kBrokenTwoRows,
                         [](Document &d) { d.deleteRows(*d.tables().front(), 2, 1); },
                         kLinkLost + " (plan.docx, paragraph 9: \"more\")"},
        BrokenRegionCase{"TheSecondRowOfATwoRowRegionDeleted", kBrokenTwoRows,
                         [](Document &d) { d.deleteRows(*d.tables().front(), 3, 1); },
                         kCommentLost + " (plan.docx, paragraph 8: \"P2\")"},
        BrokenRegionCase{"ALinkCommentDeleted", kPeopleTable,
                         [](Document &d) { deleteNthComment(d, u"LINK", 2); },
                         kLinkLost + " (plan.docx, paragraph 6: \"Bob\")"},
        BrokenRegionCase{"AnEndLinkCommentDeleted", kPeopleTable,
                         [](Document &d) { deleteNthComment(d, u"ENDLINK", 2); },
                         kCommentLost + " (plan.docx, paragraph 5: \"P2\")"},
        BrokenRegionCase{"ADisplayCommentDeleted", kPeopleTable,
                         [](Document &d) { deleteNthComment(d, u"DISPLAY", 3); },
                         kCommentLost + " (plan.docx, paragraph 5: \"P2\")"},
        // All but the last of the REPEAT's own rows stay hidden at the table's end: its
        // REPEAT goes with the table.
        BrokenRegionCase{"ATableOfTwoRowRegionsDeletedWhole", kBrokenTwoRows,
                         [](Document &d) { d.deleteRange(d.tableRange(*d.tables().front())); },
                         "The REPEAT Row has lost its REPEAT comment, which the report keeps "
                         "hidden: an edit deleted it, most likely with the table it stood in, and "
                         "its ENDREP is left here. Undo that edit, or generate the report anew "
                         "from its template. (plan.docx, paragraph 3: \"more\")"},
        BrokenRegionCase{"TwoRecordsCellsMerged", kPeopleTable,
                         // Cleo's ENDLINK now stands before her LINK, in Bob's cell.
                         [](Document &d) { mergeCellsDown(d, 1, 1); },
                         linkLost("P3") + " (plan.docx, paragraph 7: \"Cleo\")"}),
    [](const testing::TestParamInfo<BrokenRegionCase> &info) { return info.param.name; });

} // namespace
} // namespace kivo_test
