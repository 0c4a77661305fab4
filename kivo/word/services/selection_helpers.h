// Small helpers around Word's selection that the whole document layer uses: placing the
// insertion point, selecting, reading text, table columns, the line start, go-to targets,
// bookmarks, hidden text and the clipboard.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

void setCursor(KivoStatus &status, int position);
void selectRange(KivoStatus &status, int start, int end);
[[nodiscard]] int selectionStart();
[[nodiscard]] int selectionEnd();
[[nodiscard]] bool hasSelection();
[[nodiscard]] bool isPrintPreview();

void hideSelectionText(KivoStatus &status);
void unhideSelectionText(KivoStatus &status);

// Sets the flag to 0, then copies the selection.
void clearAndCopySelection(int &flag);
void copySelectionToClipboard();
void pasteClipboard();
void selectWholeStory();

// Inserts the text after the selection and leaves the insertion point after it.
void insertText(const KivoString &text);
// Inserts the text after the selection, shown: text typed after a hidden comment mark would take
// its format. Collapses as insertTextAtSelection does (0 to the end, 1 to the start, -1 not).
void typeVisible(const KivoString &text, int collapseDirection);
// Empty when Word refuses.
[[nodiscard]] KivoString selectionTextCopy();
[[nodiscard]] KivoString getDocumentText(int start, int end);

// The table column at the position, -1 outside a table; the insertion point is left at the
// former selection's start.
[[nodiscard]] long getColumnAt(int position);
// The innermost table at the position stands in a cell of another table; the selection is put
// back.
[[nodiscard]] bool isTableInCellAt(int position);
// Both ends of the selection in a table column, the same one.
[[nodiscard]] bool isSingleTableColumn();
// Both ends of the selection in a table column.
[[nodiscard]] bool isInTableColumns();
// True, with the selection collapsed, when the selection starts at the start of its line;
// otherwise the selection is left as it was.
[[nodiscard]] bool isAtLineStart();
// Goes to a bookmark or one of Word's go-to targets ("\StartOfDoc", "\EndOfDoc", "t+");
// true when the selection's start moved.
bool goToTarget(const KivoString &target);
// Puts the insertion point at the document's end; answers its position.
int documentEnd();

void addBookmarkAtPosition(KivoStatus &status, const KivoString &name, int position);
void deleteBookmark(KivoStatus &status, const KivoString &name);
void goToBookmark(KivoStatus &status, const KivoString &name);
