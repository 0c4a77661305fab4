// The messages of the generation's own that other layers never name.
#pragma once

#include "kivo/foundation/message_ids.h"

// "(the same in %1 records)": after a log line that stands for the records that met it.
inline constexpr KivoMessageId kMsgLogLineRecords = 52180;
// "%1 was saved with its commands shown ...".
inline constexpr KivoMessageId kMsgTemplateSavedWithCommandsShown = 52181;
// "The REPEAT starts in one table cell and ends outside it ...".
inline constexpr KivoMessageId kMsgRepeatAcrossCells = 52182;
