// The Getting Started wizard through the scripted user: the template folders from the settings
// and what the list finds in them, the pages back and forth, the copy saved (and asked about when
// it exists, or when its folder cannot be made) and the first report generated from it.
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/word/model/document.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/wizards/getting_started.h"
#include "kivo/wizards/template_wizard_fixture.h"
#include "kivo/word/automation/active_document_facade.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kivo_test {
namespace {

using Rows = std::vector<std::string>;
namespace fs = std::filesystem;

// Prepares two template folders, "home/template" and "mine", and reads back what the scripted user
// was shown.
class GettingStartedTest : public TemplateWizardTest {
protected:
  void SetUp() override {
    // The base comes first, since the folders and the document calls below build on it.
    TemplateWizardTest::SetUp();
    fs::create_directories(folderPath("data"));
    std::ofstream(folderPath("data/a.txt")) << "alpha";
    // The data folder's path becomes part of a stored command, so it is escaped to keep its
    // characters from being read as the command's own separators.
    const std::string open = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
    // A complete template: the repeat over the files sits inside its master section, and the
    // folder holds a.txt, so a generated report contains "row".
    makeTemplate("home/template/Listing.docx", {{"OPEN", open},
                                                {"MASTER", kFilesMaster},
                                                {"REPEAT", kFiles},
                                                {nullptr, "row"},
                                                {"ENDREP", kFiles},
                                                {"ENDMAST", kFilesMaster}});
    closeActiveDocument(0);
    // Of these only Nested.docx is offered, being one folder down. Deep.docx lies two down, Skip.d
    // is passed over as a folder, and notes.txt is no template.
    writeTemplate("home/template/Reports/Nested.docx", "Nested", "");
    writeTemplate("home/template/Reports/Deeper/Deep.docx", "Deep", "");
    writeTemplate("home/template/Skip.d/Hidden.docx", "Hidden", "");
    writeTemplate("mine/Mine.docx", "Mine", "");
    std::ofstream(folderPath("home/template/notes.txt")) << "not a template";
  }

  static std::string title(KivoMessageId id) { return loadString(id).str(); }
  // The captions in the order shown, which makes the path through the pages comparable as one
  // list.
  std::vector<std::string> captions() const {
    std::vector<std::string> all;
    for (const ShownDialog &dialog : user().dialogs)
      all.push_back(dialog.caption);
    return all;
  }
  // The boxes are recorded outside the fixture and add up over several wizard runs in one test.
  static std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (const auto &box : host::ui::ShownMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }
};

// Walks forward and back through all four pages and checks what each of them showed.
TEST_F(GettingStartedTest, BackAndNextLeadFromATemplateToAReportFromItsCopy) {
  // The user's folder is named twice and the installation's folder once more: each is listed
  // once, the user's first.
  const std::string mine = folderPath("mine");
  // The value holds a duplicate, an empty entry between the two semicolons and the installation's
  // folder, none of which may add rows to the list.
  writeProfileSetting("Settings", "UserTemplatePath",
                      KivoString(mine + ";" + mine + ";;" + folderPath("home/template")));
  // Command 1 goes forward; escape and command 2 both go back. Escape returns from the list to the
  // welcome page, the first 2 from the copy page to the list, the second from the report page to
  // the copy page. The last 1 generates the report.
  script("click 1\n"
         "escape\n"
         "click 1\n"
         "choose 1705 \"Reports/Nested.docx\"\n"
         "click 1\n"
         "click 2\n"
         "choose 1705 \"Listing.docx\"\n"
         "click 1\n"
         "click 1\n"
         "click 2\n"
         "click 1\n"
         "click 1\n");
  KivoGettingStarted wizard;
  wizard.run();

  const std::string welcome = title(kMsgWizardWelcomeTitle);
  const std::string list = title(kMsgWizardTemplateListTitle);
  const std::string copy = title(kMsgWizardTemplateCopyTitle);
  const std::string report = title(kMsgWizardFirstReportTitle);
  EXPECT_EQ(captions(),
            (Rows{welcome, list, welcome, list, copy, list, copy, report, copy, report}));
  // Folder order comes before name order: Mine.docx leads because its folder is named first.
  EXPECT_EQ(user().dialogs[1].rows, (Rows{"Mine.docx", "Listing.docx", "Reports/Nested.docx"}));
  // Only the file name is taken: the copy lands directly in "temp" of the user's data folder.
  EXPECT_EQ(user().dialogs[4].copyName, "temp/Nested.docx");
  EXPECT_EQ(user().dialogs[6].copyName, "temp/Listing.docx");
  const std::string saved = folderPath("user/temp/Listing.docx");
  // Dialogs 4 and 6 still show a relative proposal. By dialog 8 the copy has been saved, so the
  // page shows its full path.
  EXPECT_EQ(user().dialogs[8].copyName, saved);
  EXPECT_EQ(wizard.getTemplatePath().str(), saved);
  EXPECT_TRUE(fs::exists(saved));
  // Saving also moves the process's working folder to that of the copy.
  char here[4096] = {};
  EXPECT_EQ(std::string(getcwd(here, sizeof here)), folderPath("user/temp"));
  // The template chosen first stays open, read-only; the report came from the copy.
  ASSERT_NE(documentNamed("Nested.docx"), nullptr);
  EXPECT_TRUE(documentNamed("Nested.docx")->model().readOnly);
  ASSERT_NE(documentNamed("ListingRpt.docx"), nullptr) << activeCaption();
  EXPECT_NE(rendered(documentNamed("ListingRpt.docx")->model()).find("row"), std::string::npos);
}

// With "GUI" alone each folder and template found gives a message box; with a second area named
// beside it there are none.
TEST_F(GettingStartedTest, TracingShowsEveryFolderEntryAndFileOnlyForGui) {
  struct Case {
    const char *debugArea;
    Rows boxes;
  };
  const std::string home = folderPath("home/template");
  // Deeper, Skip.d and notes.txt give no box, so the trace matches what the list offers. Mine.docx
  // is missing because this test sets no user folder.
  const Case cases[] = {
      {"GUI",
       {"Template directory: " + home, "Subdirectory: Reports", "File: Listing.docx",
        "File: Reports/Nested.docx"}},
      {"GUI;KIVOWORD", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.debugArea);
    // Boxes of the earlier case remain recorded, so only those after this count belong to the
    // present run.
    const std::size_t before = boxTexts().size();
    writeProfileSetting("Settings", "DebugArea", c.debugArea);
    // The script is played in order: one click leaves the welcome page, then each expected box
    // needs its own OK before the list page can be ended.
    std::string answers = "click 1\n";
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
      answers += "answer OK\n";
    // Command 1100 ends the wizard from the list page.
    script(answers + "click 1100\n");
    KivoGettingStarted().run();
    const Rows texts = boxTexts();
    EXPECT_EQ(Rows(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()), c.boxes);
  }
}

// Answering No to the question about the existing file opens a save picker, and the path picked
// there becomes the copy.
TEST_F(GettingStartedTest, AnExistingCopyIsAskedAboutAndAnotherTargetChosen) {
  fs::create_directories(folderPath("user/temp"));
  // Stands exactly where the wizard proposes to save Listing.docx, which provokes the question.
  std::ofstream(folderPath("user/temp/Listing.docx")) << "an older copy";
  fs::create_directories(folderPath("elsewhere"));
  const std::string chosen = folderPath("elsewhere/copy.docx");
  script("click 1\nchoose 1705 \"Listing.docx\"\nclick 1\nclick 1\nanswer No\npick \"" + chosen +
         "\"\nclick 1100\n");
  KivoGettingStarted wizard;
  wizard.run();
  // Page 2 could not be confirmed before a template was chosen.
  EXPECT_FALSE(user().dialogs[1].okEnabled);
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgDocumentAlreadyExists});
  const auto pickers = host::ui::ShownPickers();
  ASSERT_EQ(pickers.size(), 1U);
  EXPECT_EQ(pickers[0].kind, host::ui::PickerKind::SaveFile);
  // The picker starts from a neutral name in the same folder, not from the name that was just
  // declined.
  EXPECT_EQ(pickers[0].initial, folderPath("user/temp/new_template.docx"));
  EXPECT_EQ(pickers[0].defaultExtension, "docx");
  EXPECT_TRUE(fs::exists(chosen));
  EXPECT_EQ(wizard.getTemplatePath().str(), chosen);
  // Read back to show that No left the older file's content alone.
  std::ifstream older(folderPath("user/temp/Listing.docx"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older copy");
  // Ended on the last page: no report.
  EXPECT_EQ(documentNamed("copyRpt.docx"), nullptr);
}

// The failure is reported once, and the wizard stays on the copy page until it is ended there.
TEST_F(GettingStartedTest, AFolderThatCannotBeMadeKeepsThePageOpen) {
  std::ofstream(folderPath("blocker")) << "a file where the data folder should be";
  // A plain file as the data folder makes creating "temp" below it fail. The variable must stay
  // set for the whole run.
  const ScopedEnv userData("USER_DATA", folderPath("blocker"));
  // After the report is confirmed, command 1041 opens the picker; cancelling it leaves the page as
  // it was, and 1100 then ends the wizard.
  script("click 1\nchoose 1705 \"Listing.docx\"\nclick 1\nclick 1\nanswer OK\nclick 1041\n"
         "pick cancel\nclick 1100\n");
  KivoGettingStarted wizard;
  wizard.run();
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgFolderNotMade});
  EXPECT_EQ(boxTexts(),
            Rows{loadString(kMsgFolderNotMade, KivoString(folderPath("blocker/temp"))).str()});
  EXPECT_EQ(captions().back(), title(kMsgWizardTemplateCopyTitle));
  // No copy was made, so the path is still the entry chosen in the list.
  EXPECT_EQ(wizard.getTemplatePath().str(), "Listing.docx");
}

} // namespace
} // namespace kivo_test
