/*
 * Updates fields of the active document and finds the field around a position. Much of this works
 * by letting Word select a field and then reading the selection, so the user's selection can move
 * and is not put back here; a caller that needs it must save it first.
 */
#include "kivo/word/automation/fields_facade.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"

using namespace kivo_automation;

namespace {

constexpr LONG kSequenceField = 12;
constexpr LONG kCreateDateField = 21;
constexpr LONG kSaveDateField = 22;
constexpr LONG kPrintDateField = 23;
constexpr LONG kIncludePictureField = 67;

void selectAndUpdate(const ComPtr<Field> &field) {
  wordCall(field, &Field::Select);
  wordGet(field, &Field::Update);
}

// The selection (a field Word selected) holds the position.
int selectionHolds(long position, long &end, int &atStart) {
  ComPtr<Selection> current = selection();
  LONG start = wordGet(current, &Selection::get_Start);
  LONG selectionEnd = wordGet(current, &Selection::get_End);
  // The end is exclusive: a field selected from 10 to 15 holds positions 10 to 14, and atStart is
  // 1 only for 10. On 0 neither output is written, so the caller must have set both beforehand.
  if (start <= position && position < selectionEnd) {
    atStart = position == start ? 1 : 0;
    end = selectionEnd;
    return 1;
  }
  return 0;
}

// Selects the only field of the collection and tests it; 0 when there is not exactly one.
int testOnlyField(const ComPtr<Fields> &fields, long position, long &end, int &atStart) {
  if (wordGet(fields, &Fields::get_Count) != 1) {
    return 0;
  }
  wordCall(wordGet(fields, &Fields::Item, LONG{1}), &Field::Select);
  return selectionHolds(position, end, atStart);
}

} // namespace

void updateFields(int selectionOnly) {
  ComPtr<Selection> current = selection();
  if (selectionOnly != 0) {
    wordGet(wordGet(current, &Selection::get_Fields), &Fields::Update);
    return;
  }
  ComPtr<Fields> fields =
      wordGet(wordGet(current, &Selection::get_Document), &Document::get_Fields);
  // The count is read again on each pass because an update can add or remove fields. The increment
  // comes first in the body since Word numbers fields from 1.
  for (LONG i = 0; i < wordGet(fields, &Fields::get_Count);) {
    ++i;
    ComPtr<Field> field = wordGet(fields, &Fields::Item, i);
    if (!field) {
      continue;
    }
    LONG type = wordGet(field, &Field::get_Type);
    if (type == kSequenceField) {
      wordCall(field, &Field::Select);
      // Hidden is read from the selection's font, so the field has to be selected first. Word
      // answers 0 only when none of the selected text is hidden.
      if (wordGet(wordGet(current, &Selection::get_Font), &Font::get_Hidden) == 0) {
        wordGet(field, &Field::Update);
      }
    } else if (type != kIncludePictureField) {
      wordGet(field, &Field::Update);
    }
  }
}

void updateDateFields() {
  ComPtr<Fields> fields = wordGet(activeDocument(), &Document::get_Fields);
  LONG count = wordGet(fields, &Fields::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<Field> field = wordGet(fields, &Fields::Item, i);
    if (wordGet(field, &Field::get_Type) == kCreateDateField ||
        wordGet(field, &Field::get_Type) == kPrintDateField ||
        wordGet(field, &Field::get_Type) == kSaveDateField) {
      selectAndUpdate(field);
    }
  }
}

void updateTablesOfContents() {
  ComPtr<TablesOfContents> tables = wordGet(activeDocument(), &Document::get_TablesOfContents);
  LONG count = guardedCount(tables);
  for (LONG i = 1; i <= count; ++i) {
    wordCall(wordGet(tables, &TablesOfContents::Item, i), &TableOfContents::Update);
  }
}

int getFieldBoundsAt(long position, long &end, int &atStart) {
  end = -1;
  atStart = 0;
  ComPtr<Selection> current = selection();
  // The search starts from the current selection; position is only compared with the fields
  // reached from there, so the selection should already be at it. A step back followed by a step
  // forward selects the field that comes after the previous one.
  if (wordGet(current, &Selection::PreviousField)) {
    if (!wordGet(current, &Selection::NextField)) {
      return 0;
    }
    return selectionHolds(position, end, atStart);
  }
  if (wordGet(current, &Selection::NextField)) {
    LONG start = wordGet(current, &Selection::get_Start);
    if (position == start) {
      atStart = 1;
      end = wordGet(current, &Selection::get_End);
      return 1;
    }
    // No field precedes the selection, and the next one starts elsewhere, so position may lie
    // inside the document's first field. If the next field starts at 40, the stretch from 0 to 40
    // is selected and its field is tested, provided it is the only one there.
    setSelectionBounds(0, start);
    return testOnlyField(wordGet(current, &Selection::get_Fields), position, end, atStart);
  }
  // With no field to step to in either direction, the selection may be inside the document's
  // single field.
  return testOnlyField(wordGet(activeDocument(), &Document::get_Fields), position, end, atStart);
}
