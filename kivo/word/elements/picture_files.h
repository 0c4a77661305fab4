// The picture files of graphic elements: the placeholder picture of the home folder, and the
// file that the field of a linked picture names.
#pragma once

#include "kivo/foundation/kivo_string.h"

// "placehld.wmf" in the home folder.
[[nodiscard]] KivoString placeholderPicturePath();
// True for the placeholder picture, in the home folder or anywhere else.
[[nodiscard]] bool isPlaceholderPicture(const KivoString &fileName);

// The file name between the first two double quotes of a picture's text (all after the first
// when there is no second), doubled backslashes undoubled. A name whose folder no longer exists
// is rebased onto the reference file's folder. Empty when the text names no file.
[[nodiscard]] KivoString pictureFileFromReference(const KivoString &referenceFile,
                                                  const KivoString &pictureText);
