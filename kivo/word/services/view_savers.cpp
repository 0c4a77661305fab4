#include "kivo/word/services/view_savers.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"

namespace {

constexpr short kWordTrue = -1;
constexpr int kLongestSaveInterval = 120;

// Each setting as found when saved, and as this layer last set it.
struct SavedSetting {
  int saved = 0;
  int current = 0;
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
  showAll.saved = isShowAll();
  if (showAll.saved == 0) {
    setShowAll(kWordTrue);
    showAll.current = 1;
  } else {
    showAll.current = showAll.saved;
  }
}

void restoreShowAll() {
  if (showAll.saved != showAll.current) {
    setShowAll(showAll.saved);
    showAll.current = showAll.saved;
  }
}

void saveAndShowFieldCodes() {
  fieldCodes.saved = areFieldCodesShown();
  if (fieldCodes.saved == 0) {
    setFieldCodesShown(1);
    fieldCodes.current = 1;
  } else {
    fieldCodes.current = fieldCodes.saved;
  }
}

void restoreFieldCodes() {
  if (fieldCodes.saved != fieldCodes.current) {
    setFieldCodesShown(fieldCodes.saved);
    fieldCodes.current = fieldCodes.saved;
  }
}

void setFieldCodesShown(int flag) { setViewShowFieldCodes(flag != 0 ? kWordTrue : 0); }

int areFieldCodesShown() { return isViewShowingFieldCodes(); }

void saveAndClearPropertiesPrompt() {
  propertiesPrompt.saved = getSavePropertiesPrompt();
  if (propertiesPrompt.saved != 0) {
    setSavePropertiesPrompt(0);
  }
  propertiesPrompt.current = 0;
}

void restorePropertiesPrompt() {
  if (propertiesPrompt.saved != propertiesPrompt.current) {
    setSavePropertiesPrompt(propertiesPrompt.saved);
    propertiesPrompt.current = propertiesPrompt.saved;
  }
}

void saveAutoSaveInterval() { saveInterval = static_cast<int>(getAutoSaveInterval()); }

void restoreAutoSaveInterval() {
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
  const long position = getSelectionStart();
  setDocumentMap(static_cast<short>(documentMap));
  kivo_automation::selectBounds(position, position);
}

void saveSelectionRange(KivoStatus &status) { savedSelection = KivoWordRange(status); }

KivoWordRange savedSelectionRange() { return savedSelection; }

void restoreSavedSelection(KivoStatus &status) { savedSelection.apply(status); }

void restoreCursorAtSavedStart(KivoStatus &) {
  setSelectionRange(savedSelection.getStart(), savedSelection.getStart());
  // At the end of the story the move right cannot move; moving left then would leave the
  // insertion point one character early.
  if (moveRightChars(1, 0) != 0) {
    moveLeftChars(1, 0);
  }
}
