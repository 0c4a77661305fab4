// WordAPI wrappers for Word's window and documents: the main window handle, bookmarks, revision
// marking, options, views, the documents folder, windows, named commands, picture sizes and
// opening a document.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Asks Word for its main window and keeps it as the owner of the alert boxes.
void wordGetWindowHandle();

void wordBookmarkAdd(const KivoString &name);
void wordBookmarkDelete(const KivoString &name);
void wordBookmarkGoTo(const KivoString &name);

short wordSetMarkRevisions(short flag);
[[nodiscard]] short wordGetMarkRevisions();
[[nodiscard]] short wordGetOption342();
short wordSetOption342(short value);

// The three views the state bracket asks about, in the order it asks.
inline constexpr short kWordPageView = 32885;
inline constexpr short kWordNormalView = 32883;
inline constexpr short kWordOutlineView = 32884;
// Nonzero when the view is on.
[[nodiscard]] short wordGetViewState(short view);
// Switches the normal or the outline view back on.
void wordRestoreViewState(short view);

[[nodiscard]] KivoString wordGetDocumentsPath();
[[nodiscard]] short wordGetWindowCount();
void wordNextWindow();
void wordRunNamedCommand(const KivoString &name);

// Width and height as texts in the current measurement unit; an empty height is not sent.
void wordSetPictureSize(const KivoString &width, const KivoString &height);
// One of the picture dialog's text fields: 565 width, 566 height, 178 and 177 scale, 180, 182,
// 179 and 181 crop.
[[nodiscard]] KivoString wordGetPictureField(short fieldId);
// Scale from the first text; the two crop fields only from texts that are not empty.
void wordSetPictureScaleAndCrop(const KivoString &scale, const KivoString &crop182,
                                const KivoString &crop181);

// Opens the document through Word's open command. With the check, a name already open in a
// window asks the user first; answers the user's button, or 6 when nothing was asked.
int wordOpenDocument(const KivoString &name, bool check);
[[nodiscard]] bool wordIsReadOnly();
