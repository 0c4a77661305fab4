// A table region turned into delimited text with its look recorded in its MASTER marker, saved,
// opened again and turned back into a table: the document reads as before.
#include "kivo/generation/generator_fixture.h"
#include "kivo/generation/table_command.h"
#include "kivo/generation/what_kivo_hid.h"

#include "host/com/bstr.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_tables.h"
#include "kivo/word/services/selection_helpers.h"

#include <filesystem>

namespace kivo_test {
namespace {

constexpr const char *kMaster = "M:Files:FileSys:File:Dir:FileSys:Directory::TABLEINFO:A:0:";

class TableRoundTripTest : public GeneratorTest {
protected:
  // A MASTER region around a two-row table whose second row has a line break in a cell, a cell
  // of two paragraphs, and the separator, the aliases and their escape as themselves.
  void makeTableTemplate(bool hiddenTable) {
    makeTemplate("Tables.docx", {{nullptr, "Head\r"},
                                 {"MASTER", kMaster},
                                 {nullptr, "\rA1|B1\rA2\vx`^|B2\r"},
                                 {"ENDMAST", kMaster},
                                 {nullptr, "\rEnd\r"}});
    auto &model = engine().activeDocument().model();
    const std::u16string text = model.rawText({0, model.length()});
    const long from = static_cast<long>(text.find(u"A1"));
    const long to = static_cast<long>(text.find(u"B2")) + 3;
    model.convertTextToTable({from, to}, u'|');
    const std::u16string table = model.rawText({0, model.length()});
    model.insertText(static_cast<long>(table.find(u"B2")) + 2, u"\ry\u00B6\u241B");
    KivoStatus status;
    setCursor(status, static_cast<int>(from));
    wordSelectTableRow();
    wordSetBorders({1, 1, 1, 1, 0, 1}, 6);
    // Every row of a hidden region's table starts hidden; else the last row, which Kivo keeps
    // hidden under the rows written from the data.
    for (const char16_t *rowStart : {u"A1", u"A2"}) {
      if (!hiddenTable && rowStart == std::u16string(u"A1")) {
        continue;
      }
      const int at = static_cast<int>(table.find(rowStart));
      selectRange(status, at, at + 1);
      hideSelectionText(status);
    }
    saveActiveAs("Tables.docx");
  }

  std::string commentText(std::size_t index) const {
    const auto &model = engine().activeDocument().model();
    return host::com::utf8FromUtf16(model.commentText(model.commentByIndex(index)));
  }

  // Saves the active document under the name and opens the file as a new document.
  void saveAndReopen(const std::string &fileName) {
    const std::filesystem::path saved = saveActiveAs(fileName);
    const std::filesystem::path copy = folder_.path() / ("Reopened" + fileName);
    std::filesystem::copy_file(saved, copy);
    openDocument(copy.string(), 0);
  }
};

TEST_F(TableRoundTripTest, RowsAndTablesComeBackFromTheirTextWithTheirLook) {
  for (const bool hiddenTable : {false, true}) {
    SCOPED_TRACE(hiddenTable ? "Table" : "Row");
    makeTableTemplate(hiddenTable);
    const std::string before = rendered(engine().activeDocument().model());
    auto &model = engine().activeDocument().model();
    const std::size_t tablesBefore = model.tables().size();
    ASSERT_EQ(tablesBefore, 1U);
    {
      // Kivo hid the whole table, or the row it keeps under the rows written from the data.
      KivoWhatKivoHid hid;
      KivoStatus status;
      const std::u16string text = model.rawText({0, model.length()});
      setCursor(status, static_cast<int>(text.find(hiddenTable ? u"A1" : u"A2")));
      if (hiddenTable) {
        wordSelectTable();
      } else {
        wordSelectTableRow();
      }
      hid.noteHidden(selectionStart(), selectionEnd());
      KivoTableCommand command;
      command.convertHiddenRangeToText(status, 0, static_cast<int>(model.length()), hid);
      EXPECT_TRUE(status.isOk());
      EXPECT_TRUE(command.malformedMarkers().empty());
      (void)hid.takeRecord();
    }
    const std::string kind = hiddenTable ? "Table" : "Row";
    const std::string recorded = commentText(1);
    EXPECT_EQ(recorded.rfind(std::string(kMaster) + kind + ":.15\":", 0), 0U) << recorded;
    EXPECT_EQ(commentText(2), recorded);
    const std::string asText = rendered(engine().activeDocument().model());
    if (hiddenTable) {
      EXPECT_TRUE(engine().activeDocument().model().tables().empty());
      EXPECT_NE(asText.find("{A}1`B1"), std::string::npos) << asText;
      EXPECT_NE(asText.find("`B2\u00B6y\u241B\u240D\u241B\u2400|"), std::string::npos) << asText;
    } else {
      // The heading rows stay a table; only the last row is text, its line break and the
      // paragraph mark inside its cell aliases, the characters that stand for them escaped.
      EXPECT_EQ(engine().activeDocument().model().tables().size(), 1U);
      EXPECT_NE(asText.find("{A}2^x\u241B\u241F\u241B\u240B`B2\u00B6y\u241B\u240D\u241B\u2400|"),
                std::string::npos)
          << asText;
    }

    saveAndReopen(hiddenTable ? "Hidden.docx" : "Rows.docx");
    auto &reopened = engine().activeDocument().model();
    KivoTableCommand command;
    {
      KivoStatus status;
      selectRange(status, 0, static_cast<int>(reopened.length()));
      command.convertSelectionToTables(status);
      EXPECT_TRUE(command.malformedMarkers().empty());
    }
    EXPECT_EQ(rendered(reopened), before);
    // The row made again carries the recorded borders (the engine keeps borders per table and
    // does not save them, so the heading row reopened has none of its own).
    bool wellFormed = false;
    const KivoTableInfo recordedLook = parseTableInfoText(KivoString(recorded), wellFormed);
    ASSERT_TRUE(wellFormed);
    EXPECT_EQ(recordedLook.firstRow, (WordBorderStyles{1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(recordedLook.cells.size(), 2U);
    EXPECT_TRUE(recordedLook.literalsEscaped);
    KivoStatus status;
    const std::u16string text = reopened.rawText({0, reopened.length()});
    setCursor(status, static_cast<int>(text.find(u"A1")));
    const KivoTableInfo lookAgain = readTableLook(0);
    EXPECT_EQ(lookAgain.secondRow, recordedLook.firstRow);
    EXPECT_EQ(lookAgain.secondRowColour, recordedLook.firstRowColour);

    // Back as it was found: the look recorded already is not recorded twice, and the table
    // made from text becomes text again. (Rows made again stand as a table of their own on the
    // engine, not joined to the heading table, and are not found by a second round yet.)
    if (!hiddenTable) {
      continue;
    }
    command.convertRangeToText(status, 0, static_cast<int>(reopened.length()));
    EXPECT_EQ(commentText(1), recorded);
    EXPECT_EQ(rendered(reopened), asText);
  }
}

// Turned back only where it made tables: a region whose rows are a table in the document, its
// record never written, keeps its table and its MASTER round after round.
TEST_F(TableRoundTripTest, OnlyTheRegionsMadeTablesGoBackToText) {
  makeTableTemplate(false);
  auto &model = engine().activeDocument().model();
  const std::string table = rendered(model);
  const std::string master = commentText(1);
  KivoStatus status;
  for (int round = 0; round < 2; ++round) {
    KivoTableCommand command;
    selectRange(status, 0, static_cast<int>(model.length()));
    command.convertSelectionToTables(status);
    command.convertToText(status);
    EXPECT_EQ(rendered(model), table);
    EXPECT_EQ(commentText(1), master);
    EXPECT_EQ(model.tables().size(), 1U);
  }
}

// A marker whose record is cut short, or whose region has no END, is skipped and named; the
// conversion still answers OK and leaves that region's text as it was.
TEST_F(TableRoundTripTest, MalformedMarkersAreNamedAndLeftAsText) {
  const std::string cut = std::string(kMaster) + "Row:.15\":1:1:";
  const struct {
    const char *name;
    std::vector<Piece> pieces;
  } cases[] = {
      {"record cut short",
       {{nullptr, "Head\r"}, {"MASTER", cut}, {nullptr, "\rA1`B1\r"}, {"ENDMAST", cut}}},
      {"no END", {{nullptr, "Head\r"}, {"MASTER", cut}, {nullptr, "\rA1`B1\r"}}},
  };
  for (const auto &c : cases) {
    makeTemplate(std::string("Bad") + (&c == cases ? "1" : "2") + ".docx", c.pieces);
    auto &model = engine().activeDocument().model();
    const std::string before = rendered(model);
    KivoTableCommand command;
    KivoStatus status;
    selectRange(status, 0, static_cast<int>(model.length()));
    command.convertSelectionToTables(status);
    EXPECT_TRUE(status.isOk()) << c.name;
    EXPECT_EQ(command.malformedMarkers(), std::vector<int>{5}) << c.name;
    EXPECT_EQ(rendered(model), before) << c.name;
    EXPECT_TRUE(model.tables().empty()) << c.name;
  }
}

} // namespace
} // namespace kivo_test
