// The process-wide mode the command editors read to know why they run: 0 while a new command is
// added, 1 while an existing command is changed, 2 otherwise. The add and modify commands of the
// add-in, the Section Wizard and generation's pass over OPEN commands set it.
#pragma once

inline constexpr int kEditorAddsCommand = 0;
inline constexpr int kEditorModifiesCommand = 1;
inline constexpr int kEditorIdle = 2;

[[nodiscard]] int editorCommandMode();
void setEditorCommandMode(int mode);
