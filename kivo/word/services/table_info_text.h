// The table-information tail that a MASTER marker of a REPEAT over table rows carries, seen as
// text: its tags, the head the element edits write, and the tests the generator runs on marker
// texts before it converts a table.
#pragma once

#include "kivo/command/table_record_head.h"
#include "kivo/foundation/kivo_string.h"

[[nodiscard]] const KivoString &tableInfoTag(); // "TABLEINFO"
[[nodiscard]] const KivoString &tableTag();     // "Table"
[[nodiscard]] const KivoString &rowTag();       // "Row"

// The text followed by "TABLEINFO:A:" and the flag ("1:" for a table with a heading row, else
// "0:"); a ':' goes first when the text does not end in one, so that the tail stays a field of
// its own for the REPEAT decoder.
[[nodiscard]] KivoString withTableInfoHead(const KivoString &text, int twoRows);

// The text before the record, and the record from its head on; the whole text and an empty one
// when it holds none.
[[nodiscard]] KivoString textBeforeTableInfo(const KivoString &text);
[[nodiscard]] KivoString tableInfoOf(const KivoString &text);

[[nodiscard]] bool hasTableInfoMarker(KivoString text);
// The record holds fields after its flag digit: a run recorded the region's look, whatever kind
// word it names. A template's "TABLEINFO:A:<flag>:" alone is not recorded.
[[nodiscard]] bool isTableInfoRecorded(const KivoString &text);
// The tag field after "TABLEINFO:A:<flag>:" is exactly "Table" (resp. "Row"); the word elsewhere
// in the text, say in a condition's value, does not count.
[[nodiscard]] bool hasTableMarker(KivoString text);
[[nodiscard]] bool hasRowMarker(KivoString text);
// The text with the tag field after "TABLEINFO:A:<flag>:" made the kind word, the rest as it
// was; the text unchanged when it has no such head.
[[nodiscard]] KivoString withTableKind(const KivoString &text, const KivoString &kindWord);
// The record's flag digit is '1'.
[[nodiscard]] bool isTableInfoFlagSet(KivoString text);
