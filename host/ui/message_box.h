// Message boxes and beeps, as the add-in calls them. A box asks the current user (user.h) after
// the standing answers of message_box_script.h; with no answer it takes its default button.
#pragma once

#include "host/ui/window_system.h"

#include <optional>
#include <string>
#include <vector>

namespace host::ui {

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

// Shows a modal box and answers the button pressed. `messageId` names the resource message the
// text was loaded from, when the caller showed it by id; it only goes into the record.
int MessageBox(HWND owner, const std::string &text, const std::string &caption, UINT type,
               std::optional<UINT> messageId = std::nullopt);
// The button a box of this type takes when nobody answers.
[[nodiscard]] int DefaultButton(UINT type);
// The buttons a box of this type offers, left to right.
[[nodiscard]] std::vector<int> MessageBoxButtons(UINT type);

BOOL MessageBeep(UINT type);

} // namespace host::ui
