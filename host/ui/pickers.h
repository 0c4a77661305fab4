// The shell's folder browser and the common file-open dialog. Headless: the choice is the
// current user's next action (user.h: "pick PATH" or "pick cancel"); with none the picker is
// cancelled. Every picker shown is recorded.
#pragma once

#include "host/win32/win_types.h"

#include <optional>
#include <string>
#include <vector>

namespace host::ui {

using host::win32::DWORD;
using host::win32::HWND;
using host::win32::UINT;

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
inline constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;

inline constexpr DWORD OFN_HIDEREADONLY = 0x0004;

enum class PickerKind { Folder, OpenFile };

struct ShownPicker {
  PickerKind kind = PickerKind::Folder;
  HWND owner = 0;
  std::string caption; // the window's caption (folder browser)
  std::string prompt;  // the text above the folder tree
  std::string initial; // the preselected folder, or the initial file name
  std::string filter;  // "Description|pattern|...||" (file-open dialog)
  DWORD flags = 0;
  std::optional<std::string> answer; // the path chosen; nothing when cancelled
};

struct FolderBrowserRequest {
  HWND owner = 0;
  std::string caption;
  std::string prompt;
  std::string initialFolder;
  UINT flags = 0;
};

struct OpenFileRequest {
  HWND owner = 0;
  std::string initialFile;
  std::string filter;
  DWORD flags = 0;
};

// The chosen path, or nothing when the user cancelled.
std::optional<std::string> BrowseForFolder(const FolderBrowserRequest &request);
std::optional<std::string> GetOpenFileName(const OpenFileRequest &request);

// Add a "pick" to the current script, in line with its other actions: a path, or cancel.
void ScriptPickerChoice(const std::string &path);
void ScriptPickerCancel();

[[nodiscard]] std::vector<ShownPicker> ShownPickers();
// Forgets the current user's script and the record.
void ResetPickers();

} // namespace host::ui
