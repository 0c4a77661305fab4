// The template folders that the Getting Started wizard and the template chooser search: the
// user's folders of "UserTemplatePath" first, then the installation's "template" folder, each
// once; and the template documents of one folder.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <vector>

// Shows message 40041 and gives none when the home folder is not set.
[[nodiscard]] std::vector<KivoString> collectTemplateFolders();

// Whether the file name is that of a template document (.docx or .dotx, ignoring case).
[[nodiscard]] bool isTemplateFileName(const KivoString &name);

// The names of the folder's entries that pass the test, in name order (the order in which a
// Windows file system lists them); none for a folder that cannot be read.
enum class FolderEntries { templateFiles, subfoldersWithoutExtension, namesWithoutExtension };
[[nodiscard]] std::vector<KivoString> listFolder(const KivoString &folder, FolderEntries which);

// The text after the last separator ('/' or '\'), all of it without one.
[[nodiscard]] KivoString lastPathPiece(const KivoString &path);
