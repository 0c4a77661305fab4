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
#include "kivo/word/automation/selection_facade.h"
#include "support/folder_domain.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace kivo_test {
namespace {

using namespace host::ui;
namespace fs = std::filesystem;
using Ids = std::vector<unsigned>;

// What the user sees of the DISPLAY dialog when it asks for an action.
struct DialogState {
  std::set<int> visible;
  std::set<int> checked;
  std::set<int> disabled;
  std::map<int, std::string> texts;
  int bottom = 0; // the dialog's bottom edge, in screen pixels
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
      if (SendMessage(control, BM_GETCHECK) == BST_CHECKED)
        state.checked.insert(id);
    }
    for (int id : {1616, 1618, 1745})
      state.texts[id] = WindowTextOf(GetDlgItem(dialog, id));
    state.bottom = GetWindowRect(dialog).bottom;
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
    placeInside(display());
    script(dialogScript);
    EXPECT_EQ(ModifyKivoCommand(), 1);
  }
  KivoElement display() const {
    const std::vector<KivoElement> inRepeat = children(children(master()).back());
    EXPECT_EQ(inRepeat.size(), 1U);
    return inRepeat.front();
  }
  // What the REPEAT holds between "- " and ";", with the commands' stored forms.
  std::string region() const {
    const std::string whole = rendered(*activeModel(), true);
    const std::size_t start = whole.find("]- ");
    const std::size_t end = whole.find(";[ENDREP");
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
      {"click 1603\ntick 1605\ntick 1606\nclick 1", "F:Files:FileSys:File::SimpleName:SUNP:",
       "<Files.SimpleName>"},
      {"choose 1608 \"Text\"\nclick 1602\nclick 1", "F:Files:FileSys:File::Text:SCAA:",
       "<Files.Text>"},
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
    EXPECT_EQ(region(), display(row.command, row.value) + "{|}");
  }
  EXPECT_EQ(user_->captions.back(), "DISPLAY Command");
  EXPECT_TRUE(shownMessageIds().empty());
}

} // namespace
} // namespace kivo_test
