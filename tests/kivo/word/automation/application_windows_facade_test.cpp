// Word itself through the running Word: macros by name, the locator setting, the windows, the
// view and the options the edit bracket switches, and saving and reloading the active document.
#include "host/com/com_error.h"
#include "host/win32/registry.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/automation/word_basic_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include "support/temp_dir.h"

#include <functional>
#include <string>

using namespace host::word::automation;

namespace kivo_test {
namespace {

// The count is checked again after the failing call: an unknown name must raise without running
// the macro that is registered.
TEST_F(WordFacadeTest, MacroRunsByNameAndAnUnknownOneRaises) {
  int runs = 0;
  word_.engine().registerMacro(u"KivoWord.Refresh", [&] { ++runs; });
  runApplicationMacro("KivoWord.Refresh");
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(runApplicationMacro("KivoWord.Missing"), host::com::ComError);
  EXPECT_EQ(runs, 1);
}

// A missing value reads as empty text and raises nothing, so the first reading comes before the
// key is created.
TEST_F(WordFacadeTest, LocatorIsReadFromTheMachineKey) {
  using namespace host::win32;
  EXPECT_EQ(readLocatorSetting().str(), "") << "no value yet";
  HKEY key = 0;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvane Software\\KivoWord", KEY_WRITE, &key),
      0);
  const std::string locator = "/srv/kivo/locator";
  // The size of a REG_SZ value counts the closing zero: 17 characters are written as 18 bytes.
  ASSERT_EQ(RegSetValueEx(key, "LOCATOR", 0, REG_SZ,
                          reinterpret_cast<const BYTE *>(locator.c_str()),
                          static_cast<DWORD>(locator.size() + 1)),
            0);
  RegCloseKey(key);
  EXPECT_EQ(readLocatorSetting().str(), locator);
}

// The engine's state is read directly instead of through the facade. In Word's numbering 2 is a
// minimised window and 0 a normal one.
TEST_F(WordFacadeTest, WordWindowMinimisedAndRestored) {
  EXPECT_EQ(minimizeWord(), S_OK);
  EXPECT_EQ(word_.engine().application.windowState, 2);
  EXPECT_EQ(restoreWordWindow(), S_OK);
  EXPECT_EQ(word_.engine().application.windowState, 0);
}

// Adding a document makes its window the active one, so the test starts from the second caption.
// With two windows, two steps forward must lead back to it.
TEST_F(WordFacadeTest, WindowsAreActivatedInTurnAndByCaption) {
  const std::string first = getActiveWindowCaption().str();
  addNewDocument();
  const std::string second = getActiveWindowCaption().str();
  ASSERT_NE(first, second);
  EXPECT_EQ(getWindowCount(), 2);

  activateNextWindow();
  EXPECT_EQ(getActiveWindowCaption().str(), first);
  activateNextWindow();
  EXPECT_EQ(getActiveWindowCaption().str(), second) << "the next of the last is the first";

  struct Case {
    std::string caption;
    int found;
    std::string active;
  };
  // The rows build on each other: each starts from the window the row before left active. The last
  // one expects the second window still active, as a caption that is not found must change
  // nothing.
  const Case cases[] = {{first, 1, first}, {second, 1, second}, {"No Such Window", 0, second}};
  for (const Case &row : cases) {
    EXPECT_EQ(activateWindowByCaption(KivoString(row.caption)), row.found) << row.caption;
    EXPECT_EQ(getActiveWindowCaption().str(), row.active) << row.caption;
  }

  EXPECT_EQ(isActiveWindowMinimized(), 0);
  // The state is set in the engine itself, so the reading is checked without relying on a facade
  // call that minimises.
  word_.engine().activeDocument().window.windowState = 2;
  EXPECT_EQ(isActiveWindowMinimized(), 1);
}

// Each row writes through one facade function and reads through another. The expected value is
// what the getter gives, which need not be the number written: the properties prompt is set to 1
// and reads -1, Word's own true, while screen updating is set to -1 and reads 1.
TEST_F(WordFacadeTest, SettingsReadBackAsWordGivesThem) {
  struct Case {
    const char *name;
    std::function<void()> write;
    std::function<long()> read;
    long expected;
  };
  // The order matters for the twins. Show all is set to -1 by one function and then to 0 by its
  // view twin, with the same getter reading both, so a twin that wrote elsewhere would leave the
  // old value and fail. Screen updating goes from 0 to -1 in the same way.
  const Case cases[] = {
      {"auto-save interval", [] { setAutoSaveInterval(25); }, [] { return getAutoSaveInterval(); },
       25},
      {"properties prompt", [] { setSavePropertiesPrompt(1); },
       [] { return getSavePropertiesPrompt(); }, -1},
      {"background pagination", [] { setBackgroundPagination(0); },
       [] { return getBackgroundPagination(); }, 0},
      {"background save", [] { setBackgroundSave(0); }, [] { return getBackgroundSave(); }, 0},
      {"smart cut and paste", [] { setSmartCutPaste(0); }, [] { return getSmartCutPaste(); }, 0},
      {"document map", [] { setDocumentMap(-1); }, [] { return getDocumentMap(); }, -1},
      {"zoom", [] { setZoomPercentage(150); }, [] { return getZoomPercentage(); }, 150},
      {"show all", [] { setShowAll(-1); }, [] { return isShowAll(); }, -1},
      {"show all, view twin", [] { setViewShowAll(0); }, [] { return isShowAll(); }, 0},
      {"field codes, view twin", [] { setViewShowFieldCodes(-1); },
       [] { return isViewShowingFieldCodes(); }, -1},
      {"screen updating", [] { (void)setScreenUpdating(0); }, [] { return isScreenUpdating(); }, 0},
      {"screen updating, twin", [] { (void)setWordScreenUpdating(-1); },
       [] { return isScreenUpdating(); }, 1},
      {"saved flag", [] { setDocumentSaved(-1); }, [] { return activeDocumentSaved(); }, -1},
  };
  for (const Case &row : cases) {
    row.write();
    EXPECT_EQ(row.read(), row.expected) << row.name;
  }

  setStatusBarText("Generating report");
  EXPECT_EQ(word_.engine().application.statusBar, u"Generating report");
  setDefaultSaveFormat("Doc");
  EXPECT_EQ(getDefaultSaveFormat().str(), "Doc");
}

// The two fields tell where the call went: the pane's type becomes 1, normal view, while the
// window's own type keeps 3, print view. With the comments pane open the window's type has to
// become 1.
TEST_F(WordFacadeTest, NormalViewGoesToTheWindowWhileAPaneIsOpen) {
  ViewState &view = word_.engine().activeDocument().window.view;
  setNormalView();
  EXPECT_EQ(view.paneType, 1);
  EXPECT_EQ(view.type, 3) << "no pane open: only the pane's view changes";

  // The view is put back to its defaults through the reference, so the 1 expected below can come
  // from the second call alone.
  view = ViewState{};
  showCommentsPane();
  setNormalView();
  EXPECT_EQ(view.type, 1);
}

// Follows one text through several saves. Each addition makes the document dirty again, and what
// is still there after the reload shows which saves reached the file.
TEST_F(WordFacadeTest, SavedDocumentIsResavedAndReloaded) {
  TempDir folder;
  const std::string file = (folder.path() / "report.docx").string();
  appendText("first");
  EXPECT_EQ(resaveActiveDocument(), 0) << "a new document has no file to save to";

  ASSERT_TRUE(saveActiveDocumentAs(file, 0).isOk());
  appendText(" second");
  // The two functions count differently: unsaved changes are told as 1 or 0, the saved flag as
  // Word's -1 for true.
  EXPECT_EQ(hasUnsavedChanges(), 1);
  EXPECT_EQ(resaveActiveDocument(), 1);
  EXPECT_EQ(hasUnsavedChanges(), 0);

  appendText(" third");
  saveActiveDocument();
  EXPECT_EQ(activeDocumentSaved(), -1);
  // Added after the last save, so the reload has to drop it: the text read back ends with " third"
  // and the paragraph mark.
  appendText(" lost");
  reloadActiveDocument();
  EXPECT_EQ(getDocumentRangeText(0, storyEnd()).str(), "first second third\r");
  EXPECT_EQ(probeActiveDocument(), 1);

  // The saved document comes first in the list and is given by its full path; the new one makes
  // the second entry.
  QX_TUnboundedSequence<KivoString> names;
  addNewDocument();
  listOpenDocuments(names);
  ASSERT_EQ(names.Length(), 2u);
  EXPECT_EQ(names[0].str(), file);
}

// A missing export is told by a nonzero answer, not by an exception, and no macro may stay
// registered under the name.
TEST_F(WordFacadeTest, AddCommandAnswersTheDispatchCodeOfAMissingExport) {
  EXPECT_NE(wordBasicAddCommand(1, "NoSuchExportedFunction"), 0);
  EXPECT_FALSE(word_.engine().hasMacro(u"NoSuchExportedFunction"));
}

} // namespace
} // namespace kivo_test
