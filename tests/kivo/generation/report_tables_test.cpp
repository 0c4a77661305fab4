// REPEATs over table rows through the generator's entry, on templates whose row carries the
// REPEAT as the editors put it there ([MASTER] before the table, the REPEAT across the row's
// cells, [ENDMAST] after the table), saved as .docx over a real folder.
#include "kivo/generation/generator_fixture.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/model/records.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/table_command.h"
#include "kivo/generation/table_info.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/services/kept_comments.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/table_info_text.h"

#include <filesystem>
#include <functional>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr double kNameWidth = 90;
constexpr double kTextWidth = 200;

class TableReport : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  }

  std::string open(const std::string &folder = "data") const {
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath(folder));
  }
  static std::string master(bool heading) {
    return std::string(kFilesMaster) + "TABLEINFO:A:" + (heading ? "1" : "0") + ":";
  }

  // "Files:" and the OPEN, then the table: an optional heading row and the row of the REPEAT
  // with a file's name and text; " end." after it. The row's cells get widths and a border.
  // The row's cells: a file's name, "|", its text.
  static std::vector<Piece> nameAndText() {
    return {{"DISPLAY", kFileName}, {nullptr, "name"}, {"ENDDISP", kFileName}, {nullptr, "|"},
            {"DISPLAY", kFileText}, {nullptr, "text"}, {"ENDDISP", kFileText}};
  }
  void makeRowTemplate(const std::string &fileName, bool heading,
                       const std::string &folder = "data",
                       const std::vector<Piece> &cells = nameAndText()) {
    std::vector<Piece> pieces = {
        {nullptr, "Files:"}, {"OPEN", open(folder)}, {"MASTER", master(heading)}, {nullptr, "\r"}};
    if (heading) {
      pieces.push_back({nullptr, "Name|Text\r"});
    }
    pieces.push_back({"REPEAT", kFiles});
    pieces.insert(pieces.end(), cells.begin(), cells.end());
    const std::vector<Piece> rest = {
        {"ENDREP", kFiles}, {nullptr, "\r"}, {"ENDMAST", master(heading)}, {nullptr, " end."}};
    pieces.insert(pieces.end(), rest.begin(), rest.end());
    makeTemplate(fileName, pieces);
    auto &model = engine().activeDocument().model();
    const std::u16string text = model.rawText({0, model.length()});
    const long from = static_cast<long>(text.find(u'\r')) + 1;
    const long to = static_cast<long>(text.rfind(u'\r', text.find(u" end.")));
    host::word::Table &table = model.convertTextToTable({from, to}, u'|');
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      table.row(r).cell(0).editProperties().width = kNameWidth;
      table.row(r).cell(1).editProperties().width = kTextWidth;
      table.row(r).cell(1).editProperties().borders[0] = {1, 12, 255};
    }
    saveActiveAs(fileName);
  }

  std::unique_ptr<KivoDocumentGenerator> generate(int mode, int regenerationMode = 0,
                                                  bool keepsMarkers = true) {
    KivoStatus status;
    auto generator = std::make_unique<KivoDocumentGenerator>(currentGenDoc(status), 0, 0, 0, 0);
    generator->setKeepsMarkersAfterRun(keepsMarkers);
    EXPECT_TRUE(generator->generate(mode, "", 0, regenerationMode, 0).isOk());
    return generator;
  }

  // The report as its file holds it, cell and row marks as "/".
  std::string report(const std::string &fileName, bool texts = false) const {
    const fs::path path = folder_.path() / fileName;
    if (!fs::exists(path)) {
      ADD_FAILURE() << fileName << " was not written";
      return "";
    }
    const std::vector<std::string> problems = host::word::docx::checkStructure(path);
    EXPECT_TRUE(problems.empty()) << fileName << ": " << problems.front();
    std::string text = rendered(*host::word::docx::openDocx(path).document, texts);
    std::replace(text.begin(), text.end(), '\a', '/');
    return text;
  }
  // Each row of the file's first table: its cells' widths and whether the text cell keeps its
  // top border.
  std::vector<std::string> rowShapes(const std::string &fileName) const {
    const auto opened = host::word::docx::openDocx(folder_.path() / fileName);
    std::vector<std::string> shapes;
    const auto tables = opened.document->tables();
    if (tables.empty()) {
      return shapes;
    }
    const host::word::Table &table = *tables.front();
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      const auto &row = table.row(r);
      std::string shape = std::to_string(static_cast<int>(row.cell(0).properties().width)) + "," +
                          std::to_string(static_cast<int>(row.cell(1).properties().width));
      if (row.cell(1).properties().borders[0].lineStyle == 1) {
        shape += ",border";
      }
      shapes.push_back(shape);
    }
    return shapes;
  }
};

TEST_F(TableReport, EachObjectGetsARowOfTheTemplatesShape) {
  for (bool heading : {false, true}) {
    const std::string name = heading ? "Heading" : "Plain";
    makeRowTemplate(name + ".docx", heading);
    auto generator = generate(1);
    EXPECT_FALSE(generator->hasFailed()) << name;
    EXPECT_FALSE(generator->getMessageLog().hasEntries()) << name;
    const std::string rows = "[REPEAT]a.txt/alpha//[REPEAT]b.txt/beta//";
    EXPECT_EQ(report(name + "Rpt.docx"),
              "Files:[OPEN]|" + std::string(heading ? "Name/Text//" : "") + rows + " end.")
        << name;
    const Lines shape(2, std::to_string(static_cast<int>(kNameWidth)) + "," +
                             std::to_string(static_cast<int>(kTextWidth)) + ",border");
    Lines expected = shape;
    if (heading) {
      expected.insert(expected.begin(), shape.front());
    }
    EXPECT_EQ(rowShapes(name + "Rpt.docx"), expected) << name;
  }
}

// A run that does not keep its list makes the markers of each new row only as it writes the
// row: the same rows, with the same comments, in a report and in place.
TEST_F(TableReport, ARunThatDoesNotKeepItsListWritesTheSameRows) {
  for (const int mode : {1, 0}) {
    std::string written[2];
    for (const bool keeps : {true, false}) {
      const std::string name =
          std::string(mode == 1 ? "Report" : "InPlace") + (keeps ? "Kept" : "Released");
      makeRowTemplate(name + ".docx", true);
      auto generator = generate(mode, 0, keeps);
      EXPECT_FALSE(generator->hasFailed()) << name;
      written[keeps ? 0 : 1] = report(name + (mode == 1 ? "Rpt.docx" : ".docx"), true);
    }
    EXPECT_NE(written[0].find("b.txt"), std::string::npos) << written[0];
    EXPECT_EQ(written[1], written[0]) << "mode " << mode;
  }
}

TEST_F(TableReport, AnEmptySetLeavesNoTable) {
  fs::create_directories(folderPath("empty"));
  for (bool heading : {false, true}) {
    const std::string name = heading ? "EmptyHeading" : "Empty";
    makeRowTemplate(name + ".docx", heading, "empty");
    auto generator = generate(1);
    EXPECT_FALSE(generator->hasFailed()) << name;
    // The paragraph that holds the MASTER still ends before the text after the table.
    EXPECT_EQ(report(name + "Rpt.docx"), "Files:[OPEN]| end.") << name;
  }
}

TEST_F(TableReport, AnOmittedLimitAcrossCellsKeepsTheRowsAligned) {
  const std::string big = "S:Big:FileSys:File:Files:FileSys:File::==A:FileSys:File::SimpleName:"
                          "Sa\\x2Etxt";
  makeRowTemplate("Limit.docx", false, "data",
                  {{"DISPLAY", kFileName},
                   {nullptr, "name"},
                   {"ENDDISP", kFileName},
                   {"LIMIT", big},
                   {nullptr, " big|"},
                   {"DISPLAY", kFileText},
                   {nullptr, "text"},
                   {"ENDDISP", kFileText},
                   {"ENDLIM", big}});
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  // b.txt's row keeps the cell the LIMIT took, empty.
  EXPECT_EQ(report("LimitRpt.docx"), "Files:[OPEN]|[REPEAT]a.txt big/alpha//[REPEAT]b.txt/// end.");
}

TEST_F(TableReport, TwoTablesInOneRegionAreCopiedForEachObject) {
  makeTemplate("Two.docx", {{nullptr, "Files:"},
                            {"OPEN", open()},
                            {"MASTER", kFilesMaster},
                            {"REPEAT", kFiles},
                            {nullptr, "\rName|"},
                            {"DISPLAY", kFileName},
                            {nullptr, "name"},
                            {"ENDDISP", kFileName},
                            {nullptr, "\rbetween\rText|"},
                            {"DISPLAY", kFileText},
                            {nullptr, "text"},
                            {"ENDDISP", kFileText},
                            {nullptr, "\r"},
                            {"ENDREP", kFiles},
                            {"ENDMAST", kFilesMaster},
                            {nullptr, "end."}});
  auto &model = engine().activeDocument().model();
  for (const char16_t *label : {u"Name|", u"Text|"}) {
    const std::u16string text = model.rawText({0, model.length()});
    const long from = static_cast<long>(text.find(label));
    model.convertTextToTable({from, static_cast<long>(text.find(u'\r', from))}, u'|');
  }
  saveActiveAs("Two.docx");
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(report("TwoRpt.docx"), "Files:[OPEN][REPEAT]|Name/a.txt//between|Text/alpha//"
                                   "[REPEAT]|Name/b.txt//between|Text/beta//end.");
  ASSERT_EQ(activateWindowByCaption("Two.docx"), 1);
  auto inPlace = generate(0);
  EXPECT_FALSE(inPlace->hasFailed());
  // In place the REPEAT region after the object regions keeps both tables, hidden.
  EXPECT_EQ(report("Two.docx"),
            "Files:[OPEN][MASTER][LINK]|Name/[DISPLAY]a.txt[ENDDISP]//between|Text/[DISPLAY]alpha"
            "[ENDDISP]//[ENDLINK][LINK]|Name/[DISPLAY]b.txt[ENDDISP]//between|Text/[DISPLAY]beta"
            "[ENDDISP]//[ENDLINK][REPEAT]{|Name/}[DISPLAY]{name}[ENDDISP]{//between|Text/}"
            "[DISPLAY]{text}[ENDDISP]{//}[ENDREP][ENDMAST]end.");
}

TEST_F(TableReport, AMalformedRecordIsLoggedAndItsRegionWrittenAsText) {
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
  // The record announces two cells and stops after the first.
  const std::string broken = std::string(kFilesMaster) +
                             "TABLEINFO:A:0:Row:.15\":0:0:0:0:0:0:0:0:0:0:0:0:0:0:1:0:0:0:0:0:0:"
                             "0:0:0:0:2:90pt:0:0:";
  makeTemplate("Broken.docx", {{nullptr, "Files:"},
                               {"OPEN", open()},
                               {"MASTER", broken},
                               {nullptr, "\r"},
                               {"REPEAT", kFiles},
                               {"DISPLAY", kFileName},
                               {nullptr, "name"},
                               {"ENDDISP", kFileName},
                               {nullptr, "`x"},
                               {"ENDREP", kFiles},
                               {nullptr, "\r"},
                               {"ENDMAST", broken},
                               {nullptr, " end."}});
  auto generator = generate(1);
  EXPECT_FALSE(generator->hasFailed());
  // The run goes on with the region as it stands; the log names the marker.
  bool logged = false;
  for (const auto &document : engine().documents())
    for (const std::string &line : logLines(*document))
      logged = logged || line.find(loadString(kMsgMalformedTableInfo).str()) != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(report("BrokenRpt.docx"), "Files:[OPEN]|[REPEAT]a.txt`x|[REPEAT]b.txt`x end.");
}

TEST_F(TableReport, InPlaceTheRepeatRowStaysHiddenAsTextAndComesBackForTheNextRun) {
  makeRowTemplate("Plan.docx", false);
  auto first = generate(0);
  EXPECT_FALSE(first->hasFailed());
  EXPECT_FALSE(first->getMessageLog().hasEntries());
  // The REPEAT's row is hidden text below the object rows, its cells cut by the backquote.
  EXPECT_EQ(report("Plan.docx"),
            "Files:[OPEN][MASTER]|[LINK][DISPLAY]a.txt[ENDDISP]/[DISPLAY]alpha[ENDDISP][ENDLINK]//"
            "[LINK][DISPLAY]b.txt[ENDDISP]/[DISPLAY]beta[ENDDISP][ENDLINK]//[REPEAT][DISPLAY]{name}"
            "[ENDDISP]{`}[DISPLAY]{text}[ENDDISP][ENDREP]{|}[ENDMAST] end.");
  // The MASTER comments record the row's look.
  const std::string texts = report("Plan.docx", true);
  EXPECT_NE(texts.find("TABLEINFO:A:0:Row:"), std::string::npos) << texts;
  EXPECT_EQ(rowShapes("Plan.docx"), Lines(2, "90,200,border"));

  // b.txt goes, c.txt comes: a.txt's row is kept, b.txt's hidden whole, its end mark too,
  // c.txt's added in the look
  // the record gave back to the REPEAT's row.
  fs::remove(folderPath("data/b.txt"));
  folder_.write("data/c.txt", "gamma");
  auto second = generate(0);
  EXPECT_FALSE(second->hasFailed());
  EXPECT_FALSE(second->getMessageLog().hasEntries());
  const std::string twice = report("Plan.docx");
  EXPECT_EQ(twice,
            "Files:[OPEN][MASTER]|[LINK][DISPLAY]a.txt[ENDDISP]/[DISPLAY]alpha[ENDDISP][ENDLINK]//"
            "[LINK][DISPLAY]c.txt[ENDDISP]/[DISPLAY]gamma[ENDDISP][ENDLINK]//[LINK][DISPLAY]{b.txt}"
            "[ENDDISP]{/}[DISPLAY]{beta}[ENDDISP][ENDLINK]{//}[REPEAT][DISPLAY]{name}[ENDDISP]{`}"
            "[DISPLAY]{text}[ENDDISP][ENDREP]{|}[ENDMAST] end.");
  EXPECT_EQ(rowShapes("Plan.docx"), Lines(3, "90,200,border"));

  // Nothing changed since: the same report again.
  auto third = generate(0);
  EXPECT_FALSE(third->hasFailed());
  EXPECT_EQ(report("Plan.docx"), twice);
}

// Each step of a run in place that needs the END of the table's region (the OPEN commands passing
// the region, its rows kept as text made a table again, the table's record written back) takes
// the pair found before or the mark after the table: the region's marks are walked once at most,
// where a report of many rows makes every walk cost as much as the rest of the run.
TEST_F(TableReport, ARunInPlaceWalksTheRegionsMarksOnceAtMost) {
  for (int i = 0; i < 40; ++i)
    folder_.write("data/f" + std::to_string(i) + ".txt", "x");
  makeRowTemplate("Plan.docx", true);
  auto first = generate(0);
  ASSERT_FALSE(first->hasFailed());
  const auto comments = static_cast<long long>(engine().activeDocument().model().commentCount());
  ASSERT_GT(comments, 200);

  struct Case {
    const char *what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the same data", [] {}},
      {"a file gone and one new", [&] {
         fs::remove(folderPath("data/f7.txt"));
         folder_.write("data/g.txt", "y");
       }}};
  for (const Case &c : cases) {
    c.change();
    const long long before = partnerSearchSteps();
    auto later = generate(0);
    EXPECT_FALSE(later->hasFailed()) << c.what;
    EXPECT_FALSE(later->getMessageLog().hasEntries()) << c.what;
    EXPECT_LE(partnerSearchSteps() - before, comments) << c.what;
  }
}

// A run in place reads the comments before it makes the table regions tables again and keeps
// that reading for its commands where the restore left the document as it was: taken, it is what
// a reading after the restore reads, whatever a person did between the runs. The row's cell holds
// the separator itself, so that the restore shortens the row's text and moves the marks after it.
TEST_F(TableReport, TheCommentsKeptThroughTheRestoreAreThoseTheDocumentThenHolds) {
  const std::vector<Piece> cells = {
      {"DISPLAY", kFileName}, {nullptr, "name"}, {"ENDDISP", kFileName}, {nullptr, " `x|"},
      {"DISPLAY", kFileText}, {nullptr, "text"}, {"ENDDISP", kFileText}};
  using host::word::Document;
  const auto positionOf = [](const Document &document, const std::u16string &text) {
    const std::size_t at = document.rawText({0, document.length()}).find(text);
    EXPECT_NE(at, std::u16string::npos);
    return static_cast<host::word::Position>(at);
  };
  const auto renameKind = [](Document &document, const std::u16string &from,
                             const std::u16string &to) {
    for (std::size_t i = 1; i <= document.commentCount(); ++i) {
      std::u16string text = document.commentText(document.commentByIndex(i));
      if (const std::size_t at = text.find(from); at != std::u16string::npos) {
        document.setCommentText(document.commentByIndex(i), text.replace(at, from.size(), to));
      }
    }
  };
  struct Case {
    const char *what;
    std::function<void(Document &)> edit;
    // The comments before the restore's first edit, taken as read: the OPEN, the MASTER and six
    // for each row above the first one it edits; only the OPEN where it rewrites the MASTER.
    long kept;
  };
  const Case cases[] = {
      {"nothing", [](Document &) {}, 14},
      {"words typed at the start of the second row's first cell",
       [&](Document &document) {
         const auto cell = document.cellAt(positionOf(document, u"b.txt"));
         document.insertText(
             document.cellRange(*cell->table, cell->row, static_cast<std::size_t>(cell->cell))
                 .start,
             u"typed ", host::word::CharFormat{});
       },
       8},
      {"words typed at the start of the line after the table",
       [&](Document &document) {
         document.insertText(document.paragraphBounds(positionOf(document, u" end.")).start,
                             u"typed ", host::word::CharFormat{});
       },
       14},
      {"the region's kind word rewritten",
       [&](Document &document) { renameKind(document, u":Row:", u":Rows:"); }, 1},
      {"the table kept whole as text",
       [&](Document &) {
         fs::remove(folderPath("data/a.txt"));
         fs::remove(folderPath("data/b.txt"));
         ASSERT_FALSE(generate(0)->hasFailed());
       },
       2},
  };
  int made = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Kept" + std::to_string(++made) + ".docx";
    makeRowTemplate(name, false, "data", cells);
    ASSERT_FALSE(generate(0)->hasFailed());
    c.edit(engine().activeDocument().model());
    std::vector<KivoCommentMark> read = documentComments();
    for (KivoCommentMark &comment : read) {
      comment.text = KivoString(("kept " + comment.text.str()).c_str());
    }
    keepCommentsRead(read);
    const long long before = activeDocumentContentRevision();
    KivoStatus status;
    const int end = KivoTableCommand().convertRangeToTables(status, 0, documentEnd());
    EXPECT_NE(activeDocumentContentRevision(), before);
    const auto shown = [](std::vector<KivoCommentMark> comments) {
      std::vector<std::string> out;
      for (KivoCommentMark &comment : comments) {
        out.push_back(std::to_string(comment.mark) + " " + comment.initials.str() + " " +
                      comment.text.str());
      }
      return out;
    };
    const std::vector<KivoCommentMark> fresh = commentMarksOf(getRangeComments(0, end).get());
    std::vector<KivoCommentMark> taken = takeCommentsOf(getRangeComments(0, end).get(), 0, end);
    const auto kept = std::count_if(taken.begin(), taken.end(), [](KivoCommentMark &comment) {
      const bool wasKept = comment.text.str().rfind("kept ", 0) == 0;
      if (wasKept) {
        comment.text = KivoString(comment.text.str().substr(5).c_str());
      }
      return wasKept;
    });
    EXPECT_EQ(shown(taken), shown(fresh));
    EXPECT_EQ(kept, c.kept);
  }
}

} // namespace
} // namespace kivo_test
