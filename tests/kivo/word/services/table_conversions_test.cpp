// A REPEAT over table rows as the generator handles it: the table's look recorded into its
// MASTER markers, the table turned into text and back with its borders, on templates saved as
// .docx and opened again between the steps.
#include "kivo/word/services/table_conversions.h"
#include "support/test_paths.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_format.h"
#include "kivo/word/services/table_info_text.h"
#include "kivo/word/services/table_services_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <vector>

namespace kivo_test {
namespace {

constexpr int kMaster = 3;
constexpr int kRepeat = 2;
const KivoString kRepeatText("R:FileSys:File:");

class TableConversionsTest : public TableServicesTest {
protected:
  // "Before" [MASTER] / a table of the rows, [REPEAT] at the start of its last row, [ENDREP]
  // after its last text / [ENDMAST] "After"; saved and opened again. The cells get their format
  // values in the opened document: Word keeps those with the open document, not in the file.
  // Answers the MASTER text.
  KivoString buildTemplate(const std::string &rows, int cellCount) {
    type("Before\r\rAfter");
    makeTable(7, rows);
    bool twoRows = rows.find('\r') != std::string::npos;
    int tableEnd = static_cast<int>(text().find("After"));
    // The last row starts after the first row's end: a cell mark and the row mark.
    int lastRow = twoRows ? static_cast<int>(text().find("\a\a") + 2) : 7;
    KivoString master = withTableInfoHead("M:FileSys:File:", twoRows ? 1 : 0);
    KivoStatus status;
    insertAnnotation(status, tableEnd, kMaster, 1, master);
    insertAnnotation(status, tableEnd - 2, kRepeat, 1, kRepeatText);
    insertAnnotation(status, lastRow, kRepeat, 0, kRepeatText);
    insertAnnotation(status, 6, kMaster, 0, master);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    reopen();
    setCursor(status, 9);
    formatCells(cellCount);
    return master;
  }

  // The ENDMAST mark: the last comment mark of these templates.
  static int endMaster() { return static_cast<int>(text().rfind('#')); }

  void reopen() {
    std::string file = (folder_.path() / "template.docx").string();
    ASSERT_TRUE(saveActiveDocumentAs(file, 0).isOk());
    closeActiveDocument(0);
    openDocument(file, 0);
    dispatcher_.respond(answerFromWord);
  }

  static KivoString commentTextAt(int position) {
    KivoStatus status;
    setCursor(status, position);
    KivoWordMarker marker = commentMarkAtSelection(status);
    return marker.getAnnotationText(status);
  }

  // The main text as Word keeps it, comment marks as '#'.
  static std::string text() {
    int end = static_cast<int>(storyEnd());
    std::string buffer(static_cast<std::size_t>(end) * 4 + 1, '\0');
    wordGetRawRangeText(0, end, buffer.data(), static_cast<int>(buffer.size()));
    std::string all = buffer.c_str();
    std::replace(all.begin(), all.end(), '\x05', '#');
    return all;
  }

  static std::vector<short> bordersAt(int position) {
    KivoStatus status;
    setCursor(status, position);
    short top = 0, left = 0, bottom = 0, right = 0, horizontal = 0, vertical = 0, colour = 0;
    readTableBorders(top, left, bottom, right, horizontal, vertical, colour);
    return {top, left, bottom, right, colour};
  }

  TempDir folder_;
  ScopedEnv registry_{"KIVO_REGISTRY", (folder_.path() / "registry.ini").string()};
};

TEST_F(TableConversionsTest, OneRowTableToTextAndBackKeepsItsLook) {
  KivoString master = buildTemplate("a;b;c", 3);
  ASSERT_EQ(text(), "Before#\r#a\ab\ac#\a\a#After\r");

  EXPECT_EQ(convertTableToText(6, endMaster(), master), 1);
  std::string recorded = master.str() + "Table:.15\":4:6:8:12:4:4:5:3:w0:0:10:w1:1:11:w2:2:12:";
  EXPECT_EQ(text(), "Before#\r#a`b`c#\r#After\r");
  reopen();
  EXPECT_EQ(commentTextAt(6).str(), recorded);
  EXPECT_EQ(commentTextAt(endMaster()).str(), recorded);
  EXPECT_EQ(commentTextAt(8).str(), kRepeatText.str()) << "the REPEAT keeps its text";

  KivoString masterText = commentTextAt(6);
  KivoStatus status;
  ::selectRange(status, 8, 15);
  convertTextToTable(masterText);
  EXPECT_EQ(text(), "Before#\r#a\ab\ac#\a\a#After\r");
  reopen();
  EXPECT_EQ(bordersAt(9), (std::vector<short>{4, 6, 8, 12, 5}));
}

TEST_F(TableConversionsTest, TwoRowTableKeepsItsHeadingRowAsATable) {
  KivoString master = buildTemplate("h1;h2\rd1;d2", 4);
  ASSERT_EQ(text(), "Before#\rh1\ah2\a\a#d1\ad2#\a\a#After\r");

  convertTableRowToText(6, endMaster(), master);
  EXPECT_EQ(text(), "Before#\rh1\ah2\a\a#d1`d2#\r#After\r");
  reopen();
  std::string recorded =
      master.str() + "Row:.15\":4:6:8:12:4:4:5:4:w0:0:10:w1:1:11:w2:2:12:w3:3:13:";
  EXPECT_EQ(commentTextAt(6).str(), recorded);
  EXPECT_EQ(commentTextAt(endMaster()).str(), recorded);
  EXPECT_TRUE(hasRowMarker(commentTextAt(6)));
  EXPECT_TRUE(isTableInfoFlagSet(commentTextAt(6)));
}

TEST_F(TableConversionsTest, MarkerTextReplacedInBothComments) {
  KivoString master = buildTemplate("a;b", 2);
  int end = endMaster();
  replaceMarkerText(6, end, "File:", "Directory:", master);
  reopen();
  std::string replaced = "M:FileSys:Directory:TABLEINFO:A:0:";
  EXPECT_EQ(commentTextAt(6).str(), replaced);
  EXPECT_EQ(commentTextAt(end).str(), replaced);

  replaceMarkerText(6, end, "Folder:", "File:", replaced);
  EXPECT_EQ(commentTextAt(6).str(), replaced) << "no such part: nothing written";
}

TEST_F(TableConversionsTest, TablesInARangeBecomeTextWithTheSeparatorSetting) {
  folder_.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n"
                                "FieldSeparatorChar=sz:|;\n");
  // Empty paragraphs become the tables, the last one first so the others stay where they are.
  type("S\r\rx\r\ry\r\rE\r\r");
  makeTable(11, "d;4");
  makeTable(8, "c;3");
  makeTable(5, "b;2a\rb;2b");
  makeTable(2, "a;1");
  reopen();
  int end = static_cast<int>(text().find('E'));

  convertTableRowsToText(0, end);
  EXPECT_EQ(text(), "S\ra|1\rx\rb|2a\rb|2b\ry\rc|3\rE\rd\a4\a\a\r");
  EXPECT_EQ(selectionStart(), end - 4);
  EXPECT_EQ(selectionEnd(), end - 4);
}

TEST_F(TableConversionsTest, TemplateWrittenByLibreOfficeGoesToTextAndBack) {
  openDocument(std::string(KIVO_SOURCE_DIR) + "/tests/kivo/word/services/fixtures/"
                                              "repeat_table_rows_libreoffice.docx",
               0);
  ASSERT_EQ(text(), "Files#\rName\aSize\a\a#name\asize#\a\a#End\r");
  int start = static_cast<int>(text().find('#'));
  KivoString master = commentTextAt(start);
  ASSERT_EQ(master.str(), "M:FileSys:File:TABLEINFO:A:1:");

  convertTableRowToText(start, endMaster(), master);
  EXPECT_EQ(text(), "Files#\rName\aSize\a\a#name`size#\r#End\r");
  KivoString recorded = commentTextAt(start);
  EXPECT_TRUE(hasRowMarker(recorded));
  EXPECT_EQ(parseTableInfo(recorded).cellCount, 4);
  EXPECT_EQ(commentTextAt(endMaster()), recorded);

  int row = static_cast<int>(text().find("#name"));
  KivoStatus status;
  ::selectRange(status, row, row + 11);
  convertTextToTable(recorded);
  EXPECT_EQ(text(), "Files#\rName\aSize\a\a#name\asize#\a\a#End\r");
}

} // namespace
} // namespace kivo_test
