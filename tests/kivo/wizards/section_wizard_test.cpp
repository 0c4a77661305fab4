// The Section Wizard over real templates, driven through its window as a person would: the commands
// its frame enables for each selection, commands inserted, changed, deleted and moved through the
// tree with the document read again after each, the export of the outline, the caption, the help
// topics, and the wizards of two documents side by side.
#include "host/ui/dialog.h"
#include "host/ui/message_box_script.h"
#include "host/ui/splitter.h"
#include "host/ui/user.h"
#include "host/win32/shell.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/wizards/command_descriptions.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/section_wizard.h"
#include "kivo/wizards/section_wizard_list.h"
#include "kivo/wizards/template_tree_ctrl.h"
#include "kivo/wizards/tv_main_frame.h"
#include "kivo/wizards/tv_tree_form_view.h"
#include "kivo/wizards/wizard_fixture.h"
#include "support/scoped_env.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <filesystem>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace command = wizard_command;

// The tree control of the wizard's command view.
constexpr int kTree = 1663;

class SectionWizardTest : public WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    installStandInEditors();
    host::win32::clearShellOpenCalls();
  }
  void TearDown() override {
    // Every wizard closes with its list, its frame with it.
    list.reset();
    WizardTest::TearDown();
  }

  // The active document counts as one of the product's templates.
  void attachProductTemplate() { engine().activeDocument().model().attachedTemplate = "kivo.dot"; }
  void openFolderTemplate(const std::string &fileName = "Folder.docx") {
    makeFolderTemplate(fileName);
    attachProductTemplate();
  }
  // Shows the active document's wizard as the SectionWizard command does, every command of its tree
  // in view.
  KivoSectionWizard &showWizard() {
    list->showForActiveDocument();
    PumpMessages();
    KivoSectionWizard *wizard = list->findOrCreate();
    EXPECT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    send(*wizard, command::kExpandAll);
    return *wizard;
  }
  static TVMainFrame &frameOf(KivoSectionWizard &wizard) { return *wizard.getFrame(); }

  // One action of the person on the wizard's window, then what it posted and the idle pass.
  static void act(KivoSectionWizard &wizard, const std::string &line) {
    std::string error;
    const std::optional<UserAction> action = parseUserAction(line, error);
    ASSERT_TRUE(action) << error;
    ASSERT_EQ(ApplyAction(frameOf(wizard).m_hWnd, *action), "") << line;
    PumpMessages();
    RunIdlePass();
  }
  static void send(KivoSectionWizard &wizard, UINT id) {
    frameOf(wizard).SendMessage(WM_COMMAND, id);
    PumpMessages();
    RunIdlePass();
  }
  // Whether the item of the wizard's menu is enabled as the menu shows it when it opens.
  static bool enabled(KivoSectionWizard &wizard, UINT id) {
    std::string fault;
    return FindMenuBarChoice(frameOf(wizard).m_hWnd, static_cast<int>(id), "", fault).has_value();
  }
  // The commands of the wizard's menu that are enabled now.
  static std::vector<UINT> enabledCommands(KivoSectionWizard &wizard) {
    std::vector<UINT> on;
    for (UINT id : {command::kInsertOpen, command::kInsertDisplay, command::kInsertRepeat,
                    command::kInsertLimit, command::kInsertOmit, command::kInsertOtherwise,
                    command::kModify, command::kDelete, command::kUpOneLevel, command::kExport,
                    command::kExpandAll, command::kReload, command::kShowProblems})
      if (enabled(wizard, id))
        on.push_back(id);
    return on;
  }
  static std::string outline(KivoSectionWizard &wizard) {
    KivoString text;
    frameOf(wizard).getTreeView()->outlineText(text);
    return text.str();
  }
  static std::string selectedText(KivoSectionWizard &wizard) {
    const KivoCommandNode *node = frameOf(wizard).getTreeView()->selectedNode();
    return node != nullptr ? node->text.str() : std::string();
  }
  // The wizard's markers agree with the document read again.
  static void expectMarkersAgree(KivoSectionWizard &wizard) {
    EXPECT_EQ(markerLines(*wizard.getCommandTree().markerList()), markerLines(*readMarkers()));
  }
  // The outline the wizard shows agrees with the one a fresh read of the document gives.
  void expectTreeAgrees(KivoSectionWizard &wizard) {
    const std::string shown = outline(wizard);
    send(wizard, command::kReload);
    EXPECT_EQ(outline(wizard), shown);
    expectMarkersAgree(wizard);
  }

  // A DISPLAY of a file's text typed in front of the template's commands, behind the wizard's
  // back.
  static void typeDisplayAtStart() {
    KivoStatus status;
    setCursor(status, 0);
    writeUserInitials("DISPLAY");
    insertCommentAtSelection(kFileText);
    insertTextAtSelection("T", 0);
    writeUserInitials("ENDDISP");
    insertCommentAtSelection(kFileText);
  }

  std::string open() const { return connectorCommandText(openText()).str(); }
  static std::string repeat() { return replicatorCommandText(kFiles).str(); }
  static std::string name() { return fieldCommandText(kFileName).str(); }
  static std::string fileText() { return fieldCommandText(kFileText).str(); }
  static std::string all() { return stipulatorCommandText(kAll).str(); }
  static std::string choose(const std::string &text) {
    return "choose " + std::to_string(kTree) + " \"" + text + "\"";
  }
  // The outline of the folder template: the OPEN, the REPEAT holding the DISPLAY of the name and
  // the LIMIT, and the DISPLAY of the text.
  std::string folderOutline() const {
    return "\n" + open() + "\n" + repeat() + "\n\t" + name() + "\n\t" + all() + "\n" + fileText();
  }

  std::unique_ptr<KivoSectionWizardList> list = std::make_unique<KivoSectionWizardList>();
};

TEST_F(SectionWizardTest, TheWindowShowsTheTemplatesCommandsUnderItsCaption) {
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();
  TVMainFrame &frame = frameOf(wizard);
  EXPECT_EQ(frame.GetWindowTextString(), loadString(kMsgSectionWizardCaption).str() + " - [" +
                                             activeDocumentFullName().str() + "]");
  EXPECT_EQ(outline(wizard), folderOutline());
  // The panes: tree and schema list side by side over the text view, 70:30 and 80:20.
  RECT tree;
  RECT schema;
  frame.getInnerSplitter().GetPane(0, 0)->GetWindowRect(&tree);
  frame.getInnerSplitter().GetPane(0, 1)->GetWindowRect(&schema);
  EXPECT_GT(tree.width(), 2 * schema.width());
  EXPECT_LT(tree.right, schema.left);
  // A second show finds the same wizard and window.
  list->showForActiveDocument();
  EXPECT_EQ(list->wizards().size(), 1U);
  EXPECT_EQ(wizard.getFrame(), &frame);
}

TEST_F(SectionWizardTest, ADocumentThatIsNoTemplateGetsNoWizard) {
  makeFolderTemplate();
  script("answer OK\n");
  list->showForActiveDocument();
  EXPECT_TRUE(list->wizards().empty());
  EXPECT_EQ(shownMessageIds(), (std::vector<unsigned>{40463}));
}

TEST_F(SectionWizardTest, TheCommandsAreEnabledBySelection) {
  using command::kDelete, command::kExpandAll, command::kExport, command::kInsertDisplay,
      command::kInsertLimit, command::kInsertOmit, command::kInsertOpen, command::kInsertOtherwise,
      command::kInsertRepeat, command::kModify, command::kReload, command::kShowProblems,
      command::kUpOneLevel;
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();
  struct Case {
    std::string selected;
    std::vector<UINT> enabled;
  };
  const std::vector<UINT> always{kInsertOpen, kInsertDisplay, kInsertRepeat, kInsertLimit};
  const std::vector<UINT> tail{kModify,    kDelete, kUpOneLevel,  kExport,
                               kExpandAll, kReload, kShowProblems};
  const auto join = [&](std::vector<UINT> middle) {
    std::vector<UINT> all = always;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Case cases[] = {
      {open(), join({})},
      {repeat(), join({kInsertOmit, kInsertOtherwise})},
      {name(), join({})},
      {all(), join({})},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.selected);
    act(wizard, choose(row.selected));
    EXPECT_EQ(selectedText(wizard), row.selected);
    EXPECT_EQ(enabledCommands(wizard), row.enabled);
  }
  // The toolbar follows in the idle pass that comes after every message.
  CToolBar &toolBar = frameOf(wizard).getToolBar();
  EXPECT_FALSE(toolBar.IsButtonEnabled(kInsertOmit));
  act(wizard, choose(repeat()));
  EXPECT_TRUE(toolBar.IsButtonEnabled(kInsertOmit));
  EXPECT_TRUE(toolBar.IsButtonEnabled(kInsertOtherwise));
}

TEST_F(SectionWizardTest, ATemplateWithoutCommandsOffersOnlyInsertOpen) {
  makeDocument("Empty.docx", "Nothing here yet.");
  attachProductTemplate();
  KivoSectionWizard &wizard = showWizard();
  EXPECT_EQ(outline(wizard), "");
  EXPECT_EQ(enabledCommands(wizard), (std::vector<UINT>{command::kInsertOpen}));
  CToolBar &toolBar = frameOf(wizard).getToolBar();
  EXPECT_TRUE(toolBar.IsButtonEnabled(command::kInsertOpen));
  EXPECT_FALSE(toolBar.IsButtonEnabled(command::kInsertDisplay));
  // A disabled command from the menu is refused as a person's click on a grey item would be.
  std::string error;
  EXPECT_NE(ApplyAction(frameOf(wizard).m_hWnd, *parseUserAction("menu 32001", error)), "");
  // The help of a template without commands is the wizard's own page.
  send(wizard, command::kHelp);
  ASSERT_EQ(host::win32::shellOpenCalls().size(), 1U);
  EXPECT_EQ(std::filesystem::path(host::win32::shellOpenCalls()[0].file).filename(),
            "section-wizard.html");
}

TEST_F(SectionWizardTest, HelpOpensTheTopicOfTheSelectedCommandsKind) {
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();
  const struct {
    std::string selected;
    const char *page;
  } cases[] = {{open(), "section-wizard-start.html"},
               {name(), "section-wizard-commands.html"},
               {repeat(), "section-wizard-schema.html"},
               {all(), "section-wizard-condition.html"}};
  for (const auto &row : cases) {
    SCOPED_TRACE(row.selected);
    host::win32::clearShellOpenCalls();
    act(wizard, choose(row.selected));
    act(wizard, "menu 4015");
    ASSERT_EQ(host::win32::shellOpenCalls().size(), 1U);
    EXPECT_EQ(std::filesystem::path(host::win32::shellOpenCalls()[0].file).filename(), row.page);
  }
}

TEST_F(SectionWizardTest, InsertModifyDeleteAndMoveGoThroughTheTreeIntoTheDocument) {
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();

  // A DISPLAY after the selected DISPLAY of the name, inside the REPEAT.
  act(wizard, choose(name()));
  act(wizard, "menu 32001");
  EXPECT_EQ(outline(wizard), "\n" + open() + "\n" + repeat() + "\n\t" + name() + "\n\t" +
                                 fileText() + "\n\t" + all() + "\n" + fileText());
  EXPECT_EQ(selectedText(wizard), fileText());
  expectTreeAgrees(wizard);

  // Changing it: a double-click on the item opens its editor.
  act(wizard, "double-click 1663 \"" + fileText() + "\"");
  ASSERT_FALSE(editorModes.empty());
  EXPECT_EQ(editorModes.back(), kEditorModifiesCommand);
  expectTreeAgrees(wizard);

  // Deleting it (the confirmation answered "remove the command").
  act(wizard, choose(all()));
  script("click 1\n");
  act(wizard, "menu 32011");
  EXPECT_EQ(outline(wizard), "\n" + open() + "\n" + repeat() + "\n\t" + name() + "\n\t" +
                                 fileText() + "\n" + fileText());
  expectTreeAgrees(wizard);

  // Moving the text DISPLAY above the name DISPLAY in the REPEAT.
  act(wizard, "drag 1663 \"" + name() + "\" \"" + fileText() + "\"");
  EXPECT_EQ(outline(wizard), "\n" + open() + "\n" + repeat() + "\n\t" + fileText() + "\n\t" +
                                 name() + "\n" + fileText());
  expectTreeAgrees(wizard);
}

TEST_F(SectionWizardTest, ExportWritesTheOutlineIntoANewDocument) {
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();
  const std::size_t before = documentCount();
  act(wizard, "menu 4013");
  ASSERT_EQ(documentCount(), before + 1);
  const std::vector<std::string> lines = activeParagraphs();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(),
            loadString(kMsgCommandTreeExportTitle, KivoString(wizard.getDocumentName())).str());
  // One paragraph per command, indented by tabs to its depth, below the title.
  const std::vector<std::string> outlined{open(), repeat(), "\t" + name(), "\t" + all(),
                                          fileText()};
  ASSERT_GE(lines.size(), outlined.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(outlined.size()), lines.end()),
            outlined);
}

TEST_F(SectionWizardTest, ANeverSavedTemplateIsSavedBeforeItsExportOrNothingIsWritten) {
  // An OPEN typed into the new document the test starts with.
  writeUserInitials("OPEN");
  insertCommentAtSelection(openText());
  attachProductTemplate();
  KivoSectionWizard &wizard = showWizard();
  const std::filesystem::path savedAs = folder_.path() / "Saved.docx";
  const struct {
    const char *name;
    std::string answers;
    bool written;
  } cases[] = {
      {"No to saving", "answer No\n", false},
      {"the file dialog cancelled", "answer Yes\npick cancel\n", false},
      {"saved under a name", "answer Yes\npick \"" + savedAs.string() + "\"\n", true},
  };
  for (const auto &row : cases) {
    SCOPED_TRACE(row.name);
    const std::size_t before = documentCount();
    script(row.answers);
    act(wizard, "menu 4013");
    EXPECT_EQ(documentCount(), before + (row.written ? 1 : 0));
    EXPECT_EQ(std::filesystem::exists(savedAs), row.written);
    EXPECT_EQ(actionsLeft(), 0U);
  }
  EXPECT_EQ(shownMessageIds(), (std::vector<unsigned>{40527, 40527, 40527}));
}

TEST_F(SectionWizardTest, TwoDocumentsHaveTwoWizardsClosedInEitherOrder) {
  for (bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst ? "first closes first" : "second closes first");
    openFolderTemplate("First.docx");
    const std::string firstDocument = activeDocumentFullName().str();
    KivoSectionWizard &first = showWizard();
    openFolderTemplate("Second.docx");
    const std::string secondDocument = activeDocumentFullName().str();
    KivoSectionWizard &second = showWizard();
    ASSERT_NE(&first, &second);
    EXPECT_EQ(list->wizards().size(), 2U);
    // Showing the second document's wizard hid the first one's, which stays in the list.
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(second.isVisible());

    // Each closes while its document is the active one, as a person would close it.
    const auto closeWizardOf = [this](const std::string &document) {
      KivoStatus status;
      activateDocumentWindow(status, KivoString(std::filesystem::path(document).filename()));
      ASSERT_TRUE(status.isOk());
      KivoSectionWizard &wizard = showWizard();
      ASSERT_EQ(wizard.getDocumentName().str(), document);
      act(wizard, "close");
    };
    closeWizardOf(firstClosesFirst ? firstDocument : secondDocument);
    ASSERT_EQ(list->wizards().size(), 1U);
    EXPECT_EQ(list->wizards().front()->getDocumentName().str(),
              firstClosesFirst ? secondDocument : firstDocument);
    closeWizardOf(firstClosesFirst ? secondDocument : firstDocument);
    EXPECT_TRUE(list->wizards().empty());
    closeActiveDocument(0);
    closeActiveDocument(0);
  }
}

TEST_F(SectionWizardTest, AHiddenWizardClosesTheOrdinaryWayAndKeepsItsPlace) {
  openFolderTemplate("First.docx");
  KivoSectionWizard &first = showWizard();
  TVMainFrame &frame = frameOf(first);
  openFolderTemplate("Second.docx");
  showWizard();
  ASSERT_FALSE(first.isVisible());
  // Shown minimised without activation, a hidden wizard stays as it is.
  EXPECT_EQ(first.show(7), 1);
  EXPECT_FALSE(first.isVisible());
  frame.SendMessage(WM_CLOSE);
  PumpMessages();
  EXPECT_EQ(first.getFrame(), nullptr);
  EXPECT_EQ(list->wizards().size(), 2U);
  // Shown again, it makes a new window over its own document.
  KivoStatus status;
  activateDocumentWindow(status, "First.docx");
  EXPECT_EQ(&showWizard(), &first);
  EXPECT_NE(first.getFrame(), nullptr);
  EXPECT_EQ(outline(first), folderOutline());
}

// Saved under another name, the template keeps its wizard: the caption names the new file once
// the idle pass has run, and the list finds the same wizard and window for it.
TEST_F(SectionWizardTest, AWizardFollowsItsTemplateThroughSaveAs) {
  openFolderTemplate("First.docx");
  KivoSectionWizard &wizard = showWizard();
  TVMainFrame &frame = frameOf(wizard);
  const std::string renamed = saveActiveAs("Renamed.docx").string();
  RunIdlePass();
  EXPECT_EQ(frame.GetWindowTextString(),
            loadString(kMsgSectionWizardCaption).str() + " - [" + renamed + "]");
  EXPECT_EQ(wizard.getDocumentName().str(), renamed);
  EXPECT_EQ(list->findOrCreate(), &wizard);
  EXPECT_EQ(list->wizards().size(), 1U);
  EXPECT_EQ(wizard.getFrame(), &frame);
  // Closed, the document takes its wizard with it at the next lookup.
  openFolderTemplate("Second.docx");
  KivoStatus status;
  activateDocumentWindow(status, "Renamed.docx");
  ASSERT_TRUE(status.isOk());
  closeActiveDocument(0);
  RunIdlePass();
  EXPECT_EQ(wizard.getDocumentName().str(), renamed);
  list->showForActiveDocument();
  ASSERT_EQ(list->wizards().size(), 1U);
  EXPECT_NE(list->wizards().front()->getDocumentName().str(), renamed);
}

// However often the person sizes the window, each pane keeps its share of the room below the
// bars: the text view under the lists stays in view.
TEST_F(SectionWizardTest, SizingTheWindowKeepsEachPanesShare) {
  openFolderTemplate();
  TVMainFrame &frame = frameOf(showWizard());
  CSplitterWnd &outer = frame.getOuterSplitter();
  const auto height = [](CWnd *window) {
    RECT rect;
    window->GetWindowRect(&rect);
    return rect.height();
  };
  const auto width = [](CWnd *window) {
    RECT rect;
    window->GetWindowRect(&rect);
    return rect.width();
  };
  CWnd *text = outer.GetPane(1, 0);
  CWnd *schema = frame.getInnerSplitter().GetPane(0, 1);
  const double textShare = static_cast<double>(height(text)) / height(&outer);
  const double schemaShare = static_cast<double>(width(schema)) / width(&outer);
  ASSERT_GT(height(text), 10);
  RECT first;
  frame.GetWindowRect(&first);
  const int sizes[][2] = {
      {500, 300}, {450, 280}, {900, 700}, {520, 330}, {first.width(), first.height()}};
  for (const auto &size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    frame.MoveWindow(first.left, first.top, size[0], size[1]);
    EXPECT_NEAR(static_cast<double>(height(text)) / height(&outer), textShare, 0.03);
    EXPECT_NEAR(static_cast<double>(width(schema)) / width(&outer), schemaShare, 0.03);
  }
}

TEST_F(SectionWizardTest, ActivatingAWizardWhileAnotherDocumentIsActiveShowsThatDocumentsWizard) {
  openFolderTemplate("First.docx");
  KivoSectionWizard &first = showWizard();
  const std::string firstOutline = outline(first);
  openFolderTemplate("Second.docx");
  // The first wizard's window is activated while the second document is active.
  SetActiveWindow(0);
  SetActiveWindow(frameOf(first).m_hWnd);
  PumpMessages();
  ASSERT_EQ(list->wizards().size(), 2U);
  KivoSectionWizard &second = *list->wizards().back();
  EXPECT_EQ(second.getDocumentName(), activeDocumentFullName());
  EXPECT_TRUE(second.isVisible());
  EXPECT_FALSE(first.isVisible());
  EXPECT_EQ(outline(first), firstOutline);
}

TEST_F(SectionWizardTest, AWizardWhoseDocumentClosedLeavesTheListAtTheNextLookup) {
  openFolderTemplate("First.docx");
  showWizard();
  openFolderTemplate("Second.docx");
  showWizard();
  // The first document goes.
  ASSERT_EQ(list->wizards().size(), 2U);
  const std::string second = activeDocumentFullName().str();
  KivoStatus status;
  activateDocumentWindow(status, "First.docx");
  ASSERT_TRUE(status.isOk());
  closeActiveDocument(0);
  list->showForActiveDocument();
  ASSERT_EQ(list->wizards().size(), 1U);
  EXPECT_EQ(list->wizards().front()->getDocumentName().str(), second);
}

TEST_F(SectionWizardTest, ADialogOfTheWizardGivesBackActivationWithoutAReload) {
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();
  typeDisplayAtStart();
  ASSERT_EQ(outline(wizard), folderOutline());
  // The About box, over a home of its own: it lists no libraries there.
  std::filesystem::create_directories(folder_.path() / "home");
  const ScopedEnv home("KIVO_HOME", (folder_.path() / "home").string());
  script("click 1\n");
  act(wizard, "menu 57664");
  EXPECT_EQ(outline(wizard), folderOutline());
  // Activated from another window, the wizard reads its changed document again.
  SetActiveWindow(0);
  SetActiveWindow(frameOf(wizard).m_hWnd);
  PumpMessages();
  EXPECT_EQ(outline(wizard), "\n" + fileText() + folderOutline());
  expectMarkersAgree(wizard);
}

TEST_F(SectionWizardTest, RefreshingTheDomainsReadsEveryOpenWizardsTemplateAgain) {
  installSectionWizardList();
  openFolderTemplate();
  {
    KivoCommandLauncher launcher;
    launcher.showSectionWizard();
    PumpMessages();
    HWND shown = 0;
    EnumWindows([&shown](HWND window) {
      if (GetClassName(window) == WC_FRAME && IsWindowVisible(window))
        shown = window;
      return shown == 0;
    });
    ASSERT_NE(shown, 0U);
    auto *frame = dynamic_cast<TVMainFrame *>(CWnd::FromHandle(shown));
    ASSERT_NE(frame, nullptr);
    KivoSectionWizard &wizard = *frame->getController();
    send(wizard, command::kExpandAll);
    typeDisplayAtStart();
    launcher.refreshDomains();
    EXPECT_EQ(outline(wizard), "\n" + fileText() + folderOutline());
    // The launcher closes its wizards with itself.
  }
  bool left = false;
  EnumWindows([&left](HWND window) {
    left = GetClassName(window) == WC_FRAME;
    return !left;
  });
  EXPECT_FALSE(left);
  installSectionWizardList({});
}

TEST_F(SectionWizardTest, UpOneLevelCollapsesTheEnclosingCommand) {
  openFolderTemplate();
  KivoSectionWizard &wizard = showWizard();
  act(wizard, choose(name()));
  act(wizard, "menu 32841");
  KivoTemplateTreeCtrl &tree = frameOf(wizard).getTreeView()->getTreeCtrl();
  // The OPEN comes first, the REPEAT after it.
  const HTREEITEM repeatItem = tree.GetNextSiblingItem(tree.GetRootItem());
  ASSERT_NE(repeatItem, 0U);
  EXPECT_FALSE(frameOf(wizard).getTreeView()->isExpanded(repeatItem));
  EXPECT_EQ(selectedText(wizard), repeat());
}

// A DISPLAY whose end is missing: the wizard opens all the same, says what does not fit, and
// lists the problems on request; a reload after more broken typing keeps it working.
TEST_F(SectionWizardTest, ATemplateWhoseCommandsDoNotFitOpensAndSaysWhy) {
  makeTemplate("Broken.docx", {{"OPEN", openText()}, {nullptr, "\r"}, {"DISPLAY", kFileText}});
  attachProductTemplate();
  const std::string misfit = loadString(kMsgSectionStructureProblems).str();
  script("answer OK\n");
  KivoSectionWizard &wizard = showWizard();
  EXPECT_EQ(actionsLeft(), 0U);
  ASSERT_FALSE(ShownMessageBoxes().empty());
  EXPECT_EQ(ShownMessageBoxes().back().text.substr(0, misfit.size()), misfit);
  const std::string shown = outline(wizard);
  EXPECT_EQ(shown.substr(0, open().size() + 1), "\n" + open());
  script("answer OK\n");
  act(wizard, "menu 4009");
  const std::vector<ShownMessageBox> boxes = ShownMessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("DISPLAY without an end"), std::string::npos)
      << boxes.back().text;
  // More of the same typed in front; the reload reads it and the window goes on working.
  KivoStatus status;
  setCursor(status, 0);
  writeUserInitials("DISPLAY");
  insertCommentAtSelection(kFileName);
  script("answer OK\n");
  act(wizard, "menu 4008");
  EXPECT_EQ(actionsLeft(), 0U);
  act(wizard, "menu 4016");
  // Read again apart from the wizard, the document says the same.
  script("answer OK\n");
  expectMarkersAgree(wizard);
  act(wizard, "close");
  EXPECT_TRUE(list->wizards().empty());
}

TEST_F(SectionWizardTest, DeletingTheLastCommandLeavesAnEmptyTreeAndOnlyInsertOpen) {
  makeTemplate("Single.docx", {{"OPEN", openText()}, {nullptr, "\r"}});
  attachProductTemplate();
  KivoSectionWizard &wizard = showWizard();
  ASSERT_EQ(outline(wizard), "\n" + open());
  script("click 1\n");
  act(wizard, "menu 32011");
  EXPECT_EQ(outline(wizard), "");
  EXPECT_EQ(enabledCommands(wizard), (std::vector<UINT>{command::kInsertOpen}));
  expectMarkersAgree(wizard);
  // A new OPEN goes in at the top of the empty tree.
  act(wizard, "menu 32000");
  EXPECT_EQ(outline(wizard), "\n" + connectorCommandText("C:Other:FileSys:Directory:").str());
  expectMarkersAgree(wizard);
}

} // namespace
} // namespace kivo_test
