/*
 * Keeps the mode in one file-local variable, stored without a range check.
 */
#include "kivo/generation/editor_command_mode.h"

namespace {
int mode = kEditorIdle;
} // namespace

int editorCommandMode() { return mode; }

void setEditorCommandMode(int value) { mode = value; }
