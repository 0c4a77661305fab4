/*
 * Keeps the user's Word settings and selection in file-level variables between a save and its
 * restore. There is one slot per setting and no stack, so a second save before the restore
 * replaces the user's value with the working one. Three on/off settings share SavedSetting, which
 * skips needless writes; the others carry their own rule for when to write back.
 */
#include "kivo/word/services/view_savers.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"

namespace {

constexpr short kWordTrue = -1;
constexpr int kLongestSaveInterval = 120;

// A setting as found when saved, and as this layer last set it; the restore writes only what
// this layer changed.
struct SavedSetting {
  int saved = 0;
  int current = 0;

  // Found 0: Word is switched on and current becomes 1, so the restore writes 0. Found -1: current
  // is -1 as well, and neither step touches Word.
  template <class SwitchOn> void saveAndSwitchOn(int found, SwitchOn switchOn) {
    saved = found;
    if (saved == 0) {
      switchOn();
      current = 1;
    } else {
      current = saved;
    }
  }
  template <class Write> void restore(Write write) {
    if (saved != current) {
      write(saved);
      // Makes a repeated restore do nothing until the next save.
      current = saved;
    }
  }
};

SavedSetting showAll;
SavedSetting fieldCodes;
SavedSetting propertiesPrompt;
int saveInterval = 0;
KivoString defaultSaveFormat;
int documentMap = 0;
KivoWordRange savedSelection;

} // namespace

void saveAndSetShowAll() {
  showAll.saveAndSwitchOn(isShowAll(), [] { setShowAll(kWordTrue); });
}

void restoreShowAll() { showAll.restore(setShowAll); }

void saveAndShowFieldCodes() {
  fieldCodes.saveAndSwitchOn(areFieldCodesShown(), [] { setFieldCodesShown(1); });
}

void restoreFieldCodes() { fieldCodes.restore(setFieldCodesShown); }

// Any nonzero flag becomes Word's true, -1, so the 1 from the saver and a restored -1 have the
// same effect.
void setFieldCodesShown(int flag) { setViewShowFieldCodes(flag != 0 ? kWordTrue : 0); }

int areFieldCodesShown() { return isViewShowingFieldCodes(); }

void saveAndClearPropertiesPrompt() {
  // The reverse of saveAndSwitchOn: this setting is switched off, so a saved nonzero value differs
  // from current 0 and gets written back.
  propertiesPrompt.saved = getSavePropertiesPrompt();
  if (propertiesPrompt.saved != 0) {
    setSavePropertiesPrompt(0);
  }
  propertiesPrompt.current = 0;
}

void restorePropertiesPrompt() { propertiesPrompt.restore(setSavePropertiesPrompt); }

void saveAutoSaveInterval() { saveInterval = static_cast<int>(getAutoSaveInterval()); }

void restoreAutoSaveInterval() {
  // A reading of 121, say, is dropped and Word keeps the interval it has.
  if (saveInterval >= 0 && saveInterval <= kLongestSaveInterval) {
    setAutoSaveInterval(saveInterval);
  }
}

void saveDefaultSaveFormat() {
  defaultSaveFormat = getDefaultSaveFormat();
  setDefaultSaveFormat(KivoString());
}

void restoreDefaultSaveFormat() { setDefaultSaveFormat(defaultSaveFormat); }

void saveAndHideDocumentMap() {
  documentMap = getDocumentMap();
  if (documentMap != 0) {
    setDocumentMap(0);
  }
}

void restoreDocumentMap() {
  if (documentMap == 0) {
    return;
  }
  // Read before the map is shown, because showing it moves the insertion point. Only the start is
  // kept, so a selection with extent comes back collapsed.
  const long position = getSelectionStart();
  setDocumentMap(static_cast<short>(documentMap));
  kivo_automation::selectBounds(position, position);
}

void saveSelectionRange(KivoStatus &status) { savedSelection = KivoWordRange(status); }

KivoWordRange savedSelectionRange() { return savedSelection; }

void restoreSavedSelection(KivoStatus &status) { savedSelection.apply(status); }

void restoreCursorAtSavedStart(KivoStatus &) {
  // Both bounds are the saved start, so the selection's extent is dropped.
  setSelectionRange(savedSelection.getStart(), savedSelection.getStart());
  // At the end of the story the move right cannot move; moving left then would leave the
  // insertion point one character early.
  if (moveRightChars(1, 0) != 0) {
    moveLeftChars(1, 0);
  }
}
