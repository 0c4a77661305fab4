// WordAPI wrappers for tables: rows, cells, conversion to and from text with a separator,
// borders and cell format, heading rows, and the line-break replacement around conversions.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <array>

void wordInsertTableRow();
void wordDeleteTableRow();
void wordSelectTable();
void wordSelectTableRow();
// Nonzero when the selection moved.
short wordMoveToNextCell();
short wordMoveToPreviousCell();
void wordTableToText(short kind);
void wordTextToTable(short kind);
void wordTableToTextWithSeparator(const KivoString &separator);
void wordTextToTableWithSeparator(const KivoString &separator);
void wordSetTableSeparator(const KivoString &separator);
// A tab when Word does not answer.
[[nodiscard]] char wordGetTableSeparator();
void wordSetTableHeadings(short flag);
[[nodiscard]] short wordGetTableHeadings();

// Styles in the order top, left, bottom, right, horizontal, vertical as Word numbers them.
using WordBorderStyles = std::array<short, 6>;
// The colour is the first of the six that is not 0, or 0.
void wordGetBorders(WordBorderStyles &styles, short &colour);
short wordSetBorders(const WordBorderStyles &styles, short colour);
void wordGetBorderPair(short &first, short &second);
short wordSetBorderPair(short first, short second);
// The text goes into the caller's buffer of at least 11 bytes.
void wordGetCellFormat(char *text, short &shading, short &border);
short wordSetCellFormat(const KivoString &text, short shading, short border);
void wordSelectCurrentCell();
// The vertical merge of the cell at the insertion point: 0 none, 1 the first cell of a merge, 2 a
// cell merged with the one above.
[[nodiscard]] short wordGetCellVerticalMerge();
short wordSetCellVerticalMerge(short merge);

short wordReplaceLineBreaks(char separator);
short wordRestoreLineBreaks(char separator);
// The alias is searched for and written as it stands: it holds no caret.
short wordReplaceParagraphMarks(const KivoString &alias);
short wordRestoreParagraphMarks(const KivoString &alias);
// Both texts are meant as they stand, carets too.
short wordReplaceText(const KivoString &find, const KivoString &replacement);
