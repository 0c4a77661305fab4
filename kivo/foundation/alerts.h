// The alert boxes: caption "Kivo Alert", an error beep first, owned by Word's main window once
// the Word layer has asked Word for it (no owner before). Also the checked string loaders that
// report a missing message with such an alert.
#pragma once

#include "host/win32/resource_module.h"
#include "host/win32/win_types.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/message_ids.h"

// Word's main window; 0 until the Word layer records it.
[[nodiscard]] host::win32::HWND wordWindowHandle();
void setWordWindowHandle(host::win32::HWND window);

int alertMessage(const KivoString &text, unsigned type);
int alertMessage(KivoMessageId id, unsigned type);

// Loads a message from the module (the current resource module when null) into the caller's
// buffer; answers the bytes loaded, and alerts when there are none.
int loadStringBuffer(KivoMessageId id, char *buffer, int bufferSize,
                     host::win32::HINSTANCE module = nullptr);
// The message as a text; alerts and gives the empty text when there is none.
[[nodiscard]] KivoString loadStringChecked(KivoMessageId id,
                                           host::win32::HINSTANCE module = nullptr);
