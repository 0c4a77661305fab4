/*
 * Reads and sets properties of Word's application object, the selection's font, the active view
 * and Word's options. Each operation fetches its target anew through application() or a helper
 * built on it, so nothing is cached between calls and a missing connection shows up as the
 * E_POINTER error raised there. Flags travel to Word as VARIANT_BOOL or LONG; on the way back some
 * getters reduce the answer to 0 or 1, while others hand on Word's raw value, where true is -1.
 */
#include "kivo/word/automation/application_facade.h"

#include "kivo/word/automation/automation_support.h"

#include <array>

using namespace kivo_automation;

namespace {

// Boolean properties whose value the callers pass through unchanged.
VARIANT_BOOL unchanged(int flag) { return static_cast<VARIANT_BOOL>(flag); }

// Gives back S_OK whenever it returns at all; an error raised by application() leaves as an
// exception, not as a result code.
HRESULT putWindowState(LONG state) {
  wordCall(application(), &Application::put_WindowState, state);
  return S_OK;
}

} // namespace

KivoString readApplicationName() {
  return fromWord(wordGet(application(), &Application::get_Name));
}

KivoString readApplicationVersion() {
  return fromWord(wordGet(application(), &Application::get_Version));
}

std::string getWordVersion() { return readApplicationVersion().str(); }

void runApplicationMacro(const KivoString &name) {
  // One variant marked as missing fills all of Run's optional macro arguments, so the macro is
  // called without any.
  Variant m = Variant::missing();
  VARIANT *a = m.get();
  Variant result = wordGet(application(), &Application::Run, toBstr(name).get(), a, a, a, a, a, a,
                           a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
  // The macro's own result is dropped. VariantClear frees what it holds and leaves it empty, and
  // the outcome of that goes through checkResult.
  checkResult(VariantClear(result.get()));
}

HRESULT setScreenUpdating(int flag) {
  wordCall(application(), &Application::put_ScreenUpdating, unchanged(flag));
  return S_OK;
}

HRESULT setWordScreenUpdating(int flag) { return setScreenUpdating(flag); }

// Any nonzero answer counts as on, whereas getPrintPreview accepts exactly VARIANT_TRUE (-1).
int isScreenUpdating() {
  return wordGet(application(), &Application::get_ScreenUpdating) != VARIANT_FALSE ? 1 : 0;
}

int getPrintPreview() {
  return wordGet(application(), &Application::get_PrintPreview) == VARIANT_TRUE ? 1 : 0;
}

HRESULT minimizeWord() { return putWindowState(wdWindowStateMinimize); }
HRESULT restoreWordWindow() { return putWindowState(wdWindowStateNormal); }

KivoString readUserInitials() {
  return fromWord(wordGet(application(), &Application::get_UserInitials));
}

void writeUserInitials(const KivoString &initials) {
  wordCall(application(), &Application::put_UserInitials, toBstr(initials).get());
}

KivoString readLocatorSetting() {
  ComPtr<System> system = wordGet(application(), &Application::get_System);
  // The second argument names a registry key and the third the value in it. The temporary strings
  // live until the whole expression ends, so their pointers stay valid during the call.
  return fromWord(wordGet(system, &System::get_PrivateProfileString, toBstr("").get(),
                          toBstr("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Software\\KivoWord").get(),
                          toBstr("LOCATOR").get()));
}

ComPtr<Font> getSelectionFont() { return wordGet(selection(), &Selection::get_Font); }

// The reference is released when the function ends, also when Word refuses the font. A caller must
// pass a reference it gives up, not the bare pointer of a ComPtr it still holds.
void setSelectionFont(Font *font) {
  ComPtr<Font> owned = ComPtr<Font>::attach(font);
  wordCall(selection(), &Selection::put_Font, owned.get());
}

// Font.Hidden is a LONG, not a VARIANT_BOOL: any nonzero flag becomes -1, Word's true.
void setSelectionHidden(int flag) {
  wordCall(getSelectionFont(), &Font::put_Hidden, LONG{flag != 0 ? -1 : 0});
}

// Not a plain yes or no: besides 0 and -1, Word answers wdUndefined when the selection mixes
// hidden and visible text.
long isSelectionHidden() { return wordGet(getSelectionFont(), &Font::get_Hidden); }

// Any nonzero flag is turned into VARIANT_TRUE, so 1 reaches Word as -1; setViewShowFieldCodes
// sends the same 1 as 1.
void setShowFieldCodes(int flag) {
  wordCall(activeView(), &View::put_ShowFieldCodes, wordBool(flag));
}

void setViewShowFieldCodes(int flag) {
  wordCall(activeView(), &View::put_ShowFieldCodes, unchanged(flag));
}

// True comes back as -1, so compare the result with 0, never with 1.
int isShowingFieldCodes() { return wordGet(activeView(), &View::get_ShowFieldCodes); }
int isViewShowingFieldCodes() { return isShowingFieldCodes(); }

void setShowAll(int flag) { wordCall(activeView(), &View::put_ShowAll, unchanged(flag)); }
void setViewShowAll(int flag) { setShowAll(flag); }
int isShowAll() { return wordGet(activeView(), &View::get_ShowAll); }

void setNormalView() {
  ComPtr<Window> window = activeWindow();
  ComPtr<View> view = wordGet(window, &Window::get_View);
  // With a special pane open (comments, footnotes and the like) the type is set on the window's
  // own view; otherwise on the view of its active pane.
  if (wordGet(view, &View::get_SplitSpecial) != wdPaneNone) {
    wordCall(view, &View::put_Type, wdNormalView);
  } else {
    wordCall(wordGet(wordGet(window, &Window::get_ActivePane), &Pane::get_View), &View::put_Type,
             wdNormalView);
  }
}

void showCommentsPane() { wordCall(activeView(), &View::put_SplitSpecial, wdPaneComments); }

void setZoomPercentage(long percentage) {
  wordCall(wordGet(activeView(), &View::get_Zoom), &Zoom::put_Percentage,
           static_cast<LONG>(percentage));
}

long getZoomPercentage() {
  return wordGet(wordGet(activeView(), &View::get_Zoom), &Zoom::get_Percentage);
}

// Word takes 0 as switching the automatic saving off.
void setAutoSaveInterval(long minutes) {
  wordCall(wordOptions(), &Options::put_SaveInterval, static_cast<LONG>(minutes));
}

long getAutoSaveInterval() { return wordGet(wordOptions(), &Options::get_SaveInterval); }

void setSavePropertiesPrompt(int flag) {
  wordCall(wordOptions(), &Options::put_SavePropertiesPrompt, unchanged(flag));
}

int getSavePropertiesPrompt() { return wordGet(wordOptions(), &Options::get_SavePropertiesPrompt); }

void setBackgroundPagination(int flag) {
  wordCall(wordOptions(), &Options::put_Pagination, unchanged(flag));
}

int getBackgroundPagination() { return wordGet(wordOptions(), &Options::get_Pagination); }

void setBackgroundSave(int flag) {
  wordCall(wordOptions(), &Options::put_BackgroundSave, unchanged(flag));
}

int getBackgroundSave() { return wordGet(wordOptions(), &Options::get_BackgroundSave); }

void setSmartCutPaste(int flag) {
  wordCall(wordOptions(), &Options::put_SmartCutPaste, unchanged(flag));
}

int getSmartCutPaste() { return wordGet(wordOptions(), &Options::get_SmartCutPaste); }

KivoString getMeasurementUnitName() {
  static constexpr std::array<const char *, 5> names = {"\"", "cm", "mm", "pt", "pi"};
  // Word's unit constants run from 0 (inches) to 4 (picas) and index the table directly: 1 gives
  // "cm". The order of the names must therefore stay as it is. A value outside the table gives an
  // empty string.
  LONG unit = wordGet(wordOptions(), &Options::get_MeasurementUnit);
  if (unit < 0 || unit >= static_cast<LONG>(names.size())) {
    return KivoString();
  }
  return KivoString(names[static_cast<std::size_t>(unit)]);
}
