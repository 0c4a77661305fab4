// The passes that prepare a template's markers before the walk, through the generator's entry on
// templates saved as .docx over a real folder: the arguments of a remote report, the values of
// prompted conditions, and the upgrade that rewrites a document's markers in the current form.
#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "host/word/interfaces/word_calls.h"
#include "kivo/command/connector.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/condition_prompt.h"
#include "kivo/generation/marker_preparation.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"

#include "host/com/bstr.h"
#include "host/word/docx/docx_document.h"

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

// Runs the marker preparation passes on small templates and checks both the generator's marker
// list and the saved documents. The fixture writes two data files, builds a template whose OPEN,
// MASTER, REPEAT and DISPLAY commands walk them, runs the generator, and reads back the report
// text or the comments of the active document. Answers to prompts and message boxes are scripted
// state outside the fixture, so a test queues them before the call that asks. Because the comments
// are read from whichever document is active, a test brings its template to the front again after
// a run that may have opened another.
class PreparationPasses : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    // A default answer for the log question, so that a run with messages does not depend on an
    // unscripted box. The upgrade test replaces it with 6 before it searches the log.
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
    // Cleared here and again in TearDown, because an answer left over from one test would be taken
    // by the next prompt in another.
    clearConditionPromptAnswers();
  }
  void TearDown() override {
    clearConditionPromptAnswers();
    GeneratorTest::TearDown();
  }

  std::string open() const {
    // The path is escaped because it becomes part of a command whose fields are split by
    // punctuation. The expected marker texts use this same escaped form, so they can be compared
    // directly.
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
  }
  // A REPEAT over the folder's files with the condition, and its MASTER with the tail.
  static std::string repeat(const std::string &condition) {
    return std::string(kFiles) + condition;
  }
  // Start and end comments of a command carry the same text, and the MASTER is the REPEAT's text
  // with its first letter changed to M: "R:Files..." gives "M:Files...". The repeat text must not
  // be empty, since substr(1) would throw.
  std::vector<Piece> filesTemplate(const std::string &openText, const std::string &repeatText,
                                   const std::string &masterTail = "") const {
    const std::string master = "M" + repeatText.substr(1) + masterTail;
    return {{nullptr, "Files:"},      {"OPEN", openText}, {"MASTER", master},
            {"REPEAT", repeatText},   {nullptr, " "},     {"DISPLAY", kFileName},
            {nullptr, "name"},        {"ENDDISP", kFileName},
            {"ENDREP", repeatText},   {"ENDMAST", master}, {nullptr, "."}};
  }
  std::unique_ptr<KivoDocumentGenerator> generate(int mode, const std::string &arguments = "") {
    KivoStatus status;
    auto generator = std::make_unique<KivoDocumentGenerator>(currentGenDoc(status), 0, 0, 0, 0);
    // An OK status is expected even of a run that is cancelled, so callers look at hasFailed and
    // isCancelled for the outcome. The generator is returned so that its marker list can still be
    // read.
    EXPECT_TRUE(generator->generate(mode, KivoString(arguments), 0, 0, 0).isOk());
    return generator;
  }
  std::string reportText(const std::string &fileName) const {
    const std::filesystem::path path = folder_.path() / fileName;
    if (!std::filesystem::exists(path)) {
      // A missing report yields a plain text instead of an exception, so the comparison fails with
      // a readable difference.
      return "(none)";
    }
    return rendered(*host::word::docx::openDocx(path).document);
  }
  // The comment texts of the active document, in order.
  static Lines commentTexts() {
    using namespace host::word::automation;
    Lines texts;
    const auto comments = getActiveDocumentComments();
    const LONG count = wordGet(comments, &Comments::get_Count);
    // Word collections count from 1, so the loop runs up to and including count.
    for (LONG i = 1; i <= count; ++i) {
      const auto range = wordGet(wordGet(comments, &Comments::Item, i), &Comment::get_Range);
      texts.push_back(host::com::utf8FromUtf16(wordGet(range, &Range::get_Text)));
    }
    return texts;
  }
};

TEST_F(PreparationPasses, RemoteArgumentItemsAreRenamedByPositionAndKeepTheirValues) {
  KivoStatus status;
  const Connector open(status, KivoString("C:Dir:FileSys:Directory:Filename=^Sx"));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const auto &attributes = Connector::getArgumentAttributes(open.getClass());
  // The expected names in the table below rest on the first attribute being Filename, so the test
  // stops here if that changes.
  ASSERT_EQ(attributes[0].getAlias().str(), "Filename");
  const struct {
    const char *given;
    const char *named;
  } rows[] = {
      {"x=abc", "Filename=abc"},
      {"Filename=/a/b", "Filename=/a/b"},
      // Only the value's first '=' ends the name.
      {"x=a=b", "Filename=a=b"},
      // An item without '=' is dropped; items beyond the attributes are not read.
      {"abc", ""},
      {"x=1,y=2", "Filename=1"},
      {"", ""},
  };
  for (const auto &row : rows) {
    // The call rewrites its text in place, so each row starts from a fresh copy. For "x=a=b" the
    // name "x" gives way to "Filename" and the rest, "=a=b", stays.
    KivoString text(row.given);
    nameRemoteArguments(text, attributes);
    EXPECT_EQ(text.str(), row.named) << row.given;
  }
}

TEST_F(PreparationPasses, ARemoteReportFillsTheEmptyArgumentsOfItsOpen) {
  // Reports of these runs go to the test folder, which is where reportText looks for them.
  ScopedEnv reports("GeneratedRptDir", folderPath());
  const std::string emptyOpen = "C:Dir:FileSys:Directory:Filename=^S";
  const std::string folder = folderPath("data");
  const struct {
    const char *name;
    std::string arguments;
    bool filled;
  } cases[] = {
      // The domain named in other letters is the class's domain all the same.
      {"Case", "filesys:Directory:x=" + folder, true},
      {"Exact", "FileSys:Directory:Folder=" + folder, true},
      // The class named by a later entry, which leaves its domain out.
      {"Later", "FileSys:File:Filename=/nowhere|Directory:x=" + folder, true},
      // Another domain's class of that name leaves the command as it was.
      {"Other", "Elsewhere:Directory:x=" + folder, false},
  };
  for (const auto &c : cases) {
    // Each case has its own template name, so one case's report cannot stand in for another's.
    makeTemplate(std::string(c.name) + ".docx", filesTemplate(emptyOpen, kFiles));
    auto generator = generate(2, c.arguments);
    const Lines markers = listing(generator->getMarkerList());
    ASSERT_FALSE(markers.empty()) << c.name;
    // The OPEN is the first marker. The argument gives the folder unescaped and under the name
    // "x", yet the filled command equals open(), with the attribute's own name and the escaped
    // path.
    EXPECT_EQ(markers[0], c.filled ? open() : emptyOpen) << c.name;
    if (c.filled) {
      EXPECT_FALSE(generator->hasFailed()) << c.name;
      EXPECT_EQ(reportText(std::string(c.name) + "Rpt.docx"), "Files:[OPEN][REPEAT] a.txt[REPEAT] b.txt.")
          << c.name;
    }
    closeActiveDocument(0);
  }
}

TEST_F(PreparationPasses, AnOpenOfAClassTheTextDoesNotNameGoesToTheOpenEditor) {
  ScopedEnv reports("GeneratedRptDir", folderPath());
  makeTemplate("Asked.docx", filesTemplate("C:Dir:FileSys:Directory:Filename=^S", kFiles));
  // The text names only FileSys:File while the OPEN is of Directory, so the value has to come from
  // this scripted answer, queued before the run.
  scriptOpenEditorAnswer(KivoString("Filename=" + folderPath("data")));
  auto generator = generate(2, "FileSys:File:Filename=/nowhere");
  EXPECT_FALSE(generator->hasFailed());
  EXPECT_EQ(listing(generator->getMarkerList())[0], open());
  EXPECT_EQ(reportText("AskedRpt.docx"), "Files:[OPEN][REPEAT] a.txt[REPEAT] b.txt.");
}

// The prompted comparison: a file's simple name equal to the value asked for.
const std::string kNamePrompt = std::string("==A:FileSys:File::SimpleName:S") + kPromptMarker;

TEST_F(PreparationPasses, PromptedValuesHoldForOneRunAndLeaveTheTemplateAsItWas) {
  const std::string prompted = repeat(kNamePrompt);
  makeTemplate("Ask.docx", filesTemplate(open(), prompted));
  // Taken while the template is still active, as the reference for the two later comparisons.
  const Lines before = commentTexts();

  scriptConditionPromptAnswer({KivoString("b.txt")});
  auto answered = generate(1);
  EXPECT_FALSE(answered->hasFailed());
  EXPECT_FALSE(answered->isCancelled());
  EXPECT_EQ(reportText("AskRpt.docx"), "Files:[OPEN][REPEAT] b.txt.");
  // START, END, MASTER and MASTER END carry the value in the list.
  const std::string withValue = repeat("==A:FileSys:File::SimpleName:Sb\\x2Etxt");
  const Lines markers = listing(answered->getMarkerList());
  // The MASTER and REPEAT texts are each expected once as a start and once, with a leading slash,
  // as an end. The answer "b.txt" stands in them as "b\x2Etxt", in place of the prompt marker.
  for (const std::string &text : {withValue, "M" + withValue.substr(1)}) {
    EXPECT_EQ(std::count(markers.begin(), markers.end(), text), 1) << text;
    EXPECT_EQ(std::count(markers.begin(), markers.end(), "/" + text), 1) << text;
  }
  // The finished report is in front after the run, so the template must be activated before its
  // comments are read.
  ASSERT_EQ(activateWindowByCaption("Ask.docx"), 1);
  EXPECT_EQ(commentTexts(), before) << "the template's comments are not changed";

  // Asked again, another answer; without one the headless prompt cancels the run.
  std::filesystem::remove(folder_.path() / "AskRpt.docx");
  // The single scripted answer was used up by the first run, so this prompt finds none. That the
  // prompt appears at all shows the earlier value was not kept in the template.
  auto cancelled = generate(1);
  EXPECT_TRUE(cancelled->isCancelled());
  EXPECT_FALSE(cancelled->hasFailed());
  // The first run's report was deleted beforehand, so a file here could only come from the
  // cancelled run.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "AskRpt.docx"))
      << "a cancelled prompt leaves no report";
  EXPECT_EQ(commentTexts(), before);
}

TEST_F(PreparationPasses, ThePromptPassKeepsTailsAndSkipsCommandsWithoutPrompts) {
  // Two prompted comparisons of one REPEAT are asked last first; a LIMIT has its own prompt; a
  // REPEAT without prompts keeps its text exactly.
  const std::string two = repeat("A==A:FileSys:File::SimpleName:S" + std::string(1, kPromptMarker) +
                                 ":!=A:FileSys:File::Text:S" + std::string(1, kPromptMarker));
  const std::string limit =
      std::string("S:Big:FileSys:File:Files:FileSys:File::>A:FileSys:File::SimpleName:S") +
      kPromptMarker;
  const std::string plain = "R:Sub:FileSys:File:Dir:FileSys:Directory:N=Contents:";
  makeTemplate("Tail.docx",
               {{"OPEN", open()}, {"MASTER", "M" + two.substr(1) + "TABLEINFO:A:1:"},
                {"REPEAT", two}, {"LIMIT", limit}, {nullptr, "x"}, {"ENDLIM", limit},
                {"ENDREP", two}, {"ENDMAST", "M" + two.substr(1) + "TABLEINFO:A:1:"},
                {"MASTER", "M" + plain.substr(1)}, {"REPEAT", plain}, {"ENDREP", plain},
                {"ENDMAST", "M" + plain.substr(1)}});
  // The marker list is loaded from the comment cache, so the cache must be filled from the new
  // template first.
  cacheAllComments();
  KivoMarkerList markers;
  ASSERT_EQ(markers.load(getCachedComments().get(), 1), 1);
  // One entry answers one command, with its values in the order asked. The last comparison is
  // asked first, so "second" goes to Text and "first" to SimpleName; the LIMIT takes the next
  // entry, "12".
  scriptConditionPromptAnswer({KivoString("second"), KivoString("first")});
  scriptConditionPromptAnswer({KivoString("12")});
  KivoStatus status;
  EXPECT_TRUE(promptMarkerConditions(markers, status, [] { return false; }));
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  const std::string answered =
      repeat("A==A:FileSys:File::SimpleName:Sfirst:!=A:FileSys:File::Text:Ssecond");
  const std::string answeredLimit =
      "S:Big:FileSys:File:Files:FileSys:File::>A:FileSys:File::SimpleName:S12";
  // In the template TABLEINFO follows the prompt marker directly. After the answer a colon stands
  // between them, giving "Ssecond:TABLEINFO", so the value does not run into the tail.
  const std::string master = "M" + answered.substr(1) + ":TABLEINFO:A:1:";
  EXPECT_EQ(listing(markers),
            (Lines{open(), master, answered, answeredLimit, "/" + answeredLimit, "/" + answered,
                   "/" + master, "M" + plain.substr(1), plain, "/" + plain,
                   "/M" + plain.substr(1)}));

  // A REPEAT that does not decode ends the pass with its status.
  KivoMarkerList broken;
  makeTemplate("Broken.docx", {{"MASTER", "M:x"}, {"REPEAT", "R:x"}, {"ENDREP", "R:x"},
                               {"ENDMAST", "M:x"}});
  cacheAllComments();
  ASSERT_EQ(broken.load(getCachedComments().get(), 1), 1);
  // The pass returns true here although decoding failed, so a caller must check the status as well
  // as the result.
  EXPECT_TRUE(promptMarkerConditions(broken, status, [] { return false; }));
  EXPECT_FALSE(status.isOk());
}

// Older stored forms and what the upgrade makes of them.
constexpr const char *kUpgradeOpen = "C:Dir:FileSys:Directory:Filename=data";
// The upgrade adds ^S before the value.
constexpr const char *kUpgradedOpen = "C:Dir:FileSys:Directory:Filename=^Sdata";
constexpr const char *kUpgradeRepeat = "R:Files:FileSys:File:^0:Dir:FileSys:Directory:N=Contents:";
// The "^0:" field is dropped, here and in the MASTER; the other fields keep their order.
constexpr const char *kUpgradedRepeat = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kUpgradeMaster = "M:Files:FileSys:File:^0:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kUpgradedMaster = "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kUpgradeDisplay = "F:Files:FileSys:File::SimpleName:SAAA01:";
// The leading F becomes X and the digits after SAAA go.
constexpr const char *kUpgradedDisplay = "X:Files:FileSys:File::SimpleName:SAAA:";

TEST_F(PreparationPasses, TheUpgradeRewritesEachCommandInItsCurrentForm) {
  host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 6);
  // This file is never written, so the LINK's object cannot be found.
  const std::string gone = "FileSys:File:Filename=" + escaped(folderPath("gone.txt"));
  const std::string tail = "TABLEINFO:A:0:Row:.15\":1:1:1:1:0:0:0:1:1:1:1:0:0:0:1:0:0:0:0:0:0:0:"
                           "0:0:0:0:";
  makeTemplate("Old.docx", {{"OPEN", kUpgradeOpen},
                            {"MASTER", std::string(kUpgradeMaster) + tail},
                            {"REPEAT", kUpgradeRepeat},
                            {"DISPLAY", kUpgradeDisplay},
                            {nullptr, "x"},
                            {"ENDDISP", kUpgradeDisplay},
                            {"ENDREP", kUpgradeRepeat},
                            {"ENDMAST", std::string(kUpgradeMaster) + tail},
                            {"LINK", gone},
                            {nullptr, "old"},
                            {"ENDLINK", gone}});
  KivoStatus status;
  KivoDocumentGenerator upgrader(currentGenDoc(status), 0, 0, 0, 1);
  EXPECT_TRUE(upgrader.upgradeDocument().isOk());
  activateWindowByCaption("Old.docx");
  // Only the command part changes; the table tail must come through character for character.
  const std::string master = std::string(kUpgradedMaster) + tail;
  // The failed LINK keeps its text at both ends and does not stop the upgrade of the others.
  EXPECT_EQ(commentTexts(), (Lines{kUpgradedOpen, master, kUpgradedRepeat, kUpgradedDisplay,
                                   kUpgradedDisplay, kUpgradedRepeat, master, gone, gone}));
  // The LINK whose object is gone is named in the log, with why and where.
  const std::string failed = joinMessage(loadString(kMsgUpgradeLinkFailed),
                                         "The file " + folderPath("gone.txt") + " was not found.")
                                 .str();
  bool logged = false;
  // The log is a document of its own, so every open document is searched. The match ends before
  // the paragraph number, which leaves the exact place open.
  for (const auto &document : engine().documents())
    for (const std::string &line : logLines(*document))
      logged = logged || line.find(failed + " (Old.docx, paragraph ") != std::string::npos;
  EXPECT_TRUE(logged);
}

} // namespace
} // namespace kivo_test
