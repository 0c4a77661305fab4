// The shell's folder browser and the common file-open and file-save dialogs. Headless: the
// choice is the current user's next action (user.h: "pick PATH" or "pick cancel"); with none the
// picker is cancelled. Every picker shown is recorded with its arguments (title, initial folder
// and file, filter, default extension, flags) and its answer.
//
// As the common dialogs do: a file dialog with OFN_FILEMUSTEXIST refuses a path that does not
// exist and asks again, and a picked name without an extension of a known kind takes the
// default extension (see withDefaultExtension).
#pragma once

#include "host/win32/win_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

using host::win32::DWORD;
using host::win32::HWND;
using host::win32::UINT;

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
inline constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x0004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x0800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

enum class PickerKind { Folder, OpenFile, SaveFile };

struct ShownPicker {
  PickerKind kind = PickerKind::Folder;
  HWND owner = 0;
  std::string caption; // the window's caption: the folder browser's, or a file dialog's title
  std::string prompt;  // the text above the folder tree
  std::string initial; // the preselected folder, or the initial file name
  std::string filter;  // "Description|pattern|...||" (file dialogs)
  DWORD flags = 0;
  std::optional<std::string> answer; // the path chosen; nothing when cancelled
  std::string folder;                // the folder a file dialog starts in
  std::string defaultExtension;      // without the dot
};

struct FolderBrowserRequest {
  HWND owner = 0;
  std::string caption;
  std::string prompt;
  std::string initialFolder{};
  UINT flags = 0;
};

struct OpenFileRequest {
  HWND owner = 0;
  std::string initialFile;
  std::string filter;
  DWORD flags = 0;
  std::string title{};
  std::string initialFolder{};
  std::string defaultExtension{};
};

// Whether the name (a path's last part) ends in the extension of a Word document: .docx, .docm,
// .dotx, .dotm, .doc or .dot, in any letter case.
[[nodiscard]] bool hasWordDocumentExtension(std::string_view name);

// The name under which a file dialog with the default `extension` (without the dot) saves what
// the person typed: unchanged when it ends in that extension or in a Word document's; otherwise
// with the extension added. What follows a dot elsewhere is part of the name ("Budget v1.2"
// saves as "Budget v1.2.docx"); a name that ends in a dot takes the extension after it.
[[nodiscard]] std::string withDefaultExtension(std::string name, std::string_view extension);

// The chosen path, or nothing when the user cancelled.
std::optional<std::string> BrowseForFolder(const FolderBrowserRequest &request);
std::optional<std::string> GetOpenFileName(const OpenFileRequest &request);
std::optional<std::string> GetSaveFileName(const OpenFileRequest &request);

// Add a "pick" to the current script, in line with its other actions: a path, or cancel.
void ScriptPickerChoice(const std::string &path);
void ScriptPickerCancel();

[[nodiscard]] std::vector<ShownPicker> ShownPickers();
// Forgets the current user's script and the record.
void ResetPickers();

// The MFC file dialog over the two calls: DoModal answers IDOK (1) or IDCANCEL (2).
class CFileDialog {
public:
  CFileDialog(bool open, const std::string &defaultExtension = {}, const std::string &fileName = {},
              DWORD flags = 0, const std::string &filter = {}, HWND owner = 0);
  int DoModal();
  [[nodiscard]] std::string GetPathName() const { return path_; }
  OpenFileRequest m_ofn;

private:
  bool open_;
  std::string path_;
};

} // namespace host::ui
