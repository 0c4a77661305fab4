// Values that cannot be written and runs that stop short: a DISPLAY that cannot be read or
// evaluated costs its own value and nothing else, while a run that stops in its second pass
// saves a report that cannot pass for a whole one. Templates are typed into the engine and
// saved as .docx, generated through the generator's entry, and read back from their files.
#include "kivo/generation/generator_fixture.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <filesystem>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class FailingValues : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
  }

  std::string open() const {
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
  }

  // "Files: " and a REPEAT over the data folder's files whose region holds the pieces, then
  // " end." in the REPEAT's paragraph and a paragraph after it.
  void makeFilesTemplate(const std::string &name, const std::vector<Piece> &region) {
    std::vector<Piece> pieces = {
        {nullptr, "Files: "}, {"OPEN", open()}, {"MASTER", kFilesMaster}, {"REPEAT", kFiles}};
    pieces.insert(pieces.end(), region.begin(), region.end());
    pieces.insert(
        pieces.end(),
        {{"ENDREP", kFiles}, {"ENDMAST", kFilesMaster}, {nullptr, " end.\rAfter the files."}});
    makeTemplate(name, pieces);
  }

  std::unique_ptr<KivoDocumentGenerator> generate(int mode) {
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
    KivoStatus status;
    auto generator = std::make_unique<KivoDocumentGenerator>(currentGenDoc(status), 0, 0, 0, 0);
    EXPECT_TRUE(generator->generate(mode, "", 0, 0, 0).isOk());
    return generator;
  }

  // The report as its file holds it, after the structural check.
  std::string report(const std::string &fileName, bool texts = false) const {
    const fs::path path = folder_.path() / fileName;
    if (!fs::exists(path)) {
      ADD_FAILURE() << fileName << " was not written";
      return "";
    }
    const std::vector<std::string> problems = host::word::docx::checkStructure(path);
    EXPECT_TRUE(problems.empty()) << fileName << ": " << problems.front();
    return rendered(*host::word::docx::openDocx(path).document, texts);
  }

  // The report a run left open and unsaved, as the person sees it; empty when none is open.
  std::string openReport(const std::string &fileName, bool texts = false) {
    for (const auto &document : engine().documents())
      if (fs::path(document->model().fullName).filename() == fileName)
        return rendered(document->model(), texts);
    ADD_FAILURE() << fileName << " is not open";
    return "";
  }

  // The lines of the run's log after its title, and the files its links lead into; the run
  // leaves its log active.
  // The entries without the place each ends with, which the log's own tests check.
  Lines logEntries() const {
    const Lines lines = logLines(engine().activeDocument());
    Lines entries;
    for (auto line = lines.begin() + 1; line != lines.end(); ++line)
      entries.push_back(line->substr(0, line->rfind(" (")));
    return entries;
  }
  Lines linkTargets() const {
    const host::word::Document &log = engine().activeDocument().model();
    Lines targets;
    for (const host::word::Field *link : log.hyperlinks()) {
      const std::string code = host::com::utf8FromUtf16(log.fieldCode(*link));
      const std::size_t quote = code.find('"');
      const std::string target = code.substr(quote + 1, code.find('"', quote + 1) - quote - 1);
      targets.push_back(fs::path(target).filename().string());
    }
    return targets;
  }

  static std::vector<host::ui::UINT> shownIds() {
    std::vector<host::ui::UINT> ids;
    for (const host::ui::ShownMessageBox &box : host::ui::ShownMessageBoxes())
      ids.push_back(box.messageId.value_or(0));
    return ids;
  }
};

TEST_F(FailingValues, ADisplayThatCannotBeWrittenCostsOnlyItsValue) {
  const std::string unbound = "F:Nobody:FileSys:File::SimpleName:SAAA:";
  const std::string lacking = "F:Files:FileSys:File::Colour:SAAA:";
  const struct {
    const char *name;
    std::string command;
    std::string line;
    // After the template's name: each line leads into the report, where the value failed or
    // where the run copied the template's faulty command.
    const char *linksInto;
  } cases[] = {
      {"cannot be read", "F:broken",
       "Kivo: " + loadString(kMsgDisplayNotDecoded).str() +
           " [F:broken]: " + loadString(kMsgDisplayMalformed, "Field").str(),
       "Rpt.docx"},
      {"names an attribute its class lacks", lacking,
       "Kivo: " + loadString(kMsgDisplayNotDecoded).str() + " [" + lacking +
           "]: The class has no attribute named Colour. kivo schema FileSys File lists its "
           "attributes and relationships.",
       "Rpt.docx"},
      {"cannot be evaluated", unbound,
       "Kivo: " + loadString(kMsgValueNotEvaluated).str() + " " + unbound + " " +
           loadString(kMsgNameNotOpened, "Nobody").str(),
       "Rpt.docx"},
  };
  int number = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Value" + std::to_string(++number);
    makeFilesTemplate(name + ".docx", {{nullptr, "- "},
                                       {"DISPLAY", kFileName},
                                       {nullptr, "n"},
                                       {"ENDDISP", kFileName},
                                       {nullptr, " has "},
                                       {"DISPLAY", c.command},
                                       {nullptr, "v"},
                                       {"ENDDISP", c.command},
                                       {nullptr, ";"}});
    // In a new report every object and the text after the region are there, the value and
    // its comment are not.
    (void)generate(1);
    EXPECT_EQ(report(name + "Rpt.docx"),
              "Files: [OPEN][REPEAT]- a.txt has ;[REPEAT]- b.txt has ; end.|After the files.");
    // One line for both objects, leading to the first one's place and saying what it cost.
    const std::string target = name + c.linksInto;
    const Lines lines = logLines(engine().activeDocument());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind(c.line + " (", 0), 0u) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(") (the same in 2 records)")) << lines[1];
    EXPECT_EQ(linkTargets(), (Lines{target}));
    EXPECT_EQ(shownIds(), std::vector<host::ui::UINT>{kMsgLogQuestion});

    // In place the DISPLAY stays, empty, so that the document generates again.
    ASSERT_EQ(activateWindowByCaption(name + ".docx"), 1);
    (void)generate(0);
    const std::string inPlace = report(name + ".docx");
    EXPECT_EQ(inPlace.substr(inPlace.rfind("[ENDLINK]")),
              "[ENDLINK][REPEAT]{- }[DISPLAY]{n}[ENDDISP]{ has }[DISPLAY]{v}[ENDDISP]{;}[ENDREP]"
              "[ENDMAST] end.|After the files.");
    EXPECT_NE(inPlace.find("[LINK]- [DISPLAY]b.txt[ENDDISP] has [DISPLAY][ENDDISP];[ENDLINK]"),
              std::string::npos)
        << inPlace;
  }
}

TEST_F(FailingValues, AReportThatStopsShortSaysWhereAndKeepsNoCommand) {
  // The DISPLAY after the REPEAT has no END: the run stops at the text before it.
  makeTemplate("Stop.docx", {{nullptr, "Files: "},
                             {"OPEN", open()},
                             {"MASTER", kFilesMaster},
                             {"REPEAT", kFiles},
                             {"DISPLAY", kFileName},
                             {nullptr, "n"},
                             {"ENDDISP", kFileName},
                             {nullptr, ";"},
                             {"ENDREP", kFiles},
                             {"ENDMAST", kFilesMaster},
                             {nullptr, " end.\rFolder "},
                             {"DISPLAY", "F:Dir:FileSys:Directory::SimpleName:SAAA:"},
                             {nullptr, "x"},
                             {"OPEN", open()},
                             {nullptr, " after."}});
  auto generator = generate(1);
  EXPECT_TRUE(generator->hasFailed());
  // Nothing is saved: the report stays open for the person, marked where it stops.
  EXPECT_FALSE(fs::exists(folder_.path() / "StopRpt.docx"));
  const std::string words = "Files: a.txt;b.txt;";
  EXPECT_EQ(openReport("StopRpt.docx"), "Files: [OPEN][REPEAT]a.txt;[REPEAT]b.txt;|" +
                                            loadString(kMsgReportIncomplete, words).str());
  // The regions written name their objects, as in a whole report; no comment holds a REPEAT.
  const std::string texts = openReport("StopRpt.docx", true);
  EXPECT_NE(texts.find("[REPEAT:FileSys:File:Filename=~" + escaped("/data/b.txt") + "]b.txt;"),
            std::string::npos)
      << texts;
  EXPECT_EQ(texts.find(":R:"), std::string::npos) << texts;
  EXPECT_EQ(logEntries(), (Lines{"Kivo: " + loadString(kMsgDisplayWithoutEnd).str(),
                                 "Kivo: " + loadString(kMsgReportIncomplete, words).str()}));
  EXPECT_EQ(linkTargets(), (Lines{"Stop.docx", "StopRpt.docx"}));
  const auto shown = host::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0].messageId, std::optional<host::ui::UINT>(kMsgReportIncomplete));
  EXPECT_EQ(shown[0].text, loadString(kMsgReportIncomplete, words).str());
  EXPECT_EQ(shown[1].messageId, std::optional<host::ui::UINT>(kMsgLogQuestion));
}

} // namespace
} // namespace kivo_test
