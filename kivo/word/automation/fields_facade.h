// Automation operations on the fields of the active document: updating them, and finding the
// field around a position.
#pragma once

// Selection only, or every field but pictures (and hidden sequence numbers).
void updateFields(int selectionOnly);
void updateDateFields();
void updateTablesOfContents();
// 1 when the position lies in the field found (end set to the field's end, atStart to 1 when
// the position is its first character); 0 with end -1 otherwise.
int getFieldBoundsAt(long position, long &end, int &atStart);
