// The message boxes through which the system talks to the user: shown over the active window,
// with the common caption. Each answers the button pressed (host/ui button codes).
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/message_ids.h"

// The help id is not used; callers pass -1.
int showMessage(const KivoString &text, unsigned type, int helpId);
int showMessage(KivoMessageId id, unsigned type, int helpId);
int showMessage(KivoMessageId id, const KivoString &insert1, unsigned type, int helpId);
int showMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2,
                unsigned type, int helpId);
// For the trace output that the "DebugArea" setting switches on.
int showDebugMessage(const KivoString &text, unsigned type);

int infoMessage(const KivoString &text);
int infoMessage(KivoMessageId id);
int infoMessage(KivoMessageId id, const KivoString &insert1);
int infoMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2);

int warningMessage(const KivoString &text);
int warningMessage(KivoMessageId id);
int warningMessage(KivoMessageId id, const KivoString &insert1);
int warningMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2);

int errorMessage(const KivoString &text);
int errorMessage(KivoMessageId id);
int errorMessage(KivoMessageId id, const KivoString &insert1);
int errorMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2);

// True when the user pressed Yes.
bool askYesNo(const KivoString &text);
bool askYesNo(KivoMessageId id);
bool askYesNo(KivoMessageId id, const KivoString &insert1);
bool askYesNo(KivoMessageId id, const KivoString &insert1, const KivoString &insert2);
