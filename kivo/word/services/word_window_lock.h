// The lock on the repainting of Word's main window that the edit bracket takes while it works.
// The dialog layer reads the lock state and releases and re-takes the lock around its windows.
#pragma once

#include <string>

// on = 1 lets Word's main window repaint, on = 0 stops it; a call that asks for the state the
// lock is already in does nothing.
void enableWordWindowUpdates(int on);
// release != 0 frees the window lock, 0 takes it on Word's main window. Where the platform
// refuses, Word's own screen updating is switched instead.
void lockWordWindow(int release);
// 1 while this layer holds Word's main window locked, else 0.
[[nodiscard]] int isWordWindowLocked();

// The window class of Word's main window, recorded by the add-in's start-up. Empty when the
// platform's windows carry no class: then any top-level window with Word's title matches.
void setWordWindowClass(const std::string &className);
[[nodiscard]] std::string wordWindowClass();
