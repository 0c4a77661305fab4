// Where the table record that a MASTER of a REPEAT over table rows carries starts in a command's
// text. The REPEAT decoder ends its own fields there, and every reader of the record finds it
// the same way (word/services/table_info_text.h).
#pragma once

#include "kivo/foundation/kivo_string.h"

// Where a MASTER's table record starts: the "TABLEINFO" that begins a field of its own (or the
// text) and is followed by a field and a flag digit, the last such when several are (a name of
// the command's may be the word too); without any, the last "TABLEINFO" beginning a field, so
// that a record cut short is still told. -1 when the text has neither.
[[nodiscard]] int tableInfoHead(const KivoString &text);
// Where the flag field starts after the record's head at the position; -1 when the head is not a
// field of its own or no field follows the one after it.
[[nodiscard]] int tableInfoFlagStart(const KivoString &text, int head);
