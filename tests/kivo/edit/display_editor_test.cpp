// The DISPLAY editor as the add-in's commands reach it: DISPLAYs added and changed on real
// templates by the scripted user, each giving its exact stored form and visible value, the
// dialog's groups and controls as the user sees them, the failures it reports, and reports that
// the host program generates from the templates the editor wrote.
#include "kivo/edit/field_editor.h"

#include "host/app/kivo_program.h"
#include "host/ui/message_box_script.h"
#include "host/ui/snapshot.h"
#include "host/ui/window_system.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/linked_report_fixture.h"
#include "kivo/shell/entry_points.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "support/folder_domain.h"
#include "support/text_mutation.h"

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace fs = std::filesystem;
using Ids = std::vector<unsigned>;

// What the user sees of the DISPLAY dialog when it asks for an action.
struct DialogState {
  std::set<int> visible;
  std::set<int> checked; // of the controls shown
  std::set<int> disabled;
  std::map<int, std::string> texts;
  int bottom = 0; // the dialog's bottom edge, in screen pixels
  int bottomOf1623 = 0;
  int bottomOf1624 = 0;
  std::pair<int, int> placeOf1612;
  std::pair<int, int> placeOf1623;
  std::string tree;
};

constexpr int kWatchedIds[] = {1,    1601, 1602, 1603, 1604, 1605, 1606, 1710, 1200, 1201, 1202,
                               1740, 1741, 1742, 1743, 1744, 1745, 1612, 1613, 1614, 1616, 1618};

// The scripted user, who also notes the DISPLAY dialog's state at each of its prompts.
class WatchingUser : public RecordingUser {
public:
  std::optional<UserAction> nextAction(const Prompt &prompt) override {
    if (prompt.kind == PromptKind::Dialog && GetDlgItem(prompt.dialog, 1608) != 0)
      states.push_back(stateOf(prompt.dialog));
    return RecordingUser::nextAction(prompt);
  }
  std::vector<DialogState> states;

private:
  static DialogState stateOf(HWND dialog) {
    DialogState state;
    for (int id : kWatchedIds) {
      const HWND control = GetDlgItem(dialog, id);
      if (IsWindowVisible(control))
        state.visible.insert(id);
      if (!IsWindowEnabled(control))
        state.disabled.insert(id);
      if (IsWindowVisible(control) && SendMessage(control, BM_GETCHECK) == BST_CHECKED)
        state.checked.insert(id);
    }
    for (int id : {1616, 1618, 1745})
      state.texts[id] = WindowTextOf(GetDlgItem(dialog, id));
    state.bottom = GetWindowRect(dialog).bottom;
    state.bottomOf1623 = GetWindowRect(GetDlgItem(dialog, 1623)).bottom;
    state.bottomOf1624 = GetWindowRect(GetDlgItem(dialog, 1624)).bottom;
    const RECT graphic = GetWindowRect(GetDlgItem(dialog, 1612));
    const RECT place = GetWindowRect(GetDlgItem(dialog, 1623));
    state.placeOf1612 = {graphic.left, graphic.top};
    state.placeOf1623 = {place.left, place.top};
    const std::string snapshot = Snapshot(GetDlgItem(dialog, 1608));
    state.tree = snapshot;
    return state;
  }
};

class DisplayEditor : public ScriptedTest<LinkedReportTest> {
protected:
  void SetUp() override {
    ScriptedTest<LinkedReportTest>::SetUp();
    watcher_ = std::make_shared<WatchingUser>();
    user_ = watcher_;
    SetUser(watcher_);
    installDisplayEditor();
    engine().options.measurementUnit = 0;
  }
  void TearDown() override {
    EXPECT_EQ(editorCommandMode(), kEditorIdle);
    ScriptedTest<LinkedReportTest>::TearDown();
  }

  // The files template with nothing between "- " and ";"; the insertion point goes there.
  void freshTemplate(const char *display = nullptr) {
    if (engine().active())
      closeActiveDocument(0);
    makeFilesTemplate("Plan.docx", display);
    KivoStatus status;
    setCursor(status, static_cast<int>(after("- ")));
  }
  // Runs the script in the DISPLAY dialog that AddKivoCommand opens (DISPLAY is the chooser's
  // first choice).
  void add(const std::string &dialogScript) {
    script("click 1\n" + dialogScript);
    EXPECT_EQ(AddKivoCommand(), 1);
  }
  // Runs the script in the DISPLAY dialog of the DISPLAY of the template.
  void modify(const std::string &dialogScript) {
    placeInside(displayElement());
    script(dialogScript);
    EXPECT_EQ(ModifyKivoCommand(), 1);
  }
  KivoElement displayElement() const {
    const std::vector<KivoElement> inRepeat = children(children(master()).back());
    EXPECT_EQ(inRepeat.size(), 1U);
    return inRepeat.front();
  }
  // What the template holds between "- " and ";", with the commands' stored forms; the placeholder
  // picture's linking field is shown as the picture alone.
  std::string region() const {
    static const std::regex placeholder("\\{<INCLUDEPICTURE [^=]*=#>\\}");
    const std::string whole = std::regex_replace(rendered(*activeModel(), true), placeholder, "#");
    const std::size_t start = whole.find("]- ");
    const std::size_t end = whole.find(';', start);
    EXPECT_NE(start, std::string::npos) << whole;
    EXPECT_NE(end, std::string::npos) << whole;
    return whole.substr(start + 3, end - start - 3);
  }
  // The position just after the first occurrence of the text in the main story.
  long after(const std::string &text) const {
    const host::word::Document &model = *activeModel();
    std::u16string all;
    for (host::word::Position at = 0; at < model.length(); ++at)
      all += model.charAt(at);
    const auto found = all.find(std::u16string(text.begin(), text.end()));
    EXPECT_NE(found, std::u16string::npos) << text;
    return static_cast<long>(found + text.size());
  }
  // The width and height in points of the document's one picture.
  std::pair<double, double> pictureSize() const {
    const host::word::Document &model = *activeModel();
    for (host::word::Position at = 0; at < model.length(); ++at)
      if (const host::word::Picture *picture = model.pictureAt(at))
        return {picture->data.width, picture->data.height};
    ADD_FAILURE() << "no picture";
    return {};
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessageBox &box : ShownMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }
  static std::string display(const std::string &command, const std::string &value) {
    return "[DISPLAY:" + command + "]" + value + "[ENDDISP:" + command + "]";
  }

  std::shared_ptr<WatchingUser> watcher_;
};

// Each row adds one DISPLAY at the insertion point in the REPEAT over the folder's files: the
// sources open there are the REPEAT's Files and the OPEN's Dir.
TEST_F(DisplayEditor, AddsTheDisplayTheDialogDescribes) {
  struct Case {
    const char *script;
    const char *command;
    const char *value;
  };
  const Case cases[] = {
      // Confirmed at once: the first source's first attribute, and what the controls hold after
      // their layout, not the string modifier's own default (which collapses spaces).
      {"click 1", "F:Files:FileSys:File::SimpleName:SAAA:", "<Files.SimpleName>"},
      {"click 1603\ntick 1605\ntick 1606\nclick 1",
       "F:Files:FileSys:File::SimpleName:SUNP:", "<Files.SimpleName>"},
      {"choose 1608 \"Text\"\nclick 1602\nclick 1",
       "F:Files:FileSys:File::Text:SCAA:", "<Files.Text>"},
      {"choose 1608 \"Extension\"\nclick 1604\ntick 1710\nclick 1",
       "X:Files:FileSys:File::Extension:SLAA:", "<Files.Extension>"},
      // A relationship's attributes: the tree fills the branch when it opens.
      {"expand 1608 \"ParentDirectory\"\nchoose 1608 #9\nclick 1",
       "F:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAA:",
       "<Files.ParentDirectory.SimpleName>"},
      // The other source: opening it closes the first.
      {"expand 1608 \"Dir\"\nchoose 1608 \"FullName\"\nclick 1",
       "F:Dir:FileSys:Directory::FullName:SAAA:", "<Dir.FullName>"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.script);
    freshTemplate();
    add(row.script);
    EXPECT_EQ(region(), display(row.command, row.value) + "|");
  }
  EXPECT_EQ(user_->captions.back(), "DISPLAY Command");
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(DisplayEditor, TheDialogShowsTheGroupOfTheChosenAttribute) {
  freshTemplate();
  add("choose 1608 \"ParentDirectory\"\nchoose 1608 \"Graphic\"\nchoose 1608 \"Text\"\nclick 2");
  EXPECT_EQ(region(), "");
  const std::vector<DialogState> &states = watcher_->states;
  ASSERT_EQ(states.size(), 4U);
  // Two sources open: two roots, the first one's first attribute chosen and OK usable at once.
  EXPECT_EQ(states[0].tree.substr(states[0].tree.find('\n') + 1),
            "      [-] \"Files\"\n"
            "        >     \"SimpleName\"\n"
            "              \"FullName\"\n"
            "              \"NamePrefix\"\n"
            "              \"NameMinusExtension\"\n"
            "              \"Extension\"\n"
            "              \"Text\"\n"
            "              \"Graphic\"\n"
            "          [+] \"ParentDirectory\"\n"
            "      [+] \"Dir\"\n");
  EXPECT_FALSE(states[0].disabled.contains(1));
  EXPECT_EQ(states[0].checked, (std::set<int>{1601}));
  for (int id : {1601, 1605, 1606, 1710})
    EXPECT_TRUE(states[0].visible.contains(id)) << id;
  EXPECT_FALSE(states[0].visible.contains(1612));
  // A relationship is no choice.
  EXPECT_TRUE(states[1].disabled.contains(1));
  // A picture: the picture group in the text group's place, the dialog no taller than it.
  const DialogState &picture = states[2];
  EXPECT_FALSE(picture.disabled.contains(1));
  for (int id : {1601, 1605, 1710, 1200, 1745})
    EXPECT_FALSE(picture.visible.contains(id)) << id;
  for (int id : {1612, 1613, 1614, 1616, 1618})
    EXPECT_TRUE(picture.visible.contains(id)) << id;
  EXPECT_EQ(picture.checked, (std::set<int>{1613}));
  EXPECT_EQ(picture.texts.at(1616), "6.0");
  EXPECT_EQ(picture.texts.at(1618), "4.0");
  EXPECT_EQ(picture.placeOf1612, picture.placeOf1623);
  EXPECT_EQ(picture.bottom, picture.bottomOf1623);
  // Back to a text, whose controls start afresh.
  EXPECT_TRUE(states[3].visible.contains(1601));
  EXPECT_FALSE(states[3].visible.contains(1612));
  EXPECT_EQ(states[3].bottom, states[3].bottomOf1623);
}

TEST_F(DisplayEditor, TheTreeFillsABranchOnceAndShowsALoadedPath) {
  freshTemplate("F:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:Extension:SCAA:");
  // Closing the branch takes the choice to it; the attribute chosen again starts afresh.
  modify("collapse 1608 \"ParentDirectory\"\nexpand 1608 \"ParentDirectory\"\nchoose 1608 #13\n"
         "click 1");
  EXPECT_EQ(region(),
            display("F:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:Extension:SAAA:",
                    "<Files.ParentDirectory.Extension>"));
  const std::vector<DialogState> &states = watcher_->states;
  ASSERT_EQ(states.size(), 4U);
  // The loaded command's relationship is open and its attribute chosen, with its case.
  EXPECT_NE(states[0].tree.find("          [-] \"ParentDirectory\"\n"
                                "                  \"SimpleName\"\n"
                                "                  \"FullName\"\n"
                                "                  \"NamePrefix\"\n"
                                "                  \"NameMinusExtension\"\n"
                                "            >     \"Extension\"\n"),
            std::string::npos)
      << states[0].tree;
  EXPECT_TRUE(states[0].checked.contains(1602));
  // Opened again, the branch holds its children once: the file's and the directory's own.
  const std::string &tree = states[2].tree;
  std::size_t shown = 0;
  for (std::size_t at = tree.find("\"FullName\""); at != std::string::npos;
       at = tree.find("\"FullName\"", at + 1))
    ++shown;
  EXPECT_EQ(shown, 2U) << tree;
  EXPECT_TRUE(shownMessageIds().empty());
}

// A picture's size is in Word's measurement unit, whatever it is: the proposed size, the size
// typed, and the size read back from the picture to be changed.
TEST_F(DisplayEditor, PictureSizesAreInWordsMeasurementUnit) {
  struct Case {
    int unit;
    const char *proposedWidth;
    const char *proposedHeight;
    double pointsPerUnit;
  };
  const Case cases[] = {
      {0, "6.0", "4.0", 72.0}, {1, "6.0", "4.0", 28.346457}, {2, "6.0", "4.0", 2.8346457},
      {3, "6.0", "4.0", 1.0},  {4, "6.0", "4.0", 12.0},
  };
  const std::string command = "F:Files:FileSys:File::Graphic:GAA:";
  for (const Case &row : cases) {
    SCOPED_TRACE(row.unit);
    engine().options.measurementUnit = row.unit;
    freshTemplate();
    watcher_->states.clear();
    add("choose 1608 \"Graphic\"\nclick 1");
    EXPECT_EQ(region(), display(command, "#") + "|");
    ASSERT_EQ(watcher_->states.size(), 2U);
    EXPECT_EQ(watcher_->states[1].texts.at(1616), row.proposedWidth);
    EXPECT_EQ(watcher_->states[1].texts.at(1618), row.proposedHeight);
    const double width = std::stod(row.proposedWidth) * row.pointsPerUnit;
    const double height = std::stod(row.proposedHeight) * row.pointsPerUnit;
    EXPECT_NEAR(pictureSize().first, width, 0.01);
    EXPECT_NEAR(pictureSize().second, height, 0.01);

    // Changed: the picture's own size is shown in the unit, and a new width is taken in it.
    watcher_->states.clear();
    modify("set 1616 \"2.5\"\nclick 1614\nclick 1");
    ASSERT_EQ(watcher_->states.size(), 3U);
    EXPECT_NEAR(std::stod(watcher_->states[0].texts.at(1616)), std::stod(row.proposedWidth), 0.002);
    EXPECT_NEAR(std::stod(watcher_->states[0].texts.at(1618)), std::stod(row.proposedHeight),
                0.002);
    EXPECT_EQ(region(), display("F:Files:FileSys:File::Graphic:GSA:", "#") + "|");
    EXPECT_NEAR(pictureSize().first, 2.5 * row.pointsPerUnit, 0.01);
    EXPECT_NEAR(pictureSize().second, height, 0.01);
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(DisplayEditor, AWidthOrHeightThatIsNoPositiveNumberIsRefused) {
  freshTemplate();
  add("choose 1608 \"Graphic\"\nset 1616 \"0\"\nclick 1\nanswer OK\nset 1616 \"wide\"\nclick 1\n"
      "answer OK\nset 1616 \"2\"\nset 1618 \"-1\"\nclick 1\nanswer OK\nclick 2");
  EXPECT_EQ(region(), "");
  const std::vector<std::string> texts = boxTexts();
  ASSERT_EQ(texts.size(), 3U);
  for (std::size_t at = 0; at < 2; ++at)
    EXPECT_EQ(texts[at].rfind(loadString(kMsgPictureWidthInvalid).str(), 0), 0U) << texts[at];
  EXPECT_EQ(texts[2].rfind(loadString(kMsgPictureHeightInvalid).str(), 0), 0U) << texts[2];
}

// A DISPLAY that is to show the other kind of value gets a new field of that kind in its place.
TEST_F(DisplayEditor, ChangingBetweenTextAndPictureReplacesTheField) {
  freshTemplate(kFileName);
  modify("choose 1608 \"Graphic\"\nset 1616 \"1\"\nset 1618 \"1\"\nclick 1");
  EXPECT_EQ(region(), display("F:Files:FileSys:File::Graphic:GAA:", "#"));
  EXPECT_NEAR(pictureSize().first, 72.0, 0.01);
  modify("choose 1608 \"Text\"\nclick 1603\nclick 1");
  EXPECT_EQ(region(), display("F:Files:FileSys:File::Text:SUAA:", "<Files.Text>"));
  modify("click 1");
  EXPECT_EQ(region(), display("F:Files:FileSys:File::Text:SUAA:", "<Files.Text>"));
  EXPECT_TRUE(shownMessageIds().empty());
}

// Link options and a text that the plain dialog has no controls for are written back as they
// were, unless the user changes the link box or chooses another attribute.
TEST_F(DisplayEditor, OptionsTheDialogCannotShowAreKept) {
  struct Case {
    const char *stored;
    const char *script;
    const char *after;
  };
  const Case cases[] = {
      {"F:Files:FileSys:File::SimpleName:SAAA1anote:", "click 1",
       "F:Files:FileSys:File::SimpleName:SAAA1anote:"},
      {"F:Files:FileSys:File::SimpleName:SAAA1anote:", "click 1603\nclick 1",
       "F:Files:FileSys:File::SimpleName:SUAA1anote:"},
      {"F:Files:FileSys:File::SimpleName:SAAA1anote:", "tick 1710\nclick 1",
       "X:Files:FileSys:File::SimpleName:SAAA:"},
      {"F:Files:FileSys:File::SimpleName:SAAA1anote:", "choose 1608 \"Text\"\nclick 1",
       "F:Files:FileSys:File::Text:SAAA:"},
      {"F:Files:FileSys:File::SimpleName:SAAA08:", "click 1",
       "F:Files:FileSys:File::SimpleName:SAAA08:"},
      {"X:Files:FileSys:File::SimpleName:SAAA:", "click 1",
       "X:Files:FileSys:File::SimpleName:SAAA:"},
      {"X:Files:FileSys:File::SimpleName:SAAA:", "untick 1710\nclick 1",
       "F:Files:FileSys:File::SimpleName:SAAA:"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(std::string(row.stored) + " " + row.script);
    freshTemplate(row.stored);
    modify(row.script);
    EXPECT_EQ(region(), display(row.after, "<Files." + std::string(std::string(row.after).find(
                                                                       "Text") != std::string::npos
                                                                       ? "Text>"
                                                                       : "SimpleName>")));
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

class CompanionDisplayEditor : public DisplayEditor {
protected:
  void companionTemplate(const char *display = nullptr) {
    freshTemplate(display);
    engine().activeDocument().model().attachedTemplate = folderPath("plexdeck.dot");
  }
};

TEST_F(CompanionDisplayEditor, TheLinkChoicesGiveTheirOptionsAndText) {
  struct Case {
    const char *script;
    const char *modifier;
  };
  const Case cases[] = {
      {"click 1", "SAAA"},
      {"click 1202\nclick 1", "X"},
      {"click 1201\nset 1745 \"Note\"\nclick 1", "SAAA02Note"},
      {"click 1201\ntick 1743\nset 1745 \"Note\"\nclick 1", "SAAA0aNote"},
      {"click 1740\ntick 1741\ntick 1744\nclick 1", "SAAA53"},
      {"click 1740\ntick 1742\ntick 1743\nclick 1200\nclick 1", "SAAA"},
      // The text that names the source in its domain is the default, stored as none.
      {"click 1201\nset 1745 \"FileSys/Files\"\nclick 1", "SAAA02"},
      // A colon would end the modifier in the stored form; one character is not read back.
      {"click 1201\nset 1745 \"a:b\"\nclick 1\nanswer OK\nset 1745 \"N\"\nclick 1\nanswer No\n"
       "set 1745 \"No\"\nclick 1",
       "SAAA02No"},
      {"click 1201\nset 1745 \"N\"\nclick 1\nanswer Yes", "SAAA02N"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.script);
    companionTemplate();
    add(row.script);
    const std::string modifier = row.modifier;
    const std::string command = modifier == "X"
                                    ? "X:Files:FileSys:File::SimpleName:SAAA:"
                                    : "F:Files:FileSys:File::SimpleName:" + modifier + ":";
    EXPECT_EQ(region(), display(command, "<Files.SimpleName>") + "|");
  }
  const std::vector<std::string> texts = boxTexts();
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_EQ(texts[0].rfind(loadString(kMsgModifierTextColon).str(), 0), 0U) << texts[0];
  EXPECT_EQ(texts[1], loadString(kMsgModifierTextTooShort).str());
  EXPECT_EQ(texts[2], loadString(kMsgModifierTextTooShort).str());
}

TEST_F(CompanionDisplayEditor, EachLinkChoiceEnablesItsControls) {
  companionTemplate();
  add("click 1201\nset 1745 \"Note\"\nclick 1200\nclick 1740\ntick 1742\nclick 2");
  const std::vector<DialogState> &states = watcher_->states;
  ASSERT_EQ(states.size(), 6U);
  const std::set<int> options = {1741, 1742, 1743, 1744, 1745};
  const auto disabledOptions = [&options](const DialogState &state) {
    std::set<int> disabled;
    for (int id : options)
      if (state.disabled.contains(id))
        disabled.insert(id);
    return disabled;
  };
  EXPECT_EQ(disabledOptions(states[0]), options);
  EXPECT_EQ(disabledOptions(states[1]), (std::set<int>{1741, 1742, 1744}));
  // No link again: the text stays, out of use.
  EXPECT_EQ(disabledOptions(states[3]), options);
  EXPECT_EQ(states[3].texts.at(1745), "Note");
  EXPECT_EQ(disabledOptions(states[4]), (std::set<int>{1745}));
  EXPECT_EQ(region(), "");
}

TEST_F(CompanionDisplayEditor, TheCompanionGroupShowsTheLoadedOptions) {
  struct Case {
    const char *modifier;
    std::set<int> checked; // of the companion group
    const char *text;
  };
  const Case cases[] = {
      {"SAAA", {1200}, ""},
      {"SAAA02Note", {1201}, "Note"},
      {"SAAA0aNote", {1201, 1743}, "Note"},
      {"SAAA1b", {1740, 1743, 1741}, ""},
      // No choice shows flags 8; they are written back as they were.
      {"SAAA08", {}, ""},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.modifier);
    const std::string command =
        "F:Files:FileSys:File::SimpleName:" + std::string(row.modifier) + ":";
    companionTemplate(command.c_str());
    watcher_->states.clear();
    modify("click 1");
    EXPECT_EQ(region(), display(command, "<Files.SimpleName>"));
    ASSERT_EQ(watcher_->states.size(), 1U);
    const DialogState &state = watcher_->states[0];
    std::set<int> checked;
    for (int id : {1200, 1201, 1202, 1740, 1741, 1742, 1743, 1744})
      if (state.checked.contains(id))
        checked.insert(id);
    EXPECT_EQ(checked, row.checked);
    EXPECT_EQ(state.texts.at(1745), row.text);
    EXPECT_FALSE(state.visible.contains(1710));
    EXPECT_TRUE(state.visible.contains(1200));
    EXPECT_EQ(state.bottom, state.bottomOf1624);
  }
}

TEST_F(DisplayEditor, ACommandWhoseSourceIsGoneCanBeStartedAfresh) {
  const char *gone = "F:Gone:FileSys:File::SimpleName:SAAA:";
  freshTemplate(gone);
  modify("answer OK\nanswer No");
  EXPECT_EQ(region(), display(gone, "x"));
  // Afresh: nothing is chosen and no branch is open.
  modify("answer OK\nanswer Yes\nexpand 1608 \"Files\"\nchoose 1608 \"Text\"\nclick 1");
  EXPECT_EQ(region(), display("F:Files:FileSys:File::Text:SAAA:", "<Files.Text>"));
  const std::vector<std::string> texts = boxTexts();
  ASSERT_EQ(texts.size(), 4U);
  EXPECT_EQ(texts[0].rfind(loadString(kMsgSourceNotOpen, "Gone").str(), 0), 0U) << texts[0];
  EXPECT_EQ(texts[1], loadString(kMsgStartAfreshQuestion).str());
}

// Values of each type, through a domain that has them all: its files' Path is a file name,
// which a DISPLAY does not show and the tree does not offer.
class TypedDisplayEditor : public DisplayEditor {
protected:
  void SetUp() override {
    DisplayEditor::SetUp();
    FolderDomain::instance();
  }
  void typesTemplate(const char *display = nullptr) {
    if (engine().active())
      closeActiveDocument(0);
    std::vector<Piece> pieces = {
        {nullptr, "Types: "}, {"OPEN", "C:T:TestFiles:File:"}, {nullptr, "- "}};
    if (display != nullptr)
      pieces.insert(pieces.end(), {{"DISPLAY", display}, {nullptr, "x"}, {"ENDDISP", display}});
    pieces.push_back({nullptr, ";"});
    makeTemplate("Types.docx", pieces);
    KivoStatus status;
    setCursor(status, static_cast<int>(after("- ")));
  }
  KivoElement displayElement() const { return children(wholeDocument()).back(); }
  void modify(const std::string &dialogScript) {
    placeInside(displayElement());
    script(dialogScript);
    EXPECT_EQ(ModifyKivoCommand(), 1);
  }
};

TEST_F(TypedDisplayEditor, EachValueTypeGetsItsModifier) {
  struct Case {
    const char *script;
    const char *command;
    const char *value;
  };
  const Case cases[] = {
      {"click 1", "F:T:TestFiles:File::SimpleName:SAAA:", "<T.Name>"},
      {"choose 1608 \"Hidden\"\nclick 1603\nclick 1",
       "F:T:TestFiles:File::Hidden:BU:", "<T.Hidden>"},
      {"choose 1608 \"Size\"\nclick 1", "F:T:TestFiles:File::Size:NIA:", "<T.Size>"},
      {"choose 1608 \"Size\"\ntick 1710\nclick 1", "X:T:TestFiles:File::Size:NIA:", "<T.Size>"},
      {"choose 1608 \"Icon\"\nclick 1614\nclick 1", "F:T:TestFiles:File::Icon:GSA:", "#"},
      {"choose 1608 \"Text\"\nclick 1604\nclick 1", "F:T:TestFiles:File::Text:SLAA:", "<T.Text>"},
      {"expand 1608 \"Parent\"\nchoose 1608 #8\nclick 1",
       "F:T:TestFiles:File:S=DirectoryObject.U=ParentDirectory:Hidden:BA:", "<T.Parent.Hidden>"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.script);
    typesTemplate();
    watcher_->states.clear();
    add(row.script);
    EXPECT_EQ(region(), display(row.command, row.value) + "|");
    // The file name is not offered.
    EXPECT_EQ(watcher_->states.front().tree.find("\"Path\""), std::string::npos);
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(TypedDisplayEditor, AChangeKeepsTheModifierThatFitsTheType) {
  struct Case {
    const char *stored;
    const char *script;
    const char *after;
    const char *value;
  };
  const Case cases[] = {
      // A number keeps its own format; only its case is the dialog's.
      {"F:T:TestFiles:File::Size:NRA:", "click 1603\nclick 1",
       "F:T:TestFiles:File::Size:NRU:", "<T.Size>"},
      // From a text to a number: a number modifier of integers.
      {"F:T:TestFiles:File::Text:SUNP:", "choose 1608 \"Size\"\nclick 1",
       "F:T:TestFiles:File::Size:NIA:", "<T.Size>"},
      // From a text to a text: the controls are back at their defaults.
      {"F:T:TestFiles:File::Text:SUNP:", "choose 1608 \"Name\"\nclick 1",
       "F:T:TestFiles:File::SimpleName:SAAA:", "<T.Name>"},
      {"F:T:TestFiles:File::Hidden:BL:", "click 1", "F:T:TestFiles:File::Hidden:BL:", "<T.Hidden>"},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(std::string(row.stored) + " " + row.script);
    typesTemplate(row.stored);
    modify(row.script);
    EXPECT_EQ(region(), display(row.after, row.value));
  }
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(TypedDisplayEditor, AFileNameIsRefusedWhenLoaded) {
  // Only a modifier of another type lets such a DISPLAY be read at all.
  const char *path = "F:T:TestFiles:File::Path:NIA:";
  typesTemplate(path);
  modify("answer OK\nanswer No");
  EXPECT_EQ(region(), display(path, "x"));
  const std::vector<std::string> texts = boxTexts();
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0].rfind(loadString(kMsgAttributeNotDisplayable, "Path").str(), 0), 0U)
      << texts[0];
}

// Stored forms come from documents: mutated DISPLAY texts are loaded by the editor, which shows
// them or says why it cannot, and a cancelled editor leaves the document as it was.
TEST_F(DisplayEditor, MutatedStoredFormsAreShownOrRefused) {
  const std::string seeds[] = {
      kFileName, "X:Files:FileSys:File::Text:SUNP1anote:",
      "F:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:Extension:SCAA:",
      "F:Files:FileSys:File::Graphic:GSA:"};
  std::mt19937 random(47);
  // Nobody answers: each box takes its default button and the dialog is cancelled.
  SetUser(std::make_shared<ScriptedUser>(false));
  for (int round = 0; round < 40; ++round) {
    const std::string text =
        mutatedText(seeds[random() % std::size(seeds)], ":.=SFXNBGLAUCPRWIac0129 ", 3, random);
    if (text.empty())
      continue;
    SCOPED_TRACE(text);
    freshTemplate(text.c_str());
    const std::string before = region();
    placeInside(displayElement());
    EXPECT_EQ(ModifyKivoCommand(), 1);
    EXPECT_EQ(region(), before);
  }
}

// The template the editor wrote, saved and generated by the host program: the report shows what
// the DISPLAY describes, for each of the folder's files, each ending the paragraph the editor
// typed after it.
TEST_F(DisplayEditor, TheHostProgramGeneratesWhatTheEditorWrote) {
  struct Case {
    const char *script;
    const char *report;
    bool linked; // each value a hyperlink to its object
  };
  const Case cases[] = {
      {"click 1603\nclick 1", "Files: - A.TXT\n;- B.TXT\n; end.\n", false},
      {"choose 1608 \"Text\"\nclick 1", "Files: - alpha\n;- beta\n; end.\n", false},
      {"expand 1608 \"ParentDirectory\"\nchoose 1608 #9\nclick 1602\nclick 1",
       "Files: - Data\n;- Data\n; end.\n", false},
      {"tick 1710\nclick 1", "Files: - a.txt\n;- b.txt\n; end.\n", true},
  };
  HostProgram program;
  for (const Case &row : cases) {
    SCOPED_TRACE(row.script);
    freshTemplate();
    add(row.script);
    saveActiveAs("Plan.docx");
    const KivoRun generated = program.run({"generate", folderPath("Plan.docx")});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const KivoRun text = program.run({"open", folderPath("PlanRpt.docx"), "--text"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, row.report);
    openDocument(folderPath("PlanRpt.docx"), 0);
    const std::string report = rendered(*activeModel(), true);
    EXPECT_EQ(report.find("- <HYPERLINK ") != std::string::npos, row.linked) << report;
    closeActiveDocument(0);
  }
}

// The add-in's start-up gives the command its DISPLAY editor: in a document that opens no
// source, the editor says so.
TEST_F(DisplayEditor, TheAddInsCommandReachesTheEditor) {
  makeDocument("Plain.docx", "Plain text");
  folder_.write("script.txt", "click 1\nanswer OK\n");
  HostProgram program;
  const KivoRun run = program.run(
      {"run", "AddKivoCommand", folderPath("Plain.docx"), "--script", folderPath("script.txt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("kivo: message: " + loadString(kMsgNoSourceAtSelection).str()),
            std::string::npos)
      << run.err;
}

} // namespace
} // namespace kivo_test
