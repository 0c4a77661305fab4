// Message boxes, beeps and the active window, as the add-in calls them. Nothing here waits for a
// person: answers come from a script (message_box_script.h), from a prompter the host program
// installs on a terminal, or from the box's default button.
#pragma once

#include "host/win32/win_types.h"

#include <optional>
#include <string>

namespace host::ui {

using host::win32::BOOL;
using host::win32::HWND;
using host::win32::UINT;

// Buttons.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
inline constexpr UINT MB_TYPEMASK = 0xF;
// Icons; the beep types are the same values.
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button and modality.
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFBUTTON4 = 0x300;
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Button codes a box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Shows a modal box and answers the button pressed. `messageId` names the resource message the
// text was loaded from, when the caller showed it by id; it only goes into the record.
int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type,
               std::optional<UINT> messageId = std::nullopt);
// The button a box of this type takes when nobody answers.
[[nodiscard]] int DefaultButton(UINT type);

BOOL MessageBeep(UINT type);

// The active window of the calling thread; 0 (none) until the host program or a test sets it.
[[nodiscard]] HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL ShowWindow(HWND window, int command);

} // namespace host::ui
