// Wrapping a plain selection with new REPEAT and LIMIT markers, and one row of a table with
// REPEAT markers inside a MASTER pair around the table.
#include "host/com/variant.h"
#include "host/word/interfaces/word_calls.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_edits_fixture.h"

namespace kivo_test {
namespace {

using namespace host::word::automation;

// wrapWithReplicator() is given this text alone. The MASTER's text is made from it by putting M in
// place of the leading R, so kMaster must stay the same as kRepeat from the second character on.
constexpr const char *kRepeat = "R:Files:FileSys:File:Root:FileSys:Folder::";
constexpr const char *kMaster = "M:Files:FileSys:File:Root:FileSys:Folder::";
constexpr const char *kWrappingLimit = "S:Big:FileSys:File:Files:FileSys:File::";

class Wrapping : public ElementEditTest {
protected:
  // "Head", the rows as a table (cells split at ';'), "Tail".
  void buildTable(const std::vector<const char *> &rows) {
    type("Head\r");
    // "Head" and its paragraph end take 5 characters, so the table starts at 5.
    const long tableStart = currentSelectionStart();
    for (const char *row : rows) {
      type(row);
      type("\r");
    }
    const long tableEnd = currentSelectionStart();
    // "Tail" is typed before the conversion, so a paragraph already stands behind the table to
    // take the ENDMAST mark.
    type("Tail");
    host::com::Variant separator(std::u16string_view(u";"));
    // Missing stands for an argument left out. Word then works out the numbers of rows and columns
    // from the paragraphs and separators.
    host::com::Variant none = host::com::Variant::missing();
    wordGet(kivo_automation::documentRange(kivo_automation::activeDocument(), tableStart, tableEnd),
            &Range::ConvertToTable, separator.get(), none.get(), none.get());
    registerActiveDocument();
  }
};

TEST_F(Wrapping, ASelectionWithRepeatInsideAMasterPair) {
  buildTemplate({{nullptr, "Before region after."}});
  // "Before " takes 7 characters, so 7 to 13 is exactly "region".
  const ElementPtr selection = selectionElement(7, 13);
  ASSERT_TRUE(selection->isSelection());
  KivoStatus status;
  selection->wrapWithReplicator(status, kRepeat);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // The two START marks went in at 7 and 8, which puts the insertion point at 9, in front of
  // "region".
  EXPECT_EQ(currentSelectionStart(), 9) << "the insertion point stands after both START marks";
  EXPECT_EQ(currentSelectionEnd(), 9);

  saveAndReopen("wrapped.docx");
  EXPECT_EQ(layout(), "Before [MASTER][REPEAT]region[ENDREP][ENDMAST] after./");
  EXPECT_EQ(markerTexts(), (std::vector<std::string>{std::string("MASTER ") + kMaster,
                                                     std::string("REPEAT ") + kRepeat,
                                                     std::string("ENDREP ") + kRepeat,
                                                     std::string("ENDMAST ") + kMaster}));
  expectEveryMarkerPaired();
  // With the START marks at 7 and 8, "region" fills 9 to 14, ENDREP stands at 15 and ENDMAST at
  // 16. The MASTER therefore spans 7 to 16 and the REPEAT inside it 8 to 15.
  EXPECT_EQ(shapeOf(elementAtMark(1)), (ElementShape{3, 7, 16, kMaster}));
  EXPECT_EQ(shapeOf(elementAtMark(2)), (ElementShape{2, 8, 15, kRepeat}));
}

TEST_F(Wrapping, ASelectionWithLimit) {
  buildTemplate({{nullptr, "Before region after."}});
  KivoStatus status;
  selectionElement(7, 13)->wrapWithStipulator(status, kWrappingLimit);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  saveAndReopen("limited.docx");
  EXPECT_EQ(layout(), "Before [LIMIT]region[ENDLIM] after./");
  EXPECT_EQ(markerTexts(), (std::vector<std::string>{std::string("LIMIT ") + kWrappingLimit,
                                                     std::string("ENDLIM ") + kWrappingLimit}));
  expectEveryMarkerPaired();
  // One START mark at 7 moves "region" to 8 to 13, so ENDLIM stands at 14.
  EXPECT_EQ(shapeOf(elementAtMark(1)), (ElementShape{4, 7, 14, kWrappingLimit}));
}

TEST_F(Wrapping, OnlyAPlainSelectionIsWrapped) {
  buildTemplate(
      {{nullptr, "Text "}, {"LIMIT", kWrappingLimit}, {nullptr, "in"}, {"ENDLIM", kWrappingLimit}});
  const std::string before = layout();
  // A pointer to the member function lets both wrapping calls run through the same checks; they
  // differ just in the line they write.
  struct Case {
    void (KivWordGenericKivoElement::*wrap)(KivoStatus &, const KivoString &);
    const char *line;
  };
  for (const Case &c : {Case{&KivWordGenericKivoElement::wrapWithReplicator,
                             "*** attempt to wrap non-selection element with REPEAT command\n"},
                        Case{&KivWordGenericKivoElement::wrapWithStipulator,
                             "*** attempt to wrap non-selection element with LIMIT command\n"}}) {
    const ElementPtr limit = elementAtMark(1);
    ASSERT_TRUE(limit->isStipulator());
    KivoStatus status;
    // GoogleTest allows one capture of stderr at a time, so each round has to collect its text
    // before the next one starts.
    testing::internal::CaptureStderr();
    ((*limit).*c.wrap)(status, kRepeat);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(status, KivoStatus(16, kMsgWrapNeedsSelection));
    // The refusal has to come before any marker is inserted, which the unchanged layout shows.
    EXPECT_EQ(layout(), before);
  }
}

struct WrappedTable {
  const char *name;
  std::vector<const char *> rows;
  // The row in characters, with an exclusive end. "a;b" becomes a at 5, its cell end at 6, b at 7,
  // its cell end at 8 and the row end at 9, giving 5 to 10; a second row of that shape is 10 to
  // 15.
  long rowStart, rowEnd;
  // A cell end or a row end shows as "/#", so the last cell of a row is followed by "/#/#".
  const char *layout;
  // What the MASTER's text gets behind kMaster. It ends in 0 where the repeated row is the table's
  // only one and in 1 where a heading row precedes it.
  const char *tail;
};

class WrappedTables : public Wrapping, public testing::WithParamInterface<WrappedTable> {};

TEST_P(WrappedTables, TheLastRowRepeatsInsideAMasterAroundTheTable) {
  const WrappedTable &c = GetParam();
  buildTable(c.rows);
  KivoStatus status;
  selectionElement(c.rowStart, c.rowEnd)->wrapWithReplicator(status, kRepeat);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  // The MASTER mark goes to the end of the paragraph before the table and ENDMAST to the start of
  // the one behind it. The REPEAT marks stay inside the row, ahead of the first cell's text and
  // after the last cell's.
  saveAndReopen("rows.docx");
  EXPECT_EQ(layout(), c.layout);
  // The tail belongs to the MASTER pair; the REPEAT pair carries the given text unchanged.
  const std::string master = std::string(kMaster) + c.tail;
  EXPECT_EQ(markerTexts(),
            (std::vector<std::string>{"MASTER " + master, std::string("REPEAT ") + kRepeat,
                                      std::string("ENDREP ") + kRepeat, "ENDMAST " + master}));
  expectEveryMarkerPaired();
}

// The MASTER starts before the heading row of a two-row table.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, WrappedTables,
    testing::Values(WrappedTable{"OneRow",
                                 {"a;b"},
                                 5,
                                 10,
                                 "Head[MASTER]/[REPEAT]a/#b[ENDREP]/#/#[ENDMAST]Tail/",
                                 "TABLEINFO:A:0:"},
                    WrappedTable{"HeadingAndRow",
                                 {"a;b", "c;d"},
                                 10,
                                 15,
                                 "Head[MASTER]/a/#b/#/#[REPEAT]c/#d[ENDREP]/#/#[ENDMAST]Tail/",
                                 "TABLEINFO:A:1:"}),
    [](const testing::TestParamInfo<WrappedTable> &info) { return std::string(info.param.name); });

TEST_F(Wrapping, TheDataRowOfATableLibreOfficeWrote) {
  openStoredTemplate("table_template.docx");
  ASSERT_EQ(layout(), "Files/Name/#Size/#/#n/#s/#/#The end./");
  KivoStatus status;
  // "Files" and its paragraph end fill 0 to 5, and the heading row 6 to 16 with its two cell ends
  // and row end. The data row starts at 17: n, cell end, s, cell end, row end, so it ends at 22.
  selectionElement(17, 22)->wrapWithReplicator(status, kRepeat);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  saveAndReopen("libreoffice_rows.docx");
  EXPECT_EQ(layout(), "Files[MASTER]/Name/#Size/#/#[REPEAT]n/#s[ENDREP]/#/#[ENDMAST]The end./");
  expectEveryMarkerPaired();
  EXPECT_EQ(shapeOf(elementAtMark(1)).commandText, std::string(kMaster) + "TABLEINFO:A:1:");
}

struct RefusedTable {
  std::vector<const char *> rows;
  // The range to wrap, with an exclusive end, counted in the converted table as for WrappedTable.
  long start, end;
  int code;
  KivoMessageId message;
  const char *line;
};

class RefusedTables : public Wrapping, public testing::WithParamInterface<RefusedTable> {};

TEST_P(RefusedTables, NothingIsInserted) {
  const RefusedTable &c = GetParam();
  buildTable(c.rows);
  const std::string before = layout();
  const ElementPtr rows = selectionElement(c.start, c.end);
  KivoStatus status;
  testing::internal::CaptureStderr();
  rows->wrapWithReplicator(status, kRepeat);
  // A refusal is told twice, as a line on stderr and in the status, and both have to match.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  EXPECT_EQ(status, KivoStatus(c.code, c.message));
  EXPECT_EQ(layout(), before);
}

// The first range, 10 to 15, is exactly the middle row, so it is the table's three rows that
// refuse it. The second table has the allowed two rows, but 5 to 13 starts in the first and ends
// behind "d" in the second.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, RefusedTables,
    testing::Values(RefusedTable{{"a;b", "c;d", "e;f"},
                                 10,
                                 15,
                                 61,
                                 kMsgRepeatTableTooLong,
                                 "*** attempt to REPEAT table with more than two rows\n"},
                    RefusedTable{{"a;b", "c;d"},
                                 5,
                                 13,
                                 61,
                                 kMsgRepeatAcrossTableRows,
                                 "*** attempt to span REPEAT command across table rows\n"}));

TEST_F(Wrapping, DeletingTheRepeatedRowOfATableDeletesTheRow) {
  openStoredTemplate("table_template.docx");
  KivoStatus status;
  selectionElement(17, 22)->wrapWithReplicator(status, "R:rows:");
  // Reopening makes the deletion work from the markers as they are stored in the file.
  saveAndReopen("rows.docx");
  ASSERT_EQ(layout(), "Files[MASTER]/Name/#Size/#/#[REPEAT]n/#s[ENDREP]/#/#[ENDMAST]The end./");

  // Mark 2 is the REPEAT. The whole row goes, cell ends and row end included, while the heading
  // row and the MASTER pair around the table stay.
  elementAtMark(2)->deleteElement(status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  saveAndReopen("row_deleted.docx");
  EXPECT_EQ(layout(), "Files[MASTER]/Name/#Size/#/#[ENDMAST]The end./");
  expectEveryMarkerPaired();
}

} // namespace
} // namespace kivo_test
