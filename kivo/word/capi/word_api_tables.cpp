/*
 * Edits tables, borders and cell formats through WordAPI commands, and swaps line breaks and
 * paragraph marks for other texts. Dialog-like commands are used in two ways: values are sent as
 * "in" fields, or fields are requested as "out" before the run and read from the same call after
 * it. The replacements all go through replaceAll, and their callers decide whether a caret is a
 * code or a plain character.
 */
#include "kivo/word/capi/word_api_tables.h"

#include "kivo/word/capi/word_api_call.h"
#include "kivo/word/capi/word_api_selection.h"

namespace {

// In the order of WordBorderStyles: the entry at index i belongs to styles[i] both when reading
// and when writing, so the two must change together.
constexpr int kStyleFields[6] = {275, 278, 276, 279, 367, 368};
constexpr int kColourFields[6] = {355, 356, 357, 358, 359, 360};
// The size passed to Word for the cell text, one less than the 11 bytes asked of the caller's
// buffer.
constexpr int kCellTextSize = 10;
constexpr int kVerticalMergeField = 238;

void runStatement(short command) { WordApiCall::statement(command).run(); }

void convertWithSeparator(const KivoString &separator, short conversion) {
  // The separator must be set before the conversion, which is given only the kind 3 and not the
  // separator itself.
  wordSetTableSeparator(separator);
  WordApiCall::statement(conversion).shortParam(3).run();
}

// A caret starts Word's special-character codes, so a caret meant as itself is sent as two.
KivoString searchTextOf(const KivoString &text) {
  KivoString sent;
  for (const char character : text.str()) {
    sent += character;
    // The second caret follows the first at once, so "a^b" is sent as "a^^b".
    if (character == '^') {
      sent += character;
    }
  }
  return sent;
}

KivoString searchTextOf(char character) { return searchTextOf(KivoString(character)); }

// Sends both texts unchanged, so "^l" and "^p" work as codes here. Text that may hold a plain
// caret has to go through searchTextOf first.
short replaceAll(const KivoString &find, const KivoString &replacement) {
  WordApiCall call = WordApiCall::statement(117);
  call.textIn(404, find)
      .textIn(205, replacement)
      .shortIn(480, 1)
      .shortIn(217, 0)
      .shortIn(381, 0)
      .shortIn(203, 0)
      .shortIn(755, 0);
  return call.run();
}

} // namespace

void wordInsertTableRow() { runStatement(131); }
void wordDeleteTableRow() { runStatement(134); }
void wordSelectTable() { runStatement(139); }
void wordSelectTableRow() { runStatement(140); }

short wordMoveToNextCell() { return shortFunction(32975); }

short wordMoveToPreviousCell() { return shortFunction(32976); }

void wordTableToText(short kind) { WordApiCall::statement(128).shortParam(kind).run(); }
void wordTextToTable(short kind) { WordApiCall::statement(127).shortParam(kind).run(); }

void wordTableToTextWithSeparator(const KivoString &separator) {
  convertWithSeparator(separator, 128);
}

void wordTextToTableWithSeparator(const KivoString &separator) {
  convertWithSeparator(separator, 127);
}

void wordSetTableSeparator(const KivoString &separator) {
  WordApiCall::statement(33248).textParam(separator).run();
}

char wordGetTableSeparator() {
  WordApiCall call = WordApiCall::functionText(33248, 5);
  // A failed call gives a tab, while a successful call with an empty text gives the null
  // character.
  if (call.run() != 0) {
    return '\t';
  }
  KivoString text = call.textResult();
  return text.isEmpty() ? '\0' : text.charAt(0);
}

void wordSetTableHeadings(short flag) { WordApiCall::statement(33163).shortParam(flag).run(); }

short wordGetTableHeadings() {
  WordApiCall call = WordApiCall::functionShort(33163);
  call.run();
  return call.shortResult();
}

void wordGetBorders(WordBorderStyles &styles, short &colour) {
  WordApiCall call = WordApiCall::statement(189);
  // All twelve fields are requested before the single run; the values can be read only afterwards.
  for (int field : kStyleFields) {
    call.shortOut(field);
  }
  for (int field : kColourFields) {
    call.shortOut(field);
  }
  call.run();
  for (std::size_t i = 0; i < styles.size(); ++i) {
    styles[i] = call.outShort(kStyleFields[i]);
  }
  colour = 0;
  // Stops at the first colour that is not 0: 0, 0, 6, 2, 0, 0 gives 6. Differing colours are thus
  // reduced to one.
  for (int field : kColourFields) {
    if (call.outShort(field) != 0) {
      colour = call.outShort(field);
      break;
    }
  }
}

short wordSetBorders(const WordBorderStyles &styles, short colour) {
  WordApiCall call = WordApiCall::statement(189);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    call.shortIn(kStyleFields[i], styles[i]);
  }
  // The one colour goes to all six borders, so writing back what wordGetBorders read makes mixed
  // colours uniform.
  for (int field : kColourFields) {
    call.shortIn(field, colour);
  }
  return call.run();
}

// Fields 276 and 279 are the third and fourth of kStyleFields, the bottom and right borders.
void wordGetBorderPair(short &first, short &second) {
  WordApiCall call = WordApiCall::statement(189);
  call.shortOut(276).shortOut(279).run();
  first = call.outShort(276);
  second = call.outShort(279);
}

short wordSetBorderPair(short first, short second) {
  return WordApiCall::statement(189).shortIn(276, first).shortIn(279, second).run();
}

void wordGetCellFormat(char *text, short &shading, short &border) {
  WordApiCall::statement(143).textOutInto(236, text, kCellTextSize).run();
  {
    WordApiCall call = WordApiCall::statement(175);
    call.shortOut(160).run();
    shading = call.outShort(160);
  }
  // The cell is selected before its border is read, and the selection stays changed after the
  // return.
  wordSelectCurrentCell();
  WordApiCall call = WordApiCall::statement(189);
  call.shortOut(171).run();
  border = call.outShort(171);
}

// Only the result of the last command, the border, is answered; the results for text and shading
// are dropped.
short wordSetCellFormat(const KivoString &text, short shading, short border) {
  WordApiCall::statement(143).textIn(236, text).run();
  WordApiCall::statement(175).shortIn(160, shading).run();
  wordSelectCurrentCell();
  return WordApiCall::statement(189).shortIn(171, border).run();
}

short wordGetCellVerticalMerge() {
  WordApiCall call = WordApiCall::statement(143);
  call.shortOut(kVerticalMergeField).run();
  return call.outShort(kVerticalMergeField);
}

short wordSetCellVerticalMerge(short merge) {
  return WordApiCall::statement(143).shortIn(kVerticalMergeField, merge).run();
}

// Leaves the cell and comes back, then extends the selection by one character. When there is no
// next cell to move to, as in the last one, it goes to the previous cell and returns from there.
void wordSelectCurrentCell() {
  if (wordMoveToNextCell() != 0) {
    wordMoveToPreviousCell();
  } else {
    wordMoveToPreviousCell();
    wordMoveToNextCell();
  }
  wordMoveCharsRight(1, 1);
}

// The "^l" must stay a code, so only the separator is doubled: a '^' separator is written as "^^".
short wordReplaceLineBreaks(char separator) { return replaceAll("^l", searchTextOf(separator)); }

short wordRestoreLineBreaks(char separator) { return replaceAll(searchTextOf(separator), "^l"); }

// Neither text passes through searchTextOf, so a caret in the alias would be read as the start of
// a code.
short wordReplaceParagraphMarks(const KivoString &alias) { return replaceAll("^p", alias); }

short wordRestoreParagraphMarks(const KivoString &alias) { return replaceAll(alias, "^p"); }

short wordReplaceText(const KivoString &find, const KivoString &replacement) {
  // Here carets are plain characters on both sides: searching for "^p" sends "^^p" and does not
  // look for paragraph marks.
  return replaceAll(searchTextOf(find), searchTextOf(replacement));
}
