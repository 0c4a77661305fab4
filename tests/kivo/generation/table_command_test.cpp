// The table information a MASTER marker keeps for a table region, written, read back and read
// from a real table on the engine; the separator the table command lends Word for its life.
#include "kivo/generation/table_command.h"
#include "kivo/generation/table_info.h"
#include "kivo/generation_support/generation_fixture.h"

#include "host/com/bstr.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"
#include "support/scoped_env.h"

namespace kivo_test {
namespace {

// Keeps the two border lists, their colours and the cell borders at values that differ from one
// another (1 to 7, 11 to 17, 21, 22), so that a writer or reader that swaps two of them changes
// the text or fails a comparison. The two cells likewise differ in width and in both numbers.
KivoTableInfo sampleInfo() {
  KivoTableInfo info;
  info.flag = 1;
  info.kindWord = "Row";
  info.firstRow = {1, 2, 3, 4, 5, 6};
  info.firstRowColour = 7;
  info.secondRow = {11, 12, 13, 14, 15, 16};
  info.secondRowColour = 17;
  info.firstCellBorder = 21;
  info.secondCellBorder = 22;
  info.cells = {{"1.5\"", 3, 4}, {"2\"", 0, 1}};
  return info;
}

std::string repeated(const std::string &text, int times) {
  std::string whole;
  for (int i = 0; i < times; ++i) {
    whole += text;
  }
  return whole;
}

// The marker's text up to where the output of tableInfoFields begins; parseTableInfoText takes the
// whole marker, so the tests put this in front of the fields.
constexpr const char *kHead = "M:Files:FileSys:File:Dir:FileSys:Directory::TABLEINFO:A:1:";

TEST(TableInfoText, FieldsStandInTheirFixedOrder) {
  // After the kind and the .15" come 25 numbers, the last eight of them zero here, then the cell
  // count 2 and three fields for each cell: 1.5", 3, 4 and 2", 0, 1. Each field ends in a colon,
  // the last one too.
  EXPECT_EQ(tableInfoFields(sampleInfo()).str(),
            "Row:.15\":1:2:3:4:5:6:7:11:12:13:14:15:16:17:1:21:22:0:0:0:0:0:0:0:0:2:"
            "1.5\":3:4:2\":0:1:");
}

TEST(TableInfoText, ReadsBackWhatItWrote) {
  const KivoTableInfo written = sampleInfo();
  bool wellFormed = false;
  const KivoTableInfo read =
      parseTableInfoText(KivoString(kHead + tableInfoFields(written).str()), wellFormed);
  ASSERT_TRUE(wellFormed);
  EXPECT_EQ(read.flag, 1);
  EXPECT_EQ(read.kindWord.str(), "Row");
  EXPECT_EQ(read.firstRow, written.firstRow);
  EXPECT_EQ(read.firstRowColour, 7);
  EXPECT_EQ(read.secondRow, written.secondRow);
  EXPECT_EQ(read.secondRowColour, 17);
  EXPECT_EQ(read.firstCellBorder, 21);
  EXPECT_EQ(read.secondCellBorder, 22);
  ASSERT_EQ(read.cells.size(), 2U);
  EXPECT_EQ(read.cells[0].width.str(), "1.5\"");
  EXPECT_EQ(read.cells[1].value2, 1);
  EXPECT_FALSE(read.literalsEscaped);
  // Written again, the record is the same text: a second round keeps the look.
  EXPECT_EQ(tableInfoFields(read).str(), tableInfoFields(written).str());
}

// The first of the reserved fields says the region's text is kept with escapes: a record of an
// earlier run gets the mark in place, the rest of it as it was.
TEST(TableInfoText, TheEscapesMarkIsTheFirstReservedField) {
  const std::string earlier = kHead + tableInfoFields(sampleInfo()).str();
  KivoString marked(earlier);
  // The mark changes one character of the record: the first 0 after 21:22: becomes 1, and the
  // seven zeros behind it and the cells stay.
  ASSERT_TRUE(markLiteralsEscaped(marked));
  EXPECT_EQ(marked.str(),
            std::string(kHead) +
                "Row:.15\":1:2:3:4:5:6:7:11:12:13:14:15:16:17:1:21:22:1:0:0:0:0:0:0:0:2:"
                "1.5\":3:4:2\":0:1:");
  bool wellFormed = false;
  const KivoTableInfo read = parseTableInfoText(marked, wellFormed);
  ASSERT_TRUE(wellFormed);
  EXPECT_TRUE(read.literalsEscaped);
  EXPECT_EQ(tableInfoFields(read), marked.str().substr(std::string(kHead).size()));
  // A record cut before the field cannot say so.
  KivoString cut(earlier.substr(0, earlier.find(":21:22:") + 7));
  // The cut keeps the seven characters of ":21:22:" and nothing behind them, so there is no field
  // to set; the call answers false and must leave the text untouched.
  EXPECT_FALSE(markLiteralsEscaped(cut));
  EXPECT_EQ(cut.str(), earlier.substr(0, earlier.find(":21:22:") + 7));
}

TEST(TableInfoText, MalformedRecordsAreNotWellFormed) {
  const std::string whole = std::string(kHead) + tableInfoFields(sampleInfo()).str();
  const struct {
    const char *name;
    std::string text;
  } cases[] = {
      {"no head", "M:Files:FileSys:File::"},
      {"head only", "M:x:TABLEINFO:A:1:"},
      {"cells cut short", whole.substr(0, whole.size() - 6)},
      {"more cells announced than held",
       std::string(kHead) + "Row:.15\":" + repeated("0:", 25) + "30000:1\":1:1:"},
  };
  for (const auto &c : cases) {
    // Starts as true so that the parser itself has to clear it for each malformed text.
    bool wellFormed = true;
    const KivoTableInfo info = parseTableInfoText(KivoString(c.text), wellFormed);
    EXPECT_FALSE(wellFormed) << c.name;
    // A cell takes three fields, each with its colon, so a text of n characters can hold at most n
    // / 3 cells. An announced 30000 with one cell behind it must not give a list of that length.
    EXPECT_LE(info.cells.size(), c.text.size() / 3) << c.name;
  }
}

using TableCommandTest = GenerationTest;

TEST_F(TableCommandTest, LendsItsSeparatorToWordForItsLife) {
  makeDocument("Plain.docx", "Some text\r");
  const struct {
    const char *settings;
    char expectedSeparator;
    char expectedAlias;
  } cases[] = {
      {"", '`', '^'},
      {"FieldSeparatorChar=sz:\nSoftReturnAliasChar=sz:\n", '`', '^'},
      {"FieldSeparatorChar=sz:#|;\nSoftReturnAliasChar=sz:~~;\n", '#', '~'},
  };
  // A tab is none of the separators expected below, so finding it again after each case shows that
  // the earlier value was put back, not a default.
  wordSetTableSeparator(KivoString("\t"));
  for (const auto &c : cases) {
    const ScopedEnv registry(
        "KIVO_REGISTRY",
        folder_
            .write("registry.ini",
                   std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n") +
                       c.settings)
            .string());
    {
      // Constructing the command sets Word's separator and destroying it restores the old one,
      // which is why it has a block of its own that closes before the last check. Of a longer
      // setting only the first character counts: "#|;" gives '#', "~~;" gives '~'.
      const KivoTableCommand command;
      EXPECT_EQ(command.separator(), c.expectedSeparator) << c.settings;
      EXPECT_EQ(command.softReturnAlias(), c.expectedAlias) << c.settings;
      EXPECT_EQ(wordGetTableSeparator(), c.expectedSeparator) << c.settings;
    }
    EXPECT_EQ(wordGetTableSeparator(), '\t') << c.settings;
  }
}

TEST_F(TableCommandTest, ReadsTheLookOfARealTable) {
  const std::string text = "Before\rA1|B1|C1\rA2|B2|C2\rA3|B3|C3\rAfter\r";
  makeDocument("Look.docx", text.c_str());
  auto &model = engine().activeDocument().model();
  // "Before" and its paragraph mark fill positions 0 to 6, so the table starts at 7; the range
  // ends where "After" begins and so takes in the mark of the last row.
  model.convertTextToTable({7, static_cast<long>(text.find("After"))}, u'|');
  saveActiveAs("Look.docx");
  for (short flag : {short{0}, short{1}}) {
    KivoStatus status;
    // readTableLook is given no position and works from the selection, so the cursor has to stand
    // in the table first; 8 lies inside "A1".
    setCursor(status, 8);
    const KivoTableInfo info = readTableLook(flag);
    // The table has three columns: flag 1 records six cells, twice the three that flag 0 records.
    EXPECT_EQ(info.cells.size(), flag == 1 ? 6U : 3U);
    bool wellFormed = false;
    const KivoTableInfo read =
        parseTableInfoText(KivoString(std::string("M:x:TABLEINFO:A:") + std::to_string(flag) + ":" +
                                      tableInfoFields(info).str()),
                           wellFormed);
    EXPECT_TRUE(wellFormed);
    EXPECT_EQ(tableInfoFields(read).str(), tableInfoFields(info).str());
  }
}

} // namespace
} // namespace kivo_test
