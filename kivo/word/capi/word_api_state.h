// The state the WordAPI layer keeps for the program's lifetime: the last result of a wrapper,
// the one-time busy message, the layer's error text and its trace to the log stream.
#pragma once

#include "kivo/foundation/kivo_string.h"

[[nodiscard]] short wordLastResult();
void setWordLastResult(short result);

// Result 102: Word is busy (a dialog is open). The user hears of it once per run.
inline constexpr short kWordBusyResult = 102;
void reportWordBusyOnce(short result);

// "Last Word error was #" and the last result.
[[nodiscard]] KivoString wordLastErrorText();
// Sets the error text for a failed call of the caller's; traced to the log stream when on.
void wordReportError(const KivoString &callerText);
[[nodiscard]] KivoString wordErrorText();
void wordTraceErrorsOn();
void wordTraceErrorsOff();
[[nodiscard]] bool wordTracingErrors();

// The host application's name, as the layer's messages call it.
[[nodiscard]] KivoString wordHostApplicationName();
