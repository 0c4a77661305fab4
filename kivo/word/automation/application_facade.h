// Automation operations on Word's application object, the selection's font, the active view and
// Word's options: what the edit bracket switches into its working state and back.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"

#include <string>

[[nodiscard]] KivoString readApplicationName();
[[nodiscard]] KivoString readApplicationVersion();
[[nodiscard]] std::string getWordVersion();
void runApplicationMacro(const KivoString &name);
host::com::HRESULT setScreenUpdating(int flag);
host::com::HRESULT setWordScreenUpdating(int flag);
[[nodiscard]] int isScreenUpdating();
[[nodiscard]] int getPrintPreview();
host::com::HRESULT minimizeWord();
host::com::HRESULT restoreWordWindow();
[[nodiscard]] KivoString readUserInitials();
void writeUserInitials(const KivoString &initials);
[[nodiscard]] KivoString readLocatorSetting();

[[nodiscard]] host::com::ComPtr<host::word::automation::Font> getSelectionFont();
// Takes over the font's reference.
void setSelectionFont(host::word::automation::Font *font);
void setSelectionHidden(int flag);
[[nodiscard]] long isSelectionHidden();

void setShowFieldCodes(int flag);
void setViewShowFieldCodes(int flag);
[[nodiscard]] int isShowingFieldCodes();
[[nodiscard]] int isViewShowingFieldCodes();
void setShowAll(int flag);
void setViewShowAll(int flag);
[[nodiscard]] int isShowAll();
void setNormalView();
void showCommentsPane();
void setZoomPercentage(long percentage);
[[nodiscard]] long getZoomPercentage();

void setAutoSaveInterval(long minutes);
[[nodiscard]] long getAutoSaveInterval();
void setSavePropertiesPrompt(int flag);
[[nodiscard]] int getSavePropertiesPrompt();
void setBackgroundPagination(int flag);
[[nodiscard]] int getBackgroundPagination();
void setBackgroundSave(int flag);
[[nodiscard]] int getBackgroundSave();
void setSmartCutPaste(int flag);
[[nodiscard]] int getSmartCutPaste();
// The unit word for sizes: the inch sign, "cm", "mm", "pt" or "pi".
[[nodiscard]] KivoString getMeasurementUnitName();
