// The look of a table region as its MASTER marker keeps it while the region is delimited text:
// the kind word, both leading rows' borders, the first cell's border pair and every cell's
// format, as the ':'-closed fields that follow "TABLEINFO:A:<flag>:".
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/capi/word_api_tables.h"

#include <vector>

struct KivoTableCellRecord {
  KivoString width;
  short value1 = 0;
  short value2 = 0;
};

struct KivoTableInfo {
  // 1 when the table has a heading row: its cells are recorded twice as many, and rows made
  // later take the second row's look.
  short flag = 0;
  KivoString kindWord;
  WordBorderStyles firstRow{};
  short firstRowColour = 0;
  WordBorderStyles secondRow{};
  short secondRowColour = 0;
  short firstCellBorder = 0;
  short secondCellBorder = 0;
  // The region's text writes the characters that stand for marks, where a cell holds them as
  // themselves, escaped; text kept before the escapes has none and is read as it was written.
  bool literalsEscaped = false;
  // The vertical merges of the cells the region keeps as text, a digit each in cell order (0 none,
  // 1 the first cell of a merge, 2 a cell merged with the one above): text cannot hold them.
  // "0" where none is merged, as every record written before them says.
  KivoString keptMerges;
  // The table's leading rows that repeat at the top of each page, as the region's first record
  // found them: a table made again from text has none of its own. 0 in every record written
  // before it.
  short headingRows = 0;
  // The field separator and the soft-return alias the region's text was written with; 0 in every
  // record written before they were recorded, which reads with the settings of the run.
  char separator = 0;
  char softReturnAlias = 0;
  std::vector<KivoTableCellRecord> cells;
};

// The fields after the head: the kind word, the look and the cell records, each closed by ':'.
[[nodiscard]] KivoString tableInfoFields(const KivoTableInfo &info);

// Sets the field of the text's record that says its region's text is kept with escapes; false,
// and the text as it was, when the record stops before that field.
bool markLiteralsEscaped(KivoString &text);
// Writes the characters the region's text is written with into the text's record, where it has
// room for them.
void recordTextMarks(KivoString &text, char separator, char softReturnAlias);
// Writes the merges of the cells kept as text into the text's record, where it has room for them,
// without the zeros that end them.
void recordKeptMerges(KivoString &text, const KivoString &merges);

// Reads the text from its first "TABLEINFO" on. Missing fields read as empty texts and 0; a
// record that stops before its announced cells, or a text without the head, is not well formed.
[[nodiscard]] KivoTableInfo parseTableInfoText(const KivoString &text, bool &wellFormed);

// The look of the table at the insertion point, which ends in that table.
[[nodiscard]] KivoTableInfo readTableLook(short flag);
