// The generation steps on the engine: template text, table cells and rows copied into a real
// report, values written with their line breaks, pictures placed, and the saved report read
// back from disk.
#include "kivo/generation/generation_steps.h"
#include "kivo/generation_support/generation_fixture.h"

#include "host/com/bstr.h"
#include "host/word/automation/automation_test_support.h"
#include "host/word/docx/check/structure_check.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "support/scoped_env.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::automation::OpenDocument;

class GenerationStepsTest : public GenerationTest {
protected:
  // A template of the text, "|" cutting the paragraphs between the given marks into table
  // cells (each such paragraph a row); saved as Plan.docx and left active.
  void makeTemplate(const std::string &text, const std::string &tableFrom = "",
                    const std::string &tableTo = "") {
    makeDocument("Plan.docx", text.c_str());
    if (!tableFrom.empty()) {
      auto &model = engine().activeDocument().model();
      const std::size_t from = text.find(tableFrom);
      const std::size_t to = text.find(tableTo, from) + tableTo.size();
      model.convertTextToTable({static_cast<long>(units(text.substr(0, from))),
                                static_cast<long>(units(text.substr(0, to)))},
                               u'|');
      saveActiveAs("Plan.docx");
    }
  }
  static std::size_t units(const std::string &text) {
    return host::com::utf16FromUtf8(text).size();
  }
  // The story as stored: paragraph marks "/", cell and row marks "|", comment marks "^".
  static std::string raw(const OpenDocument &document) {
    const auto &model = document.model();
    std::string text = host::com::utf8FromUtf16(model.rawText({0, model.length()}));
    for (char &c : text) {
      c = c == '\r' ? '/' : c == '\a' ? '|' : c == '\x05' ? '^' : c;
    }
    return text;
  }
  OpenDocument &templateDocument() const { return *documentNamed("Plan.docx"); }
  OpenDocument &reportDocument() const { return *documentNamed("PlanRpt.docx"); }
  // Template positions of a text's first character (UTF-16 units).
  long positionOf(const std::string &text) const {
    const std::string whole = host::com::utf8FromUtf16(
        templateDocument().model().rawText({0, templateDocument().model().length()}));
    return static_cast<long>(units(whole.substr(0, whole.find(text))));
  }
  void copy(KivoGenerationSteps &steps, long from, long to, int hide = 0) {
    KivoStatus status;
    steps.copyRange(status, static_cast<int>(from), static_cast<int>(to), hide);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
  }
  // Finishes the report and proves the file it saved.
  fs::path finish(KivoGenerationSteps &steps) {
    steps.finishReport();
    const fs::path path = folder_.path() / "PlanRpt.docx";
    const std::vector<std::string> problems = host::word::docx::checkStructure(path);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return path;
  }
};

TEST_F(GenerationStepsTest, RangesCopiedOneAfterAnotherRebuildTheTemplate) {
  // Cut points a generation meets: inside a paragraph, at a paragraph mark, inside a cell, at a
  // cell's start, across rows and out of the table.
  makeTemplate("Title line\rBefore the table\rA1|B1 text\rA2|B2 text\rA3|B3\rAfter\rEnd\r", "A1",
               "B3");
  const std::string expected = raw(templateDocument());
  ASSERT_EQ(expected, "Title line/Before the table/A1|B1 text||A2|B2 text||A3|B3||After/End//");
  const long length = templateDocument().model().length() - 1;
  const std::vector<std::vector<long>> cutSets = {
      {positionOf("line"), positionOf("Before"), positionOf("B2 text") + 1, positionOf("After")},
      {positionOf("A1"), positionOf("B3")},
      {positionOf("B1") + 2, positionOf("A3")},
      {positionOf("A2"), positionOf("After") + 2},
  };
  for (const std::vector<long> &cuts : cutSets) {
    SCOPED_TRACE(testing::PrintToString(cuts));
    (void)activateWindowByCaption("Plan.docx");
    KivoGenerationSteps steps(1);
    long from = 0;
    for (long cut : cuts) {
      copy(steps, from, cut);
      from = cut;
    }
    copy(steps, from, length);
    EXPECT_EQ(raw(reportDocument()), expected);
    finish(steps);
    (void)activateWindowByCaption("PlanRpt.docx");
    closeActiveDocument(0);
  }
}

TEST_F(GenerationStepsTest, CopiesCarryTheirCommentsAndLeaveTheTemplateAlone) {
  makeTemplate("Hello world\rNext\r");
  engine().activeDocument().model().addComment({6, 11}, u"DISPLAY text", u"DISPLAY");
  saveActiveAs("Plan.docx");
  const std::string templateBytes = readFile(folder_.path() / "Plan.docx");
  KivoGenerationSteps steps(1);
  copy(steps, 0, 12);
  EXPECT_EQ(raw(reportDocument()), "Hello world^/");
  ASSERT_EQ(reportDocument().model().commentCount(), 1U);
  EXPECT_EQ(host::com::utf8FromUtf16(
                reportDocument().model().commentText(reportDocument().model().commentByIndex(1))),
            "DISPLAY text");
  finish(steps);
  EXPECT_TRUE(readFile(folder_.path() / "Plan.docx") == templateBytes);
}

TEST_F(GenerationStepsTest, TheFieldSeparatorMovesTheReportOnInsteadOfBeingCopied) {
  ScopedEnv separator("FieldSeparatorChar", std::string("#"));
  makeTemplate("ab#cd#ef\r");
  KivoGenerationSteps steps(1);
  KivoStatus status;
  steps.activateReport(status);
  ASSERT_TRUE(status.isOk());
  // The report already holds a character the move passes over.
  insertTextAtSelection("X", 0);
  setSelectionRange(0, 0);
  steps.activateTemplate();
  copy(steps, 0, 8);
  // Only the first separator counts; the second is copied as text.
  EXPECT_EQ(raw(reportDocument()), "abXcd#ef/");

  // A separator at the very start only moves (here at the report's end, where there is nowhere
  // to go).
  copy(steps, 2, 4);
  EXPECT_EQ(raw(reportDocument()), "abXcd#efc/");
}

TEST_F(GenerationStepsTest, TheSeparatorIsFoundByPositionBehindFieldsAndHiddenText) {
  ScopedEnv separator("FieldSeparatorChar", std::string("#"));
  makeTemplate("a hidden b#cd\r");
  auto &model = engine().activeDocument().model();
  host::word::CharFormatChange hide;
  hide.hidden = true;
  model.setCharFormat({2, 8}, hide);
  model.insertField(1, u"PAGE", u"12");
  saveActiveAs("Plan.docx");
  // Raw: "a", begin, "PAGE", separator, "12", end, " hidden b#cd".
  const long end = model.length() - 1;
  KivoGenerationSteps steps(1);
  KivoStatus status;
  steps.activateReport(status);
  insertTextAtSelection("X", 0);
  setSelectionRange(0, 0);
  steps.activateTemplate();
  copy(steps, 0, end);
  const std::string report = raw(reportDocument());
  EXPECT_EQ(report, "a\x13PAGE\x14"
                    "12\x15 hidden bXcd//");
  EXPECT_EQ(report.find('#'), std::string::npos);
}

TEST_F(GenerationStepsTest, AHiddenFirstParagraphHidesOnlyTheCopiedMark) {
  makeTemplate("\rText\rMore\r");
  KivoGenerationSteps steps(1);
  copy(steps, 0, 6, 1);
  EXPECT_EQ(raw(reportDocument()), "/Text//");
  const auto &model = reportDocument().model();
  EXPECT_TRUE(model.charFormatAt(0).hidden);
  EXPECT_FALSE(model.charFormatAt(1).hidden);
  EXPECT_FALSE(model.charFormatAt(5).hidden);
  // Text with no mark of its own: its paragraph is the report's last, whose mark stays shown.
  copy(steps, 6, 10, 1);
  EXPECT_EQ(raw(reportDocument()), "/Text/More/");
  EXPECT_TRUE(model.charFormatAt(6).hidden);
  EXPECT_FALSE(model.charFormatAt(10).hidden);
}

class ValueWriting : public GenerationStepsTest {
protected:
  void SetUp() override {
    GenerationStepsTest::SetUp();
    // "Value: " then a DISPLAY START marker before the old value "old".
    makeTemplate("Value: old\rNext\r");
    engine().activeDocument().model().addComment({7, 7}, u"F:x", u"DISPLAY");
    saveActiveAs("Plan.docx");
  }
  // Writes the value as a DISPLAY does: the template is copied up to the marker and the old
  // value's first character, which the value then replaces. Answers the report's text.
  std::string write(const std::string &value, int exactPlaceholder, int trackChanges = 0,
                    const std::string &linkName = "", const std::string &after = "") {
    (void)activateWindowByCaption("Plan.docx");
    steps_ = std::make_unique<KivoGenerationSteps>(1);
    copy(*steps_, 0, 9);
    setSelectionRange(9, 9);
    KivoStatus status;
    steps_->activateReport(status);
    steps_->insertValue(status, value, 0, exactPlaceholder, trackChanges, linkName, 2);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    if (!after.empty()) {
      insertTextAtSelection(after, 0);
    }
    return raw(reportDocument());
  }
  void TearDown() override {
    if (steps_ != nullptr && steps_->hasReport()) {
      finish(*steps_);
    }
    GenerationStepsTest::TearDown();
  }
  // The next write makes the report anew.
  void dropReport() {
    finish(*steps_);
    (void)activateWindowByCaption("PlanRpt.docx");
    closeActiveDocument(0);
    fs::remove(folder_.path() / "PlanRpt.docx");
  }
  std::unique_ptr<KivoGenerationSteps> steps_;
};

TEST_F(ValueWriting, BreaksBecomeParagraphsAndTheValueReplacesThePlaceholder) {
  const struct {
    const char *value;
    int exact;
    const char *report;
  } rows[] = {
      {"new", 1, "Value: new/"},
      {"line1\r\nline2", 1, "Value: line1/line2/"},
      {"line1\nline2\rline3", 1, "Value: line1/line2/line3/"},
      {"\r\nline", 1, "Value: /line/"},
      {"\r\n", 1, "Value: //"},
      {"a\r\n\r\n\r\nb", 1, "Value: a///b/"},
      {"ends with a break\r\n", 1, "Value: ends with a break//"},
      {"a\rb\nc", 1, "Value: a/b/c/"},
      {"", 1, "Value: /"},
      {"Ünïcødé 日本 😀", 1, "Value: Ünïcødé 日本 😀/"},
      // A batch report keeps the DISPLAY marker before its value.
      {"new", 0, "Value: ^new/"},
      {"two\r\nlines", 0, "Value: ^two/lines/"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(write(row.value, row.exact, 0, "", "|"),
              std::string(row.report).insert(std::string(row.report).size() - 1, "|"))
        << testing::PrintToString(std::string(row.value)) << " exact " << row.exact;
    dropReport();
  }
}

TEST_F(ValueWriting, TrackedValuesAreOneInsertionAndTrackingIsSwitchedBack) {
  EXPECT_EQ(write("new\r\nvalue", 1, 1), "Value: new/value/");
  const auto &model = reportDocument().model();
  ASSERT_FALSE(model.revisions().empty());
  std::string tracked;
  for (const auto *revision : model.revisions()) {
    tracked += host::com::utf8FromUtf16(model.rawText(model.revisionRange(*revision)));
  }
  EXPECT_EQ(tracked, "new\rvalue");
  EXPECT_EQ(getTrackRevisions(), 0);
}

TEST_F(ValueWriting, ALinkedValueBecomesAHyperlinkToItsObjectsBookmark) {
  write("new", 1, 0, "FileSys:File:Filename=/data/a.txt", "!");
  const auto &model = reportDocument().model();
  ASSERT_EQ(model.hyperlinks().size(), 1U);
  const auto target = model.hyperlinkTarget(model.fieldCode(*model.hyperlinks()[0]));
  EXPECT_EQ(host::com::utf8FromUtf16(target.subAddress), "FileSysFileFilenamedataatxt");
  EXPECT_EQ(host::com::utf8FromUtf16(model.fieldResult(*model.hyperlinks()[0])), "new");
  // The insertion point is left after the link, not inside it.
  EXPECT_EQ(paragraphs(reportDocument()), (std::vector<std::string>{"Value: new!"}));
}

TEST_F(GenerationStepsTest, PicturesArePlacedLinkedOrEmbeddedWithTheirFormat) {
  makeTemplate("Before after\r");
  const fs::path png = folder_.path() / "dot.png";
  writePng(png);
  KivoGraphic graphic(png.string(), 4, KivoGraphicSize());
  graphic.setFlag(1);
  KivoGraphicPictureFormat format;
  format.width = 30;
  format.height = 30;
  graphic.setPictureFormat(format);
  for (int embed : {0, 1}) {
    SCOPED_TRACE(embed);
    (void)activateWindowByCaption("Plan.docx");
    KivoGenerationSteps steps(1);
    copy(steps, 0, 7);
    KivoStatus status;
    steps.activateReport(status);
    steps.placePicture(status, graphic, embed);
    ASSERT_TRUE(status.isOk());
    steps.activateTemplate();
    copy(steps, 7, 12);
    const auto &model = reportDocument().model();
    ASSERT_EQ(model.pictureCount(), 1U);
    const auto &picture = model.pictureByIndex(1);
    EXPECT_EQ(model.linkField(picture) != nullptr, embed == 0);
    EXPECT_NEAR(picture.data.width, 30, 0.01);
    EXPECT_NEAR(picture.data.height, 30, 0.01);
    // The text after the picture follows it in the same paragraph.
    const std::string text = raw(reportDocument());
    EXPECT_EQ(text.substr(0, 7), "Before ");
    EXPECT_EQ(text.substr(text.size() - 6), "after/");
    const fs::path saved = finish(steps);
    (void)activateWindowByCaption("PlanRpt.docx");
    closeActiveDocument(0);
    openDocument(saved.string(), 0);
    EXPECT_EQ(engine().activeDocument().model().pictureCount(), 1U);
    closeActiveDocument(0);
    fs::remove(saved);
  }
}

TEST_F(GenerationStepsTest, RowRegionsGetAnEmptyCopyOfTheTemplatesRow) {
  makeTemplate("Head\rA1|B1\rTail\r", "A1", "B1");
  KivoGenerationSteps steps(1);
  KivoStatus status;
  steps.activateReport(status);
  insertTextAtSelection("Head\r", 0);
  steps.copyTableRow(static_cast<int>(positionOf("A1")), nullptr, 0);
  // The insertion point waits in the row's first cell for the object's values.
  EXPECT_EQ(raw(reportDocument()), "Head/|||/");
  EXPECT_EQ(getSelectionStart(), 5);
  insertTextAtSelection("value", 0);
  EXPECT_EQ(raw(reportDocument()), "Head/value|||/");
  finish(steps);
}

TEST(LineBreaks, AreFoundOnePairAtATime) {
  const struct {
    const char *text;
    bool found;
    int first;
    int last;
  } rows[] = {
      {"", false, -1, -1},
      {"line", false, -1, -1},
      {"a\r\nb", true, 1, 2},
      {"a\n\rb", true, 1, 2},
      {"a\rb", true, 1, 1},
      {"a\nb", true, 1, 1},
      {"\r\n", true, 0, 1},
      {"a\r\rb", true, 1, 1},
      // A carriage return and a later line feed are two breaks, not one.
      {"a\rb\nc", true, 1, 1},
      {"a\nbc\rd", true, 1, 1},
  };
  for (const auto &row : rows) {
    int first = 7;
    int last = 7;
    EXPECT_EQ(KivoGenerationSteps::findLineBreak(row.text, &first, &last), row.found) << row.text;
    EXPECT_EQ(first, row.first) << testing::PrintToString(std::string(row.text));
    EXPECT_EQ(last, row.last) << testing::PrintToString(std::string(row.text));
  }
}

} // namespace
} // namespace kivo_test
