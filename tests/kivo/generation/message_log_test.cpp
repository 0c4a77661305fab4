#include "kivo/generation/message_log.h"

#include "host/com/bstr.h"
#include "host/word/docx/package.h"
#include "host/word/interfaces/error_bookmarks.h"
#include "kivo/generation_support/generation_fixture.h"

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;
using host::word::automation::OpenDocument;

// Whose place the link's screen tip says it is.
const std::string kTemplate(host::word::kTemplatePlaceTip);
const std::string kReport(host::word::kReportPlaceTip);

struct Link {
  std::string address;
  std::string subAddress;
  std::string text;
  std::string screenTip;
  bool operator==(const Link &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Link &link) {
  return out << link.address << "#" << link.subAddress << " over \"" << link.text << "\" ("
             << link.screenTip << ")";
}

std::vector<Link> linksOf(const OpenDocument &document) {
  std::vector<Link> links;
  const auto &model = document.model();
  for (const auto *field : model.hyperlinks()) {
    const auto target = model.hyperlinkTarget(model.fieldCode(*field));
    links.push_back({host::com::utf8FromUtf16(target.address),
                     host::com::utf8FromUtf16(target.subAddress),
                     host::com::utf8FromUtf16(model.fieldResult(*field)),
                     host::com::utf8FromUtf16(target.screenTip)});
  }
  return links;
}

bool hasBookmarkAt(const OpenDocument &document, const std::string &name, long position) {
  const auto *bookmark = document.model().bookmark(host::com::utf16FromUtf8(name));
  return bookmark != nullptr && document.model().bookmarkRange(*bookmark).start == position;
}

class MessageLogTest : public GenerationTest {
protected:
  Lines logParagraphs() const { return paragraphs(*engine().documents().back()); }
};

TEST_F(MessageLogTest, ALogWithATitleWritesTitleEmptyLineAndLine) {
  KivoMessageLog log("Generation of Plan");
  log.logText("started");
  log.logStatus(KivoStatus(54, "No related object."), "REPEAT Files");
  const std::string code = KivoStatus(54, "").getCodeText().str();
  EXPECT_EQ(logParagraphs(), (Lines{"Generation of Plan", "", "Kivo: started", "",
                                    "Kivo: REPEAT Files " + code + ": No related object.", ""}));
}

TEST_F(MessageLogTest, NothingLoggedMeansNoDocument) {
  const std::size_t before = documentCount();
  KivoMessageLog log("Unused");
  EXPECT_FALSE(log.hasEntries());
  log.writeToDocument("a.docx", "b.docx");
  EXPECT_EQ(documentCount(), before);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MessageLogTest, EntriesBecomeLinesLinkedToErrorBookmarks) {
  const std::string templateName = makeDocument("Plan.docx", "The template text, long enough.");
  OpenDocument *plan = &engine().activeDocument();
  KivoMessageLog log("Errors");
  // Lines logged during the run come before the entries.
  log.logText("run started");
  log.addMessage(KivoStatus(54, "nothing related"), "REPEAT Files", 12, 0);
  log.addMessage(KivoStatus(), "OPEN Dir", -5, 0);
  const std::string reportName = makeDocument("PlanRpt.docx", "The report: Отчёт 報告.");
  OpenDocument *report = &engine().activeDocument();
  log.addMessage(KivoStatus(63, "Файл 報告.txt не найден"), "DISPLAY Имя", 3, 1);
  EXPECT_TRUE(log.hasEntries());
  EXPECT_TRUE(hasBookmarkAt(*plan, "KivoError12", 12));
  EXPECT_TRUE(hasBookmarkAt(*plan, "KivoError0", 0));
  EXPECT_TRUE(hasBookmarkAt(*report, "KivoError3", 3));

  log.writeToDocument(templateName, reportName);
  EXPECT_FALSE(log.hasEntries());
  // Word stays in the log document.
  const OpenDocument &logDocument = engine().activeDocument();
  ASSERT_NE(&logDocument, plan);
  ASSERT_NE(&logDocument, report);
  const Lines expected{"Errors",
                       "",
                       "Kivo: run started",
                       "",
                       "Kivo: REPEAT Files: nothing related (Plan.docx, paragraph 1: \"text, long "
                       "enough.\")",
                       "",
                       // A message of no place in the document names none.
                       "Kivo: OPEN Dir",
                       "",
                       "Kivo: DISPLAY Имя: Файл 報告.txt не найден (PlanRpt.docx, paragraph 1: "
                       "\"report: Отчёт 報告.\")"};
  EXPECT_EQ(paragraphs(logDocument), expected);
  std::vector<Link> links;
  for (std::size_t line = 4; line < expected.size(); line += 2)
    links.push_back({line == 8 ? reportName : templateName,
                     line == 4   ? "KivoError12"
                     : line == 6 ? "KivoError0"
                                 : "KivoError3",
                     expected[line].substr(std::string("Kivo: ").size()),
                     line == 8 ? kReport : kTemplate});
  EXPECT_EQ(linksOf(logDocument), links);

  // Written once: a second call adds nothing.
  log.writeToDocument(templateName, reportName);
  EXPECT_EQ(paragraphs(logDocument), expected);

  // Every document involved saves as a sound package; the bookmarks and the non-ASCII texts
  // survive byte for byte.
  const auto logPath = saveActiveAs("log.docx");
  const std::string xml = host::word::docx::Package::open(logPath).bytes("word/document.xml");
  EXPECT_NE(xml.find("DISPLAY Имя: Файл 報告.txt не найден"), std::string::npos);
  engine().activate(engine().documents()[engine().indexOf(*report)]);
  const auto reportPath = saveActiveAs("PlanRpt.docx");
  EXPECT_NE(
      host::word::docx::Package::open(reportPath).bytes("word/document.xml").find("KivoError3"),
      std::string::npos);
}

TEST_F(MessageLogTest, AnEntryAtOnePositionSharesItsBookmark) {
  makeDocument("Plan.docx", "Some template text.");
  KivoMessageLog log;
  log.addMessage(KivoStatus(1, "a"), "first", 4, 0);
  log.addMessage(KivoStatus(1, "b"), "second", 4, 0);
  const auto &model = engine().activeDocument().model();
  EXPECT_EQ(model.bookmarks().size(), 1U);
  log.writeToDocument("Plan.docx", "PlanRpt.docx");
  EXPECT_EQ(
      linksOf(engine().activeDocument()),
      (std::vector<Link>{
          {"Plan.docx", "KivoError4", "first: a (Plan.docx, paragraph 1: \"template text.\")",
           kTemplate},
          {"Plan.docx", "KivoError4", "second: b (Plan.docx, paragraph 1: \"template text.\")",
           kTemplate}}));
}

// A template's place the run copied into the report, at the same position there (before the
// first REPEAT): the line links to the report, which keeps the bookmark when saved, and its screen
// tip still says the error is the template's.
TEST_F(MessageLogTest, ACopiedTemplatePlaceLinksToTheReportAndSaysItIsTheTemplates) {
  const std::string templateName = makeDocument("Plan.docx", "The same text.");
  KivoMessageLog log;
  log.addMessage(KivoStatus(1, "bad"), "OPEN", 4, 0);
  const std::string reportName = makeDocument("PlanRpt.docx", "The same text.");
  engine().activeDocument().model().addBookmark(u"KivoError4", {4, 4});
  log.addMessage(KivoStatus(2, "failed"), "DISPLAY", 9, 1);
  log.writeToDocument(templateName, reportName);
  EXPECT_EQ(linksOf(engine().activeDocument()),
            (std::vector<Link>{
                {reportName, "KivoError4", "OPEN: bad (Plan.docx, paragraph 1: \"same text.\")",
                 kTemplate},
                {reportName, "KivoError9", "DISPLAY: failed (PlanRpt.docx, paragraph 1: \"text.\")",
                 kReport}}));
}

// The template's bookmarks are not saved with it, so each line says where its place is: the
// paragraph, and the words from the place to the paragraph's end, or else the paragraph's words
// before it.
TEST_F(MessageLogTest, AnEntrySaysWhichParagraphAndWhatWordsAreThere) {
  const std::string wordsFirst = "one two three four five six seven " + std::string(100, 'x');
  const std::string wordsLast = std::string(100, 'x') + " one two three four five six seven";
  const std::string before =
      "Title\rThe plan says: and then more words than a line shows.\rNotes: ";
  makeDocument("Doc.docx", (before + "\r\r" + wordsFirst + "\r" + wordsLast + "\rEnd.").c_str());
  const int notesEnd = static_cast<int>(before.size());
  const int wordsFirstStart = notesEnd + 2;
  const int wordsLastEnd =
      wordsFirstStart + static_cast<int>(wordsFirst.size() + 1 + wordsLast.size());
  const struct {
    int position;
    const char *place;
  } rows[] = {
      {0, "paragraph 1: \"Title\""},
      {21, "paragraph 2: \"and then more words than a...\""},
      // Nothing after the place in its paragraph: the words before it.
      {notesEnd, "paragraph 3: \"Notes:\""},
      {notesEnd + 1, "paragraph 4"},
      // A paragraph longer than what is read of it: the word at the edge may be cut.
      {wordsFirstStart, "paragraph 5: \"one two three four five six...\""},
      {wordsLastEnd, "paragraph 6: \"...one two three four five six...\""},
      {wordsLastEnd + 1, "paragraph 7: \"End.\""},
  };
  KivoMessageLog log;
  for (const auto &row : rows)
    log.addMessage(KivoStatus(), "here", row.position, 0);
  log.writeToDocument("Doc.docx", "");
  Lines expected;
  for (const auto &row : rows)
    expected.push_back(std::string("Kivo: here (Doc.docx, ") + row.place + ")");
  Lines lines;
  for (const std::string &line : paragraphs(engine().activeDocument()))
    if (!line.empty())
      lines.push_back(line);
  EXPECT_EQ(lines, expected);
}

// A message and the status it reports read as one sentence: a full stop gives way to the colon,
// a text that ends in a colon is not given a second one.
TEST_F(MessageLogTest, AnEntryJoinsItsTextAndItsStatusWithOneColon) {
  makeDocument("Doc.docx", "x");
  const struct {
    const char *text;
    const char *message;
    const char *line;
  } rows[] = {
      {"The OPEN command cannot be evaluated.", "The file a.txt was not found.",
       "The OPEN command cannot be evaluated: The file a.txt was not found."},
      {"The picture cannot be evaluated: ", "no file", "The picture cannot be evaluated: no file"},
      {"Loading...", "stopped", "Loading...: stopped"},
      {"The table information is bad", "", "The table information is bad"},
      {"The value [F:a]", "none", "The value [F:a]: none"},
  };
  KivoMessageLog log;
  for (const auto &row : rows)
    log.addMessage(KivoStatus(1, row.message), row.text, 0, 0);
  log.writeToDocument("Doc.docx", "");
  Lines expected;
  for (const auto &row : rows)
    expected.push_back(std::string("Kivo: ") + row.line + " (Doc.docx, paragraph 1: \"x\")");
  Lines lines;
  for (const std::string &line : paragraphs(engine().activeDocument()))
    if (!line.empty())
      lines.push_back(line);
  EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace kivo_test
