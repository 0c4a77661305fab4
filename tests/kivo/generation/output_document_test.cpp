/*
 * Drives KivoOutputDocument, and the KivoWordHypertext writer on its own, against the fixture's
 * Word engine and compares the documents that result. Creation waits for the first write, so the
 * tests count documents around the calls and find the created one as the last in the engine's
 * list. The last argument of a write decides what is active afterwards: 1 goes back to the
 * document active before, 0 stays in the output.
 */
#include "kivo/generation/output_document.h"

#include "host/word/docx/package.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation_support/generation_fixture.h"

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class OutputDocumentTest : public GenerationTest {
protected:
  // The document the output document created: the one added last.
  Lines outputParagraphs() const { return paragraphs(*engine().documents().back()); }
};

TEST_F(OutputDocumentTest, NothingWrittenMeansNoDocument) {
  const std::size_t before = documentCount();
  {
    KivoOutputDocument output("Title");
    KivoStatus status;
    // A number alone does not count as something written: the output stays empty and no document
    // appears.
    output.addNumber(status, 0.5F);
    EXPECT_TRUE(output.isEmpty());
    const KivoStatus notWritten(63, loadString(kMsgOutputDocumentEmpty));
    output.show(status);
    EXPECT_EQ(status, notWritten);
    // Starts again from an OK status, so that the comparison below sees what applyOption reports
    // and not what show left behind.
    status = KivoStatus();
    output.applyOption(status, 1);
    EXPECT_EQ(status, notWritten);
    status = KivoStatus();
    output.complete(status);
    EXPECT_EQ(status, notWritten);
  }
  EXPECT_EQ(documentCount(), before);
}

TEST_F(OutputDocumentTest, FirstWriteCreatesOneDocumentUnderItsTitle) {
  const std::string user = activeCaption();
  const std::size_t before = documentCount();
  KivoOutputDocument output("Title");
  KivoStatus status;
  output.writeText(status, "first", 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  output.writeText(status, "second", 1);
  EXPECT_FALSE(output.isEmpty());
  EXPECT_EQ(documentCount(), before + 1);
  EXPECT_EQ(activeCaption(), user);
  EXPECT_EQ(outputParagraphs(), (Lines{"Title", "", "first", "second"}));
  EXPECT_TRUE(paragraphs(*documentNamed(user)).empty());

  // Without a title there is neither a title paragraph nor the blank one under it, so the empty
  // first paragraph comes from endLine alone.
  KivoOutputDocument untitled;
  untitled.endLine(status, 1);
  untitled.writeText(status, "line", 1);
  EXPECT_EQ(outputParagraphs(), (Lines{"", "line"}));
}

TEST_F(OutputDocumentTest, WritersShowPlainTextWithoutMarkup) {
  // The control characters 8, 0x11 and 0x12 vanish, while numeric escapes become characters: in
  // the fifth row \x5C gives a backslash, \x41 an A and octal \101 another A. A backslash that
  // begins no such escape stays, as in dir\name. The third row's literal is split because the F
  // would otherwise be read as one more hex digit of \x11.
  const std::pair<std::string, std::string> rows[] = {
      {"Kivo\b:\btext", "Kivo:text"},
      {"changed\b-\bold", "changed-old"},
      {"Kivo\b:\bx \x11"
       "Failed: gone\x12",
       "Kivo:x Failed: gone"},
      {"dir\\x5Cname", "dir\\name"},
      {"\\x5C\\x41\\101", "\\AA"},
      {"dir\\name", "dir\\name"},
      {"Отчёт\b:\b報告 — ελληνικά \x11ошибка\x12", "Отчёт:報告 — ελληνικά ошибка"},
      {"", ""},
  };
  KivoOutputDocument output;
  KivoStatus status;
  Lines expected;
  for (const auto &[written, shown] : rows) {
    output.writeText(status, written, 1);
    expected.push_back(shown);
  }
  EXPECT_EQ(outputParagraphs(), expected);

  // The saved package holds every byte of the non-ASCII text.
  output.show(status);
  ASSERT_TRUE(status.isOk());
  const auto saved = saveActiveAs("markup.docx");
  const std::string xml = host::word::docx::Package::open(saved).bytes("word/document.xml");
  EXPECT_NE(xml.find("Отчёт:報告 — ελληνικά ошибка"), std::string::npos);
}

TEST_F(OutputDocumentTest, SwitchingBackIsTheCallersChoice) {
  const std::string user = activeCaption();
  KivoOutputDocument output("Title");
  KivoStatus status;
  output.writeText(status, "stay", 0);
  const std::string outputCaption = activeCaption();
  EXPECT_NE(outputCaption, user);
  // The next write returns to the document that was active before it: the user's, once they
  // went back to it.
  engine().activate(engine().documents().front());
  output.endLine(status, 1);
  EXPECT_EQ(activeCaption(), user);
  output.show(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(activeCaption(), outputCaption);
  output.applyOption(status, 3);
  EXPECT_TRUE(status.isOk());
  output.complete(status);
  EXPECT_TRUE(status.isOk());
}

TEST_F(OutputDocumentTest, AClosedWindowIsNeverWrittenIntoAnotherDocument) {
  const std::string user = activeCaption();
  KivoOutputDocument output("Title");
  KivoStatus status;
  output.writeText(status, "one", 1);
  const std::string firstCaption = engine().documents().back()->model().name;

  // The user closes the output document's window and goes on in their own document.
  engine().closeDocument(*documentNamed(firstCaption), 0);
  engine().activate(engine().documents().front());
  const std::string active = activeCaption();

  output.writeText(status, "two", 1);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(activeCaption(), active);
  EXPECT_TRUE(paragraphs(*documentNamed(user)).empty());
  EXPECT_EQ(documentNamed(firstCaption), nullptr);
  // The replacement is a new document that begins with the title again; the lost line "one" is not
  // written a second time.
  EXPECT_NE(engine().documents().back()->model().name, firstCaption);
  EXPECT_EQ(outputParagraphs(), (Lines{"Title", "", "two"}));
  output.show(status);
  EXPECT_TRUE(status.isOk());
}

TEST_F(OutputDocumentTest, TheWordWriterRefusesAWindowThatIsGone) {
  // Used without KivoOutputDocument around it, the writer makes no replacement: a write to the
  // closed window gives status 13 and leaves the active document's text alone.
  KivoWordHypertext writer;
  KivoStatus status;
  writer.writeText(status, "one", 1);
  engine().closeDocument(*documentNamed(writer.getDocumentName().str()), 0);
  const std::string active = activeCaption();
  const Lines before = activeParagraphs();

  writer.writeText(status, "two", 1);
  EXPECT_EQ(status, KivoStatus(13, loadString(kMsgNoWindowWithCaption)));
  writer.endLine(status, 1);
  EXPECT_EQ(status.getCode(), 13);
  EXPECT_EQ(activeCaption(), active);
  EXPECT_EQ(activeParagraphs(), before);
  writer.show(status);
  EXPECT_EQ(status.getCode(), 13);
}

} // namespace
} // namespace kivo_test
