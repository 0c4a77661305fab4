/*
 * Reads and changes Word-wide settings, windows and the add-ins list through the object model,
 * keeping no state of its own between calls. Texts go to Word through toBstr and come back through
 * fromWord. The full name and Installed state that unloadWordAddIn gives out are what
 * reloadWordAddIn takes to put the same add-in back.
 */
#include "kivo/word/automation/windows_addins_facade.h"

#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

namespace {

ComPtr<AddIns> addIns() { return wordGet(application(), &Application::get_AddIns); }

ComPtr<AddIn> addInAt(const ComPtr<AddIns> &all, long index) {
  Variant position = longVariant(index);
  return wordGet(all, &AddIns::Item, position.get());
}

} // namespace

void setStatusBarText(const KivoString &text) {
  wordCall(application(), &Application::put_StatusBar, toBstr(text).get());
}

KivoString getDefaultSaveFormat() {
  return fromWord(wordGet(application(), &Application::get_DefaultSaveFormat));
}

void setDefaultSaveFormat(const KivoString &format) {
  wordCall(application(), &Application::put_DefaultSaveFormat, toBstr(format).get());
}

int isWordVisible() {
  return wordGet(application(), &Application::get_Visible) == VARIANT_TRUE ? 1 : 0;
}

KivoString getActiveWindowCaption() {
  return fromWord(wordGet(activeWindow(), &Window::get_Caption));
}

int activateWindowByCaption(const KivoString &caption) {
  ComPtr<Window> window = windowWithCaption(caption);
  if (!window)
    return 0;
  activateWindow(window);
  return 1;
}

void setDocumentMap(short flag) {
  wordCall(activeWindow(), &Window::put_DocumentMap, static_cast<VARIANT_BOOL>(flag));
}

// Word's true is -1, not 1, and is widened to int as it stands, so test the answer against zero.
int getDocumentMap() { return wordGet(activeWindow(), &Window::get_DocumentMap); }

int hasWordAddIn(const KivoString &name) {
  ComPtr<AddIns> all = addIns();
  LONG count = wordGet(all, &AddIns::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    // A failure on one add-in counts as no match, so a single unreadable entry does not end the
    // search.
    bool matches = guarded(
        [&] { return sameName(fromWord(wordGet(addInAt(all, i), &AddIn::get_Name)), name); },
        false);
    if (matches) {
      return 1;
    }
  }
  return 0;
}

KivoString unloadWordAddIn(const KivoString &name, Variant &installed) {
  ComPtr<AddIns> all = addIns();
  for (LONG i = 1; i <= wordGet(all, &AddIns::get_Count); ++i) {
    KivoString fullName = guarded(
        [&] {
          ComPtr<AddIn> addIn = addInAt(all, i);
          KivoString addInName = fromWord(wordGet(addIn, &AddIn::get_Name));
          if (!sameName(addInName, name)) {
            return KivoString();
          }
          // Path and state have to be read before Delete, since the entry is gone afterwards.
          KivoString path = fromWord(wordGet(addIn, &AddIn::get_Path));
          Variant state(wordGet(addIn, &AddIn::get_Installed) != VARIANT_FALSE);
          wordCall(addIn, &AddIn::Delete);
          // Set only once Delete has gone through, so a failed removal leaves the caller's state
          // untouched.
          installed = std::move(state);
          // A path of C:\Addins and the name Tools.dot give C:\Addins/Tools.dot.
          return KivoString(path.str() + "/" + addInName.str());
        },
        KivoString());
    // Empty text means no match or a failed attempt; either way the search goes on to the next
    // index.
    if (!fullName.isEmpty()) {
      return fullName;
    }
  }
  return KivoString();
}

// With a true state Word loads the add-in as it lists it; with false it is only listed.
void reloadWordAddIn(const KivoString &fullName, const Variant &installed) {
  Variant install(installed);
  wordGet(addIns(), &AddIns::Add, toBstr(fullName).get(), install.get());
}
