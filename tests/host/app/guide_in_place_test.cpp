// The template guide's road to a document kept in place, followed as written: its commands run
// in the document's folder as the guide gives them, then what it says a later run shows, and
// the words of the dialog its menu command opens.
#include "host/app/kivo_program.h"
#include "host/app/shown_layout.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The guide's passage on generating in place, its markup left in.
std::string inPlacePassage() {
  const std::string guide =
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html");
  const std::size_t start = guide.find("<li id=\"in-place\">");
  if (start == std::string::npos)
    return {};
  return guide.substr(start, guide.find("</li>", start) - start);
}

// The passage as a person reads it: no markup, the entities read, one blank between words.
std::string readable(const std::string &html) {
  std::string text;
  bool inTag = false;
  for (const char c : html) {
    if (c == '<')
      inTag = true;
    else if (c == '>')
      inTag = false;
    else if (!inTag)
      text += c == '\n' ? ' ' : c;
  }
  for (std::size_t at = text.find("&amp;"); at != std::string::npos; at = text.find("&amp;", at))
    text.replace(at, 5, "&");
  for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at))
    text.erase(at, 1);
  return text;
}

// The command lines of the passage's <pre> blocks, in order, each parted at its blanks.
std::vector<std::vector<std::string>> commandsOf(const std::string &passage) {
  std::vector<std::vector<std::string>> commands;
  for (std::size_t at = passage.find("<pre>"); at != std::string::npos;
       at = passage.find("<pre>", at + 1)) {
    const std::size_t from = at + 5;
    std::istringstream line(passage.substr(from, passage.find("</pre>", from) - from));
    std::vector<std::string> words;
    for (std::string word; line >> word;)
      words.push_back(word);
    commands.push_back(words);
  }
  return commands;
}

class GuideInPlace : public KivoMenuTest {
protected:
  void writePeople(const std::string &records) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << "#FIELD_DELIMITER ,\n"
                                                                   << records;
  }

  // Runs a command of the guide's as it stands, in the document's folder.
  KivoRun runAsWritten(const std::vector<std::string> &command) {
    EXPECT_FALSE(command.empty());
    if (command.empty() || command.front() != "kivo")
      return {};
    return run(std::vector<std::string>(command.begin() + 1, command.end()), {}, folder_.path());
  }

  fs::path plan() const { return folder_.path() / "Plan.docx"; }

  std::string seen() const {
    const auto read = host::word::docx::openDocx(plan());
    return ShownLayout(*read.document).text();
  }
  // The whole text of the document, hidden text included.
  std::string held() const {
    const auto read = host::word::docx::openDocx(plan());
    return host::com::utf8FromUtf16(read.document->rawText({0, read.document->length()}));
  }
};

// The two commands work as the guide gives them, and a later run shows what it says: a kept
// record stays where it was though its sort key changed, one that left is hidden but kept in the
// document, a new one is added.
TEST_F(GuideInPlace, TheGuidesCommandsRunAsWrittenAndALaterRunShowsWhatItSays) {
  const std::string passage = inPlacePassage();
  ASSERT_FALSE(passage.empty());
  const std::vector<std::vector<std::string>> commands = commandsOf(passage);
  ASSERT_EQ(commands.size(), 2u) << passage;
  const std::string text = readable(passage);
  const std::string script = "click \"OK\"";
  EXPECT_THAT(text, HasSubstr("a file ok.txt that holds the line " + script));

  const Records rows("Row", "People", ":::FileSys:FileRecord::Field02");
  writeTemplate(plan(), openFile("People", "people.csv") + "People\n" + rows.start() +
                            rows.field(2) + "\n" + rows.end() + "End\n");
  std::ofstream(folder_.path() / "ok.txt") << script << "\n";
  writePeople("P1,Ann\nP2,Bob\nP3,Cleo\n");

  const KivoRun first = runAsWritten(commands[0]);
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_TRUE(fs::exists(folder_.path() / "PlanPrev.docx"));
  EXPECT_EQ(seen(), "People\nAnn\nBob\nCleo\nEnd\n");

  // Ann's sort key changes so that she would sort last; Bob leaves; Dan comes.
  writePeople("P1,Zoe\nP3,Cleo\nP4,Dan\n");
  const KivoRun later = runAsWritten(commands[1]);
  EXPECT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(later.err, "kivo: message: The document " +
                           (folder_.path() / "PlanPrev.docx").string() +
                           " already exists. Continue? [Yes]\n");
  const std::string shown = seen();
  EXPECT_EQ(shown.substr(0, shown.find("Cleo")), "People\nZoe\n");
  EXPECT_THAT(shown, testing::Not(HasSubstr("Bob")));
  EXPECT_THAT(shown, HasSubstr("Dan\n"));
  EXPECT_THAT(held(), HasSubstr("Bob"));
  EXPECT_THAT(text, HasSubstr("each record that stays keeps its place, even when its sort key "
                              "changed"));
  EXPECT_THAT(text, HasSubstr("a record that left the data is hidden, not removed"));
  EXPECT_THAT(text, HasSubstr("the document grows by the records that left"));
  // The README names the same road.
  std::string generateLine;
  for (const std::string &word : commands[0])
    generateLine += (generateLine.empty() ? "" : " ") + word;
  EXPECT_THAT(readFile(std::string(KIVO_SOURCE_DIR) + "/README.md"),
              HasSubstr("`" + generateLine + "`"));
}

// The dialog's line under its boxes says what OK does with the document: generate it in place.
// Nobody answering it cancels it, as the guide says.
TEST_F(GuideInPlace, TheGeneratorDialogSaysThatOkGeneratesTheDocumentInPlace) {
  const Records rows("Row", "People");
  writeTemplate(plan(), openFile("People", "people.csv") + "People\n" + rows.start() +
                            rows.field(2) + "\n" + rows.end() + "End\n");
  writePeople("P1,Ann\n");
  ASSERT_EQ(run({"run", "GenerateBatch", plan().string(), "--save"}).status, 0);
  // Without the earlier copy, OK asks nothing more.
  fs::remove(folder_.path() / "PlanPrev.docx");
  int status = -1;
  const std::string shown =
      runOnTerminal({"menu", "3", plan().string()},
                    {{"Kivo Generator", "click \"OK\""}, {"\n> ", "close"}}, status);
  EXPECT_THAT(shown, HasSubstr("OK generates this document in place: it keeps its commands, the "
                               "regions written before keep their places, and its state before "
                               "the run is saved as PlanPrev.docx."));
  EXPECT_THAT(shown, testing::Not(HasSubstr("written beside the template")));
  const KivoRun unanswered = run({"menu", "3", plan().string(), "--save"});
  EXPECT_EQ(unanswered.status, 1);
  EXPECT_THAT(unanswered.err, HasSubstr("Kivo Generator [Cancel]: nobody was there to answer it"));
}

} // namespace
} // namespace kivo_test
