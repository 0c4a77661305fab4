// Numbered messages of the resource library, with up to two inserts ("%1", "%2"). The texts come
// from the current resource module, which is the add-in's own string table until the resource
// library has been loaded and made current.
#pragma once

#include "host/win32/resource_module.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/message_ids.h"

#include <string>

// The module messages are read from now.
[[nodiscard]] host::win32::HINSTANCE kivoResourceModule();

// The text of a message, at most 255 bytes of it; empty when the message does not exist.
[[nodiscard]] KivoString loadString(KivoMessageId id);
// The same with "%1" (and "%2") replaced by the inserts; a placeholder "%3" to "%9", or one
// without its insert, becomes "?".
[[nodiscard]] KivoString loadString(KivoMessageId id, const KivoString &insert1);
[[nodiscard]] KivoString loadString(KivoMessageId id, const KivoString &insert1,
                                    const KivoString &insert2);
[[nodiscard]] std::string loadResourceString(KivoMessageId id);

// A message followed by what it is about or why, as one text: "text: detail". A text that ends
// in a colon takes only a blank; one that ends in a full stop gives it up for the colon, so
// "cannot be evaluated." and a reason read "cannot be evaluated: reason". Either may be empty.
[[nodiscard]] KivoString joinMessage(const KivoString &text, const KivoString &detail);

// The caption of every message box of the system.
[[nodiscard]] KivoString messageCaption();
