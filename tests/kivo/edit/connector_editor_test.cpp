// The OPEN editor on real templates: commands added and changed through the add-in's commands
// with the scripted user, each giving its exact stored form; the prompt modes that generation
// uses; the argument forms of a site domain; and the reports that the host program generates
// from the templates the editor wrote.
#include "kivo/edit/connector_editor.h"

#include "host/app/kivo_program.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"
#include "kivo/edit/connector_fixture.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/shell/entry_points.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/services/selection_helpers.h"

#include <fstream>

#include <filesystem>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace fs = std::filesystem;
using Ids = std::vector<unsigned>;
using Texts = std::vector<std::string>;

class OpenEditor : public ConnectorTest {
protected:
  // A new template holding the pieces, the insertion point at its end.
  void fresh(const std::vector<Piece> &pieces, const std::string &name = "Plan.docx") {
    if (engine().active())
      closeActiveDocument(0);
    makeTemplate(name, pieces);
    (void)goToTarget("\\EndOfDoc");
  }
  // The add command's chooser picks OPEN; the editor's dialog is next.
  void chooseOpen() { act("click 1649\nclick 1"); }
  void chooseClass(const std::string &domain, const std::string &className) {
    act("expand 1626 \"" + domain + "\"\nchoose 1626 \"" + className + "\"");
  }
  static Texts column(KivoParameterGrid &grid, int index) {
    Texts cells;
    for (int row = 0; row < grid.GetItemCount(); ++row)
      cells.push_back(grid.cellText(row, index).str());
    return cells;
  }
  // Each box's message: the text of its message id, or the status text without its code.
  static Texts shownMessages() {
    Texts texts;
    for (const ShownMessageBox &box : ShownMessageBoxes()) {
      if (box.messageId) {
        texts.push_back(loadString(static_cast<KivoMessageId>(*box.messageId)).str());
        continue;
      }
      texts.push_back(box.text.substr(0, box.text.rfind(" (")));
    }
    return texts;
  }
  static std::string message(KivoMessageId id) { return loadString(id).str(); }
  std::string lastCommand() const {
    const Texts texts = commandTexts();
    return texts.empty() ? std::string() : texts.back();
  }
};

TEST_F(OpenEditor, AddedCommandsHoldTheStoredFormsTheDialogDescribes) {
  folder_.write("staff.csv", "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\nAnn,Design\nBob,Build\n");
  struct Case {
    const char *what;
    const char *className;
    std::vector<std::string> values;
    const char *name; // nullptr keeps the proposed name
    std::string expected;
  };
  const Case cases[] = {
      {"a folder by its absolute path",
       "Directory",
       {folderPath("data")},
       "Data",
       fileSysOpen("Data", "Directory", {{"Filename", folderPath("data")}})},
      {"a file by a path relative to the template",
       "File",
       {"data/a.txt"},
       "Alpha",
       fileSysOpen("Alpha", "File", {{"Filename", "data/a.txt"}})},
      {"a record of a delimited file",
       "FileRecord",
       {"staff.csv", "Bob"},
       "Row",
       fileSysOpen("Row", "FileRecord", {{"Filename", "staff.csv"}, {"UniqueKey", "Bob"}})},
      {"the proposed name",
       "Directory",
       {"data"},
       nullptr,
       fileSysOpen("FileSys_Directory", "Directory", {{"Filename", "data"}})},
      // A setting is stored as typed and expanded only when the command runs.
      {"a setting in the value",
       "Directory",
       {"${HOME}/data"},
       "Home",
       fileSysOpen("Home", "Directory", {{"Filename", "${HOME}/data"}})},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.what);
    fresh({{nullptr, "ab"}});
    chooseOpen();
    chooseClass("FileSys", row.className);
    for (std::size_t i = 0; i < row.values.size(); ++i)
      typeValue(static_cast<int>(i), row.values[i]);
    if (row.name != nullptr)
      act(std::string("set 1665 \"") + row.name + "\"");
    act("click 1");
    EXPECT_EQ(AddKivoCommand(), 1);
    EXPECT_EQ(commandTexts(), Texts{row.expected});
    EXPECT_EQ(editorCommandMode(), kEditorIdle);
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

// A name the stored form could not hold is refused with the blank-name message and the dialog
// stays open with everything the user gave; a good name then writes the command.
TEST_F(OpenEditor, NamesWithBlanksOrSeparatorsAreRefused) {
  fresh({{nullptr, "ab"}});
  chooseOpen();
  chooseClass("FileSys", "Directory");
  typeValue(0, "data");
  Texts expected;
  for (const char *name : {"my data", "a:b", "a.b", "a=b", "a|b", "a,b"}) {
    act(std::string("set 1665 \"") + name + "\"\nclick 1\nanswer OK");
    expected.push_back(message(kMsgCommandNameRefused));
  }
  check([](KivoConnectorDialog &dialog) {
    dialog.SetDlgItemText(KivoConnectorDialog::kNameBox, "");
  });
  act("click 1\nanswer OK");
  expected.push_back(message(kMsgOpenNameMissing));
  act("set 1665 \"Data\"\nclick 1");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(shownMessages(), expected);
  EXPECT_EQ(commandTexts(), Texts{fileSysOpen("Data", "Directory", {{"Filename", "data"}})});
}

// Classes whose domain or class alias hold a blank or a separator are proposed with "_".
TEST_F(OpenEditor, TheDialogProposesNamesTheStoredFormCanHold) {
  fresh({{nullptr, "ab"}});
  chooseOpen();
  chooseClass("FileSys", "File");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(dialog.getName().str(), "FileSys_File");
    dialog.setName("My Domain.Class:x");
    EXPECT_EQ(dialog.GetDlgItemText(KivoConnectorDialog::kNameBox), "My_Domain_Class_x");
  });
  act("click 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(commandTexts(), Texts{});
}

TEST_F(OpenEditor, ModifyLoadsTheCommandAndRewritesItsMarker) {
  fresh({{"OPEN", open()}, {nullptr, "ab"}});
  placeInside(children(wholeDocument()).front());
  check([this](KivoConnectorDialog &dialog) {
    EXPECT_EQ(dialog.getName().str(), "Dir");
    EXPECT_EQ(column(dialog.grid(), 0), Texts{"Filename"});
    EXPECT_EQ(column(dialog.grid(), 2), Texts{folderPath("data")});
    EXPECT_EQ(column(dialog.grid(), 3), Texts{"Browse ..."});
  });
  // Another class gives empty rows; the command's own class brings its values back.
  act("choose 1626 \"File\"");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), Texts{""});
    EXPECT_EQ(dialog.getName().str(), "FileSys_File");
  });
  act("choose 1626 \"Directory\"");
  check([this](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), Texts{folderPath("data")});
  });
  typeValue(0, "other");
  act("set 1665 \"Dir\"\nclick 1");
  EXPECT_EQ(ModifyKivoCommand(), 1);
  EXPECT_EQ(commandTexts(), Texts{fileSysOpen("Dir", "Directory", {{"Filename", "other"}})});
  EXPECT_EQ(rendered(*activeModel()), "[OPEN]ab");
  EXPECT_TRUE(shownMessageIds().empty());
}

// Adding never loads the command at the selection: the dialog starts with no class chosen.
TEST_F(OpenEditor, AddingBesideAnOpenStartsEmpty) {
  fresh({{"OPEN", open()}, {nullptr, "ab"}});
  placeInside(children(wholeDocument()).front());
  chooseOpen();
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(dialog.gridRowCount(), 0);
    EXPECT_EQ(dialog.getName().str(), "");
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
  });
  // A domain branch chosen instead of a class keeps OK and the value-kind box off.
  act("choose 1626 \"FileSys\"");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(KivoConnectorDialog::kValueKindBox)->IsWindowEnabled());
  });
  act("click 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(commandTexts(), Texts{open()});
  EXPECT_TRUE(shownMessageIds().empty());
}

// Where the focus goes decides what becomes of a value being typed: the domain tree drops it,
// another application leaves the editor open (OK then writes it), anything else writes it.
// Opening a domain branch empties the grid.
TEST_F(OpenEditor, AValueBeingTypedFollowsTheFocus) {
  fresh({{nullptr, "ab"}});
  chooseOpen();
  chooseClass("FileSys", "FileRecord");
  typeValue(0, "dropped.csv");
  act("focus 1626");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), (Texts{"", ""}));
    EXPECT_FALSE(dialog.grid().valueEditBox()->IsWindowVisible());
  });
  typeValue(1, "Bob");
  act("focus none");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), (Texts{"", ""}));
    EXPECT_TRUE(dialog.grid().valueEditBox()->IsWindowVisible());
  });
  act("enter");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), (Texts{"", "Bob"}));
  });
  typeValue(0, "staff.csv");
  act("focus 1665");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), (Texts{"staff.csv", "Bob"}));
  });
  act("collapse 1626 \"FileSys\"\nexpand 1626 \"FileSys\"");
  check([](KivoConnectorDialog &dialog) { EXPECT_EQ(dialog.gridRowCount(), 0); });
  act("click 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(commandTexts(), Texts{});
}

// A value taken from the tree starts at an object available at the selection and makes an
// OPEN of kind N; the tree does not offer the edited command's own name.
TEST_F(OpenEditor, ValuesFromTheTreeStartAtTheObjectsAvailable) {
  fresh({{"OPEN", open()}, {nullptr, "ab"}});
  chooseOpen();
  chooseClass("FileSys", "Directory");
  act("tick 1657");
  clickCell(0, KivoParameterGrid::kKindColumn);
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 1), Texts{loadString(kMsgTreeValue).str()});
    EXPECT_EQ(column(dialog.grid(), 3), Texts{""});
  });
  clickCell(0, KivoParameterGrid::kValueColumn);
  inGrid("expand 1658 \"Dir\"\nchoose 1658 \"FullName\"");
  act("set 1665 \"Sub\"\nclick 1");
  EXPECT_EQ(AddKivoCommand(), 1);
  const Texts texts = commandTexts();
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0], open());
  EXPECT_EQ(texts[1], "N:Sub:FileSys:Directory:Filename=^ADir:FileSys:Directory::FullName");

  // Changed again: the row shows the path; the roots are the objects other than Sub.
  placeInside(children(wholeDocument()).back());
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2),
              Texts{"Dir" + KivoSchemaTreeCtrl::pathSeparator().str() + "FullName"});
  });
  clickCell(0, KivoParameterGrid::kValueColumn);
  check([](KivoConnectorDialog &dialog) {
    KivoSchemaTreeCtrl &tree = *dialog.grid().valueTree();
    Texts roots;
    for (HTREEITEM item = tree.GetRootItem(); item != 0; item = tree.GetNextSiblingItem(item))
      roots.push_back(tree.GetItemText(item));
    EXPECT_EQ(roots, Texts{"Dir"});
  });
  act("click 1");
  EXPECT_EQ(ModifyKivoCommand(), 1);
  EXPECT_EQ(commandTexts().back(), texts[1]);
  EXPECT_TRUE(shownMessageIds().empty());
}

// A tree path that leads nowhere fails with its status and keeps the dialog open; nothing is
// dropped from the command.
TEST_F(OpenEditor, AValuePathThatDoesNotResolveKeepsTheDialogOpen) {
  fresh({{"OPEN", open()}, {nullptr, "ab"}});
  chooseOpen();
  chooseClass("FileSys", "Directory");
  check([](KivoConnectorDialog &dialog) {
    dialog.grid().setRowKind(0, KivoParameterGrid::kValueColumn, KivoGridColumn::kRowTree);
    dialog.grid().SetItemText(0, KivoParameterGrid::kValueColumn,
                              "Gone" + KivoSchemaTreeCtrl::pathSeparator().str() + "FullName");
  });
  act("set 1665 \"Sub\"\nclick 1\nanswer OK\nclick 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(shownMessages(),
            Texts{loadString(kMsgOpenValuePathUnresolved,
                             "Gone" + KivoSchemaTreeCtrl::pathSeparator().str() + "FullName")
                      .str()});
  EXPECT_EQ(commandTexts(), Texts{open()});
}

class PromptedOpen : public OpenEditor {
protected:
  // Runs the editor in the mode on the stored form, as generation does; answers the result.
  bool prompt(int mode, std::string &text) {
    setEditorCommandMode(kEditorModifiesCommand);
    KivoConnectorEditor editor(mode, nullptr);
    editor.setCommandText(text);
    const bool confirmed = editor.run();
    text = editor.getCommandText().str();
    setEditorCommandMode(kEditorIdle);
    return confirmed;
  }
};

TEST_F(PromptedOpen, AnEmptyValueBlocksOkOnlyInThePromptMode) {
  fresh({{nullptr, "ab"}});
  const std::string empty = "C:Dir:FileSys:Directory:Filename=^S";
  std::string text = empty;
  check([](KivoConnectorDialog &dialog) {
    EXPECT_FALSE(dialog.GetDlgItem(KivoConnectorDialog::kDomainTree)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(KivoConnectorDialog::kNameBox)->IsWindowVisible());
    EXPECT_TRUE(dialog.GetDlgItem(KivoConnectorDialog::kPromptLabel)->IsWindowVisible());
    EXPECT_EQ(dialog.GetDlgItemText(KivoConnectorDialog::kPromptLabel),
              loadString(kMsgOpenPromptText).str());
    EXPECT_EQ(dialog.GetWindowTextString(),
              loadString(kMsgOpenPromptCaption, "Dir", "FileSys Directory").str());
  });
  act("click 1\nanswer OK");
  typeValue(0, folderPath("data"));
  // OK while the value is still being typed (Enter) only writes it; the next OK runs the
  // checks. A click on OK takes the focus first, which writes the value as well.
  act("enter");
  check([this](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), Texts{folderPath("data")});
    EXPECT_FALSE(IsDialogEnded(dialog.m_hWnd));
  });
  act("click 1");
  EXPECT_TRUE(prompt(KivoConnectorDialog::kPrompt, text));
  EXPECT_EQ(text, open());
  EXPECT_EQ(shownMessageIds(), Ids{kMsgOpenArgumentsMissing});

  // Cancel keeps the text; the normal mode lets an empty value through.
  text = empty;
  act("click 2");
  EXPECT_FALSE(prompt(KivoConnectorDialog::kPrompt, text));
  EXPECT_EQ(text, empty);
  act("click 1");
  EXPECT_TRUE(prompt(KivoConnectorDialog::kNormal, text));
  EXPECT_EQ(text, empty);
  // Nothing was written into the document: the editor had a stored form to edit.
  EXPECT_EQ(commandTexts(), Texts{});
}

TEST_F(PromptedOpen, WithoutCancelOnlyASuccessfulOkEndsTheDialog) {
  fresh({{nullptr, "ab"}});
  std::string text = "C:Dir:FileSys:Directory:Filename=^S";
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(dialog.GetStyle() & WS_SYSMENU, 0U) << "no close box";
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(dialog.GetDlgItemText(KivoConnectorDialog::kPromptLabel),
              loadString(kMsgOpenPromptLocked).str());
    // A cancel that reaches the dialog anyway does nothing; a person who tries is told.
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(IsDialogEnded(dialog.m_hWnd));
    std::string error;
    for (const char *action : {"escape", "close"})
      EXPECT_NE(ApplyAction(dialog.m_hWnd, *parseUserAction(action, error))
                    .find("cannot be cancelled now"),
                std::string::npos)
          << action;
  });
  typeValue(0, "data");
  act("click 1");
  EXPECT_TRUE(prompt(KivoConnectorDialog::kPromptWithoutCancel, text));
  EXPECT_EQ(text, fileSysOpen("Dir", "Directory", {{"Filename", "data"}}));
}

// In a prompt mode a command without arguments has nothing to ask: the dialog closes at once.
TEST_F(PromptedOpen, ACommandWithoutArgumentsIsNotAsked) {
  fresh({{nullptr, "ab"}});
  std::string text = "C:Box:Archive:Label:";
  EXPECT_FALSE(prompt(KivoConnectorDialog::kPrompt, text));
  EXPECT_EQ(text, "C:Box:Archive:Label:");
  EXPECT_TRUE(user_->captions.empty());
}

// A command whose class has gone cannot be shown: its status, then the offer to start again
// with the first class of the tree.
TEST_F(PromptedOpen, ACommandOfAMissingClassOffersToStartAgain) {
  fresh({{nullptr, "ab"}});
  std::string text = "C:Gone:FileSys:Nowhere:Filename=^Sx";
  act("answer OK\nanswer No");
  EXPECT_FALSE(prompt(KivoConnectorDialog::kNormal, text));
  EXPECT_EQ(shownMessages(),
            (Texts{message(kMsgCommandUnreadable), message(kMsgOpenLoadRestartQuestion)}));

  host::ui::ResetMessageBoxes();
  SetUser(steps_);
  act("answer OK\nanswer Yes");
  check([](KivoConnectorDialog &dialog) {
    KivoSchemaTreeCtrl &tree = dialog.domainTree();
    ASSERT_NE(tree.selectedLeaf(), 0U);
    EXPECT_EQ(dialog.domainTextOf(tree.selectedLeaf()).str(), tree.GetItemText(tree.GetRootItem()));
  });
  act("click 2");
  EXPECT_FALSE(prompt(KivoConnectorDialog::kNormal, text));
}

// Generation asks for the arguments an OPEN leaves empty, and generates with the answer.
TEST_F(PromptedOpen, GenerationAsksForEmptyArguments) {
  const std::string master = "M" + std::string(kFiles).substr(1);
  fresh({{nullptr, "Files: "},
         {"OPEN", "C:Dir:FileSys:Directory:Filename=^S"},
         {"MASTER", master},
         {"REPEAT", kFiles},
         {"DISPLAY", kFileText},
         {nullptr, "x"},
         {"ENDDISP", kFileText},
         {nullptr, ";"},
         {"ENDREP", kFiles},
         {"ENDMAST", master}});
  typeValue(0, folderPath("data"));
  act("click 1");
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  ASSERT_TRUE(generator.generate(0, "", 0, 0, 0).isOk());
  EXPECT_FALSE(generator.hasFailed());
  EXPECT_EQ(commandTexts().front(), open());
  EXPECT_NE(rendered(*activeModel()).find("[DISPLAY]alpha[ENDDISP];"), std::string::npos)
      << rendered(*activeModel());
  EXPECT_EQ(editorCommandMode(), kEditorIdle);
}

// The site domain's first argument is given in two rows joined by "::"; a stored value is split
// again at the first "::" only.
TEST_F(OpenEditor, TheArchiveDomainsFirstArgumentHasTwoParts) {
  struct Case {
    const char *server;
    const char *document;
    const char *stored;
  };
  const Case cases[] = {
      {"srv", "a::b", "srv::a::b"},
      {"", "plain", "plain"},
      {"host:8080", "x", "host:8080::x"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.stored);
    fresh({{nullptr, "ab"}});
    chooseOpen();
    chooseClass("Archive", "Item");
    check([](KivoConnectorDialog &dialog) {
      EXPECT_EQ(column(dialog.grid(), 0), (Texts{"Server", "Document"}));
    });
    if (*row.server != 0)
      typeValue(0, row.server);
    typeValue(1, row.document);
    act("set 1665 \"Box\"\nclick 1");
    EXPECT_EQ(AddKivoCommand(), 1);
    EXPECT_EQ(lastCommand(), "C:Box:Archive:Item:Document=^S" + escaped(row.stored));

    placeInside(children(wholeDocument()).front());
    check([&row](KivoConnectorDialog &dialog) {
      EXPECT_EQ(column(dialog.grid(), 2), (Texts{row.server, row.document}));
    });
    act("click 2");
    EXPECT_EQ(ModifyKivoCommand(), 1);
  }
  // The parts must be typed.
  fresh({{"OPEN", open()}, {nullptr, "ab"}});
  chooseOpen();
  chooseClass("Archive", "Item");
  check([](KivoConnectorDialog &dialog) {
    dialog.grid().setRowKind(0, KivoParameterGrid::kValueColumn, KivoGridColumn::kRowTree);
  });
  act("set 1665 \"Box\"\nclick 1\nanswer OK\nclick 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(shownMessages().back(), message(kMsgOpenFirstRowNotTyped));
}

// File and folder arguments, known by their prefixes or kinds, browse with the system's
// choosers; a file or folder inside the template's folder is stored relative to it.
TEST_F(OpenEditor, BrowseMarkersOpenTheFileAndFolderChoosers) {
  folder_.write("data/list.xml", "<x/>");
  fresh({{nullptr, "ab"}});
  chooseOpen();
  chooseClass("Depot", "Shelf");
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 0), (Texts{"Folder", "Path", "xmlFilename", "Note"}));
    EXPECT_EQ(column(dialog.grid(), 3), (Texts{"Browse ...", "Browse ...", "Browse ...", ""}));
  });
  // A folder argument: the folder chooser.
  clickCell(0, KivoParameterGrid::kBrowseColumn);
  act("pick \"" + folderPath("data") + "\"");
  // Either: asked first; closing that dialog changes nothing; a folder picker cancelled neither.
  clickCell(1, KivoParameterGrid::kBrowseColumn);
  act("click 2");
  clickCell(1, KivoParameterGrid::kBrowseColumn);
  act("click 1750\npick cancel");
  // A file argument named after its extension: its filter first, headed by the domain.
  clickCell(2, KivoParameterGrid::kBrowseColumn);
  act("pick \"" + folderPath("data/list.xml") + "\"");
  check([this](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2), (Texts{"data", "", "data/list.xml", ""}));
    const std::vector<ShownPicker> pickers = ShownPickers();
    ASSERT_EQ(pickers.size(), 3U);
    EXPECT_EQ(pickers[0].kind, PickerKind::Folder);
    EXPECT_EQ(pickers[0].initial, folderPath());
    EXPECT_EQ(pickers[1].kind, PickerKind::Folder);
    EXPECT_EQ(pickers[2].kind, PickerKind::OpenFile);
    EXPECT_EQ(pickers[2].filter, "Depot Files (*.xml)|*.xml|All Files (*.*)|*.*||");
    EXPECT_EQ(pickers[2].initial, folderPath() + "/*.xml");
  });
  // Switching to a tree value empties the value and takes the marker away; back, it returns.
  act("tick 1657");
  clickCell(2, KivoParameterGrid::kKindColumn);
  check([](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2)[2], "");
    EXPECT_EQ(column(dialog.grid(), 3)[2], "");
  });
  clickCell(2, KivoParameterGrid::kKindColumn);
  check([](KivoConnectorDialog &dialog) { EXPECT_EQ(column(dialog.grid(), 3)[2], "Browse ..."); });
  act("click 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(commandTexts(), Texts{});
}

// The file system's classes say what their "Filename" names: a Directory's Browse chooses a
// folder, a File's a file, and a DirectoryObject's asks which first.
TEST_F(OpenEditor, TheFileSystemsClassesBrowseForWhatTheyName) {
  fresh({{nullptr, "ab"}});
  chooseOpen();
  chooseClass("FileSys", "Directory");
  clickCell(0, KivoParameterGrid::kBrowseColumn);
  act("pick cancel");
  chooseClass("FileSys", "File");
  clickCell(0, KivoParameterGrid::kBrowseColumn);
  act("pick cancel");
  chooseClass("FileSys", "DirectoryObject");
  clickCell(0, KivoParameterGrid::kBrowseColumn);
  act("click 1749\npick cancel");
  check([](KivoConnectorDialog &) {
    std::vector<PickerKind> kinds;
    for (const ShownPicker &picker : ShownPickers())
      kinds.push_back(picker.kind);
    EXPECT_EQ(kinds, (std::vector<PickerKind>{PickerKind::Folder, PickerKind::OpenFile,
                                              PickerKind::OpenFile}));
  });
  act("click 2");
  EXPECT_EQ(AddKivoCommand(), 1);
}

// A file outside the template's folder keeps its whole path, also when its folder's name only
// begins with the template folder's; a value that names no file is said so.
TEST_F(OpenEditor, OnlyFilesInsideTheTemplatesFolderBecomeRelative) {
  const fs::path sibling = fs::path(folderPath() + "-other") / "list.xml";
  fs::create_directories(sibling.parent_path());
  std::ofstream(sibling) << "<x/>";
  fresh({{nullptr, "ab"}});
  chooseOpen();
  chooseClass("Depot", "Shelf");
  clickCell(2, KivoParameterGrid::kBrowseColumn);
  act("pick \"" + sibling.string() + "\"");
  typeValue(2, "missing.xml");
  clickCell(2, KivoParameterGrid::kBrowseColumn);
  act("answer OK\npick cancel");
  check([&sibling](KivoConnectorDialog &dialog) {
    EXPECT_EQ(column(dialog.grid(), 2)[2], "missing.xml");
    EXPECT_EQ(ShownPickers().front().answer, sibling.string());
  });
  act("click 2");
  EXPECT_EQ(AddKivoCommand(), 1);
  EXPECT_EQ(shownMessageIds(), Ids{kMsgFileArgumentMissing});
  fs::remove_all(sibling.parent_path());
}

// The templates the editor wrote, saved and generated by the host program, give the reports
// their OPEN commands describe: a relative path is found beside the template.
TEST_F(OpenEditor, TheHostProgramGeneratesTheEditedTemplates) {
  folder_.write("staff.csv", "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\nAnn,Design\nBob,Build\n");
  const std::string job = "F:Row:FileSys:FileRecord::Field02:SAAA:";
  fresh({{nullptr, "Job: "}, {"DISPLAY", job}, {nullptr, "j"}, {"ENDDISP", job}, {nullptr, "."}},
        "Job.docx");
  KivoStatus status;
  setCursor(status, 0);
  chooseOpen();
  chooseClass("FileSys", "FileRecord");
  typeValue(0, "staff.csv");
  typeValue(1, "Bob");
  act("set 1665 \"Row\"\nclick 1");
  EXPECT_EQ(AddKivoCommand(), 1);
  saveActiveAs("Job.docx");

  HostProgram program;
  const KivoRun run = program.run({"generate", folderPath("Job.docx")});
  ASSERT_EQ(run.status, 0) << run.err;
  openDocument(folderPath("JobRpt.docx"), 0);
  registerActiveDocument();
  EXPECT_EQ(rendered(*activeModel()), "[OPEN]{|}Job: Build.");
}

} // namespace
} // namespace kivo_test
