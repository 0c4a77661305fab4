// Automation operations on the active document and its window: creating, closing and saving,
// its saved and read-only state, names, attached template, windows and revision tracking.
#pragma once

#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"

#include <string>

void addNewDocument();
// Save options: 0 do not save, -1 save, -2 ask.
void closeActiveDocument(int saveOption);
void saveActiveDocument();
[[nodiscard]] int activeDocumentSaved();
[[nodiscard]] int hasUnsavedChanges();
void setDocumentSaved(int flag);
[[nodiscard]] int isActiveDocumentReadOnly();
[[nodiscard]] int activeDocumentReadOnly();
int probeActiveDocument();
[[nodiscard]] KivoString getActiveDocumentFullName();
// Moves on with every change of the active document but its bookmarks.
[[nodiscard]] long long activeDocumentContentRevision();
[[nodiscard]] KivoString getActiveDocumentName();
// Empty when there is no active document.
[[nodiscard]] KivoString getActiveDocumentFileName(int fullName);
[[nodiscard]] KivoString getLastSavedTimeText();
[[nodiscard]] KivoString getAttachedTemplateName();
[[nodiscard]] KivoString getAttachedTemplateFullName();
[[nodiscard]] int attachedTemplateModified();
// The given document (the active one when null) is attached to the named template.
[[nodiscard]] int isAttachedTemplate(const KivoString &templateName,
                                     host::word::automation::Document *document = nullptr);
void copyStylesFromTemplate(const KivoString &templateName);
// Closes new blank documents ("Document" and a number) that hold nothing.
void closeEmptyNewDocuments();
[[nodiscard]] long getWindowCount();
void activateNextWindow();
[[nodiscard]] int isActiveWindowMinimized();
void setTrackRevisions(int flag);
[[nodiscard]] int getTrackRevisions();
