// A REPEAT over table rows is copied as text: the generator records the table's look in the
// MASTER markers around it, turns the table (or its last row) into text with the field
// separator, works on the text, and turns it back into a table with the recorded borders.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The positions are those of the MASTER START and END marks around the table; text is the
// MASTER text, ending in the "TABLEINFO:A:<flag>:" head.

// Records the whole table ("Table") and turns it into text; answers its row count.
long convertTableToText(int startPos, int endPos, const KivoString &text);
// Records the table ("Row") and turns its last row into text.
void convertTableRowToText(int startPos, int endPos, const KivoString &text);
// Turns every table that starts between the positions into text; the insertion point ends at
// end, moved back by the characters the conversions took out.
void convertTableRowsToText(int start, int end);
// Turns the selected text into a table and gives it the borders recorded in the text's tail.
void convertTextToTable(const KivoString &text);

// Appends tag, ':' and the table information of the table below the START mark to the text,
// and writes the result into the comments at both positions; the insertion point ends at
// endPos.
void recordTableInfo(int startPos, int endPos, KivoString text, const KivoString &tag);
// The text with its first oldPart replaced by newPart, written into the comments at both
// positions. A text without oldPart is left as it is, and so are the comments.
void replaceMarkerText(int startPos, int endPos, const KivoString &oldPart,
                       const KivoString &newPart, KivoString text);
