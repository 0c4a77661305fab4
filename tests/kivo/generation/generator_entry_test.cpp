/*
 * Tests the generator from its entry points: the settings it reads, a batch run over a template
 * that already holds regions, and whole calls of generate() that are refused, completed by an
 * answer, failed or carried through to a saved report. Nobody sits at the screen, so answers to
 * questions are scripted before the run and the message boxes shown are inspected after it. A
 * generator is built on the current document, so each test makes its template first. Results are
 * read from the status, the marker list, the open documents and the report on disk.
 */
#include "kivo/generation/generator_fixture.h"
#include "kivo/word/automation/windows_addins_facade.h"

#include "host/ui/message_box_script.h"
#include "host/word/docx/docx_document.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class GeneratorEntry : public GeneratorTest {
protected:
  // The base fixture is set up first, because the files and the escaped path below are made from
  // its folder.
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    open_ = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
  }
  // Gives the link with the full escaped path, as the templates store it. The lists compared below
  // show the same link with "~" in place of the test folder.
  std::string link(const char *file) const {
    return "FileSys:File:Filename=" + escaped(folderPath(std::string("data/") + file));
  }
  std::string open_;
};

TEST(GenerationOptions, SettingsAreReadAsTheGeneratorUnderstandsThem) {
  // The number is read from the front: blanks and a sign are accepted and reading stops at the
  // first other character, so "  +12abc" gives 12 and "x5" gives 0. A value too large for an int
  // is held at 2147483647, and an absent or empty setting counts as 0.
  const struct {
    const char *value;
    int level;
  } levels[] = {{nullptr, 0}, {"", 0},   {"3", 3},     {"  +12abc", 12},
                {"-2", -2},   {"x5", 0}, {"\t7 8", 7}, {"99999999999", 2147483647}};
  for (const auto &row : levels) {
    ScopedEnv env("MaxRecursionLevel",
                  row.value ? std::optional<std::string>(row.value) : std::nullopt);
    EXPECT_EQ(readGenerationOptions().maxRecursionLevel, row.level)
        << (row.value ? row.value : "(absent)");
  }
  // Only the word TRUE switches a flag on, in any mix of cases. Unlike the numbers, a leading
  // blank is not skipped, so " TRUE" leaves it off.
  const struct {
    const char *value;
    bool on;
  } flags[] = {{nullptr, false}, {"TRUE", true}, {"true", true},  {"True", true},
               {"yes", false},   {"1", false},   {" TRUE", false}};
  for (const auto &row : flags) {
    const std::optional<std::string> value =
        row.value ? std::optional<std::string>(row.value) : std::nullopt;
    // Both variables get the same value, so one table serves both flags. They are restored at the
    // end of each turn of the loop.
    ScopedEnv indent("RecursionIndent", value);
    ScopedEnv marker("ParaMarkerAfterRepeat", value);
    const KivoGenerationOptions options = readGenerationOptions();
    EXPECT_EQ(options.recursionIndent, row.on) << (row.value ? row.value : "(absent)");
    EXPECT_EQ(options.paraMarkerAfterRepeat, row.on) << (row.value ? row.value : "(absent)");
  }
}

TEST_F(GeneratorEntry, BatchModeMatchesTheRegionsOfAnEarlierGeneration) {
  // An earlier run wrote a region for a.txt and one for c.txt, which is gone since; b.txt is new.
  const std::string a = link("a.txt");
  const std::string c = link("c.txt");
  makeTemplate("Plan.docx", {{"OPEN", open_},
                             {"MASTER", kFilesMaster},
                             {"LINK", a},
                             {nullptr, "old a"},
                             {"ENDLINK", a},
                             {"LINK", c},
                             {nullptr, "old c"},
                             {"ENDLINK", c},
                             {"REPEAT", kFiles},
                             {nullptr, "row"},
                             {"ENDREP", kFiles},
                             {"ENDMAST", kFilesMaster}});
  auto generator = firstPass(0, 0);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  const std::string shortA = "FileSys:File:Filename=~\\x2Fdata\\x2Fa\\x2Etxt";
  const std::string shortB = "FileSys:File:Filename=~\\x2Fdata\\x2Fb\\x2Etxt";
  const std::string shortC = "FileSys:File:Filename=~\\x2Fdata\\x2Fc\\x2Etxt";
  // The region for b.txt is put between the two old ones: after a.txt, which was matched, and
  // before c.txt, which no longer has an object.
  EXPECT_EQ(
      listing(generator->getMarkerList()),
      (Lines{open_, kFilesMaster, shortA, "/" + shortA, shortB, "/" + shortB, shortC, "/" + shortC,
             kFiles, std::string("/") + kFiles, std::string("/") + kFilesMaster}));
  KivoMarkerList &markers = generator->getMarkerList();
  // The first pass has moved the list's position, so it is put back before the loop, which runs
  // until it meets an empty marker.
  markers.reset();
  std::vector<std::pair<bool, bool>> words; // marked, mode flag 0, of each LINK marker
  for (KivoMarker *m = &markers.current(); !m->isEmpty(); m = &markers.next())
    if (m->isLink())
      words.emplace_back(m->getMarked(), m->getModeFlag0());
  // Starts and ends both count as links, so three regions give six entries. The pairs for a.txt
  // and b.txt are marked; the pair for c.txt is unmarked and carries mode flag 0 instead.
  EXPECT_EQ(words, (std::vector<std::pair<bool, bool>>{{true, false},
                                                       {true, false},
                                                       {false, false},
                                                       {false, false},
                                                       {false, true},
                                                       {false, true}}));

  // The run kept the template's state as PlanPrev.docx and wrote Plan.docx again: the regions
  // of a.txt and b.txt in order, the one of c.txt and the REPEAT region hidden.
  EXPECT_TRUE(std::filesystem::exists(folderPath("PlanPrev.docx")));
  ASSERT_NE(documentNamed("Plan.docx"), nullptr);
  // Braces show hidden text. The matched region keeps its "old a", while the new one is filled
  // with the REPEAT's "row".
  EXPECT_EQ(rendered(documentNamed("Plan.docx")->model()),
            "[OPEN][MASTER][LINK]old a[ENDLINK][LINK]row[ENDLINK]"
            "[LINK]{old c}[ENDLINK][REPEAT]{row}[ENDREP][ENDMAST]");

  // A report run does not accept regions of an earlier generation in its template.
  ASSERT_EQ(activateWindowByCaption("Plan.docx"), 1);
  // 7 is the message box result for No.
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  auto report = firstPass(1);
  EXPECT_EQ(report->getStatus().getCode(), 23);
  EXPECT_TRUE(report->hasFailed());
}

TEST_F(GeneratorEntry, DocumentsThatCannotBeGeneratedAreRefusedBeforeTheRun) {
  // No commands at all: report runs say so; a batch run just has nothing to do.
  makeDocument("Plain.docx", "No commands here.");
  KivoStatus status;
  KivoDocumentGenerator plain(currentGenDoc(status), 0, 0, 0, 0);
  // A refusal is not an error: generate() answers an OK status, and the message box is the only
  // sign that nothing was done.
  EXPECT_TRUE(plain.generate(1, "", 0, 0, 0).isOk());
  auto shown = host::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0].messageId, std::optional<host::ui::UINT>(kMsgNoCommands));

  // Unsaved changes and No to the question: nothing is saved, nothing generated.
  host::ui::ResetMessageBoxes();
  makeTemplate("Plan.docx", {{"OPEN", open_},
                             {"MASTER", kFilesMaster},
                             {"REPEAT", kFiles},
                             {"ENDREP", kFiles},
                             {"ENDMAST", kFilesMaster}});
  // makeTemplate() leaves a saved document, so this edit is what brings up the question about
  // saving.
  insertTextAtSelection("changed", 0);
  host::ui::ScriptAnswerForMessage(kMsgSaveBeforeReport, 7);
  KivoDocumentGenerator declined(currentGenDoc(status), 0, 0, 0, 0);
  EXPECT_TRUE(declined.generate(1, "", 0, 0, 0).isOk());
  // An empty list shows that the run stopped before it collected the template's markers.
  EXPECT_EQ(declined.getMarkerList().getCount(), 0);
  EXPECT_TRUE(hasUnsavedChanges());
}

TEST_F(GeneratorEntry, AnOpenWithEmptyArgumentsIsCompletedBeforeTheRun) {
  makeTemplate("Ask.docx", {{"OPEN", "C:Dir:FileSys:Directory:Filename=^S"},
                            {"MASTER", kFilesMaster},
                            {"REPEAT", kFiles},
                            {"ENDREP", kFiles},
                            {"ENDMAST", kFilesMaster}});
  KivoStatus status;
  // Without an answer the headless editor cancels: no run.
  KivoDocumentGenerator cancelled(currentGenDoc(status), 0, 0, 0, 0);
  // The status is left unchecked; the empty list is the proof that cancelling stopped the run.
  cancelled.generate(1, "", 0, 0, 0);
  EXPECT_EQ(cancelled.getMarkerList().getCount(), 0);

  // The answer gives the plain path. The completed marker must equal open_, so the path has been
  // escaped and put behind "^S" on the way.
  scriptOpenEditorAnswer(KivoString("Filename=" + folderPath("data")));
  KivoDocumentGenerator answered(currentGenDoc(status), 0, 0, 0, 0);
  answered.generate(1, "", 0, 0, 0);
  EXPECT_TRUE(answered.getStatus().isOk()) << answered.getStatus().getMessage();
  const Lines markers = listing(answered.getMarkerList());
  ASSERT_FALSE(markers.empty());
  EXPECT_EQ(markers[0], open_);
  // Counts link starts for a.txt and b.txt. End markers are listed with a leading "/" and so fail
  // the prefix test.
  EXPECT_EQ(
      std::count_if(markers.begin(), markers.end(),
                    [](const std::string &line) { return line.rfind("FileSys:File", 0) == 0; }),
      2);
  EXPECT_FALSE(hasUnsavedChanges()) << "the completed command is saved with the document";
}

// A remote report's folder setting that names a file leaves the report's name unexaminable: the
// run fails with that reason, told once, and no answer is said to have been given.
TEST_F(GeneratorEntry, AReportFolderThatIsAFileFailsTheRunWithThatReason) {
  // A regular file takes the name of the report folder, so a path below it, reports/PlanRpt.docx,
  // cannot be looked up.
  folder_.write("reports", "a file");
  ScopedEnv reports("GeneratedRptDir", folderPath("reports"));
  makeTemplate("Plan.docx", {{"OPEN", open_}, {nullptr, "Files"}});
  host::ui::ResetMessageBoxes();
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  // Mode 2 is the remote report's run, the one that takes its folder from GeneratedRptDir.
  generator.generate(2, "", 0, 0, 0);
  const std::string told = "The file " + folderPath("reports/PlanRpt.docx") +
                           " cannot be examined, so the document was not saved.";
  // The status must carry the full sentence with the report's path, and the first box shown must
  // be the message for the same reason.
  EXPECT_EQ(generator.getStatus().getMessage().str(), told);
  const auto shown = host::ui::ShownMessageBoxes();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].messageId, std::optional<host::ui::UINT>(kMsgFileCannotBeExamined));
}

// A run that does not keep its list drops each region it has written and named: the same report
// for regions of values, for a value with a line break (written pair by pair), and for nested
// levels whose regions hold a MASTER (kept until the end).
TEST_F(GeneratorEntry, ARunThatNeedNotKeepItsMarkersWritesTheSameReportWithout) {
  // Points the remote report's folder at the test folder, so the reports of both modes are found
  // in one place.
  ScopedEnv reports("GeneratedRptDir", folderPath());
  // The line break makes this value span two paragraphs in the "Values" case.
  folder_.write("data/c.txt", "gamma\ndelta");
  for (const char *folder : {"tree/x/y/z", "tree/w"})
    std::filesystem::create_directories(folderPath(folder));
  // Two repeats joined by "|": folders of Dir, then folders of each Sub. The tree is three folders
  // deep on one side and one on the other, so the regions nest to different depths.
  const std::string sub = "R:Sub:FileSys:Directory:Dir:FileSys:Directory:N=Contents:|Sub2:FileSys:"
                          "Directory:Sub:FileSys:Directory:N=Contents:";
  const std::string subName = "F:Sub:FileSys:Directory::SimpleName:SAAA:";
  const struct {
    const char *name;
    std::vector<Piece> pieces;
    const char *shown;
  } cases[] = {
      {"Values",
       {{"OPEN", open_},
        {nullptr, "Files:"},
        {"MASTER", kFilesMaster},
        {"REPEAT", kFiles},
        {nullptr, " "},
        {"DISPLAY", kFileName},
        {nullptr, "name"},
        {"ENDDISP", kFileName},
        {nullptr, "="},
        {"DISPLAY", kFileText},
        {nullptr, "text"},
        {"ENDDISP", kFileText},
        {"ENDREP", kFiles},
        {"ENDMAST", kFilesMaster}},
       "a.txt=alpha"},
      {"Levels",
       {{"OPEN", "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("tree"))},
        {"MASTER", "M" + sub.substr(1)},
        {"REPEAT", sub},
        {"DISPLAY", subName},
        {nullptr, "name"},
        {"ENDDISP", subName},
        {"ENDREP", sub},
        {"ENDMAST", "M" + sub.substr(1)}},
       "z"},
  };
  // Mode 1 is Generate Report's and Getting Started's run, mode 2 a remote report's.
  for (const auto &example : cases)
    for (const int mode : {1, 2}) {
      // Filled in loop order: texts[0] is the run that kept its markers, texts[1] the one that
      // released them.
      std::vector<std::string> texts;
      for (const bool keeps : {true, false}) {
        // Each combination gets its own name, such as "ValuesKept1", so no run finds the report of
        // another.
        const std::string name =
            example.name + std::string(keeps ? "Kept" : "Released") + std::to_string(mode);
        makeTemplate(name + ".docx", example.pieces);
        KivoStatus status;
        KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
        generator.setKeepsMarkersAfterRun(keeps);
        EXPECT_TRUE(generator.generate(mode, "", 0, 0, 0).isOk());
        EXPECT_FALSE(generator.hasFailed()) << name;
        // Compares two truths: the list must be empty when markers are released and must not be
        // empty when they are kept.
        EXPECT_EQ(generator.getMarkerList().getCount() == 0, !keeps) << name;
        const std::filesystem::path report = folder_.path() / (name + "Rpt.docx");
        ASSERT_TRUE(std::filesystem::exists(report)) << name;
        // The report is read back from disk, so the comparison covers what was saved and not the
        // document still open.
        texts.push_back(rendered(*host::word::docx::openDocx(report).document, true));
        // Closes the template and the report, so the next run starts with no window open.
        while (getWindowCount() > 0)
          closeActiveDocument(0);
      }
      // Guards the comparison below, which two equally empty reports would also pass. The "z" of
      // the second case is the deepest folder, so the run has to reach the third level.
      EXPECT_NE(texts[0].find(example.shown), std::string::npos) << texts[0];
      EXPECT_EQ(texts[1], texts[0]) << example.name << " in mode " << mode;
    }
}

} // namespace
} // namespace kivo_test
