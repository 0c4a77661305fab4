#include "kivo/word/services/command_display.h"

#include "host/word/interfaces/office_document_properties.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/services/marker_keywords.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace kivo_automation;

namespace {

constexpr long kCommentsProperty = 5;
constexpr LONG kDisplayShading = 0x99FFFF;
constexpr LONG kDisplayColor = 0xFF00FF;
constexpr FLOAT kDisplaySize = 8;

// Every keyword a marker's initials carry, START and END.
const std::vector<KivoString> &markerKeywords() {
  static const std::vector<KivoString> keywords = [] {
    std::vector<KivoString> all;
    for (int type :
         {kMarkerOpen, kMarkerDisplay, kMarkerMaster, kMarkerRepeat, kMarkerLimit, kMarkerLink}) {
      all.push_back(markerStartKeyword(type));
      if (type != kMarkerOpen) {
        all.push_back(markerEndKeyword(type));
      }
    }
    return all;
  }();
  return keywords;
}

bool holdsKeyword(const KivoString &text, const char *before) {
  for (const KivoString &keyword : markerKeywords()) {
    KivoString probe(before);
    probe += keyword;
    if (text.find(probe) >= 0) {
      return true;
    }
  }
  return false;
}

// A display field's code holds the mark's text, "[" + keyword + number + "]".
bool isDisplayField(const ComPtr<Field> &field) {
  return wordGet(field, &Field::get_Type) == wdFieldComments &&
         holdsKeyword(fromWord(wordGet(wordGet(field, &Field::get_Code), &Range::get_Text)), "[");
}

KivoString initialsOf(const ComPtr<Comment> &comment) {
  return fromWord(wordGet(comment, &Comment::get_Initial));
}

// Word writes a COMMENTS field's argument into this property when it shows the field.
ComPtr<DocumentProperty> commentsProperty() {
  ComPtr<IDispatch> holder = wordGet(activeDocument(), &Document::get_BuiltInDocumentProperties);
  ComPtr<DocumentProperties> properties;
  checkResult(holder.queryInterface(properties));
  Variant index = longVariant(kCommentsProperty);
  return wordGet(properties, &DocumentProperties::get_Item, *index.get(), LCID{0});
}

// Word may settle one bound against a field edge while the other still lies elsewhere; the
// pair set again lands where it was asked to.
void restoreSelection(long start, long end) {
  for (int pass = 0; pass < 3; ++pass) {
    selectBounds(start, end);
  }
}

void typeText(const char *text) { wordCall(selection(), &Selection::TypeText, toBstr(text).get()); }

bool nextCharacterIsBlank() {
  long start = currentSelectionStart();
  long end = currentSelectionEnd();
  ComPtr<Selection> current = selection();
  wordCall(current, &Selection::put_Start, static_cast<LONG>(end));
  wordCall(current, &Selection::put_End, static_cast<LONG>(end + 1));
  bool blank = getSelectionText() == KivoString(" ");
  selectBounds(start, end);
  selectBounds(start, end);
  return blank;
}

// The field follows a mark that is often hidden: it must not take the mark's hidden text.
void formatAsDisplay(const ComPtr<Font> &font) {
  wordCall(font, &Font::put_Hidden, LONG{0});
  wordCall(wordGet(font, &Font::get_Shading), &Shading::put_BackgroundPatternColor,
           kDisplayShading);
  wordCall(font, &Font::put_Color, kDisplayColor);
  wordCall(font, &Font::put_Italic, LONG{0});
  wordCall(font, &Font::put_Underline, LONG{0});
  wordCall(font, &Font::put_Bold, LONG{0});
  wordCall(font, &Font::put_Size, kDisplaySize);
}

// Inserts the display field at the insertion point right after the mark; answers how many
// characters went in.
long insertDisplayField(const ComPtr<Comment> &comment, long index, long mark) {
  KivoString code("COMMENTS  [");
  code += initialsOf(comment);
  code += intToString(static_cast<std::int32_t>(index));
  code += "]";
  bool nextIsBlank = nextCharacterIsBlank();

  ComPtr<Selection> current = selection();
  Variant type = longVariant(wdFieldEmpty);
  Variant text = textVariant(code);
  Variant preserveFormatting = boolVariantHolding(1);
  ComPtr<Field> field = wordGet(wordGet(current, &Selection::get_Fields), &Fields::Add,
                                wordGet(current, &Selection::get_Range).get(), type.get(),
                                text.get(), preserveFormatting.get());
  long inserted = currentSelectionEnd() - mark - 1;
  // The blank that parts the label from the text after it ends the field's result: deleting
  // the field takes it along, so hiding leaves the text as it was before showing.
  if (!nextIsBlank) {
    long resultEnd = wordGet(wordGet(field, &Field::get_Result), &Range::get_End);
    selectBounds(resultEnd, resultEnd);
    typeText(" ");
    ++inserted;
    selectBounds(mark + 1 + inserted, mark + 1 + inserted);
  }

  // A temporary character after the field lets the field be selected from its right and keeps
  // the text typed later out of the field's formatting.
  typeText("x");
  moveLeftChars(1, 0);
  moveLeftChars(1, 1);
  formatAsDisplay(wordGet(current, &Selection::get_Font));
  moveRightChars(2, 0);
  wordCall(current, &Selection::TypeBackspace);
  return inserted;
}

struct SavedBounds {
  long start;
  long end;
};

void showAfterMark(const ComPtr<Comment> &comment, long index, long mark, SavedBounds &saved) {
  long inserted = insertDisplayField(comment, index, mark);
  for (long *bound : {&saved.start, &saved.end}) {
    if (*bound > mark) {
      *bound += inserted;
    }
  }
}

// The initials of a field exactly as insertDisplayField writes it: "COMMENTS", then "[", the
// initials, a number and "]", blanks around, and the switch that keeps the result's format.
// Nothing for any other field.
std::optional<std::string> labelInitials(const ComPtr<Field> &field) {
  if (wordGet(field, &Field::get_Type) != wdFieldComments) {
    return std::nullopt;
  }
  std::string code = fromWord(wordGet(wordGet(field, &Field::get_Code), &Range::get_Text)).str();
  const auto trimEnd = [&code] {
    while (!code.empty() && code.back() == ' ') {
      code.pop_back();
    }
  };
  trimEnd();
  const std::string keptFormat = "\\* MERGEFORMAT";
  if (code.size() >= keptFormat.size() &&
      code.compare(code.size() - keptFormat.size(), keptFormat.size(), keptFormat) == 0) {
    code.erase(code.size() - keptFormat.size());
    trimEnd();
  }
  std::size_t at = code.find_first_not_of(' ');
  const std::string head = "COMMENTS";
  if (at == std::string::npos || code.compare(at, head.size(), head) != 0) {
    return std::nullopt;
  }
  at = code.find_first_not_of(' ', at + head.size());
  if (at == std::string::npos || code[at] != '[' || code.back() != ']') {
    return std::nullopt;
  }
  const std::string label = code.substr(at + 1, code.size() - at - 2);
  const std::size_t digits = label.find_last_not_of("0123456789") + 1;
  if (digits == label.size()) {
    return std::nullopt;
  }
  return label.substr(0, digits);
}

// Exactly what insertDisplayField writes for the comment.
bool isLabelOf(const ComPtr<Field> &field, const ComPtr<Comment> &comment) {
  const std::optional<std::string> initials = labelInitials(field);
  return initials && *initials == initialsOf(comment).str();
}

// Exactly what insertDisplayField writes for a command's comment, whichever and wherever.
bool isCommandLabel(const ComPtr<Field> &field) {
  const std::optional<std::string> initials = labelInitials(field);
  return initials && holdsKeyword(KivoString(initials->c_str()), "");
}

// Where the text a comment's label may stand in ends: at the next comment's mark, or at the
// document's end after the last comment.
long labelLimit(const ComPtr<Comments> &comments, LONG index, LONG count) {
  if (index < count) {
    return wordGet(wordGet(wordGet(comments, &Comments::Item, index + 1), &Comment::get_Reference),
                   &Range::get_Start);
  }
  return wordGet(wordGet(activeDocument(), &Document::get_Content), &Range::get_End);
}

// Deletes the field that begins at `begin`; a saved bound inside it goes to its place, one after
// it moves back by its length.
void deleteField(const ComPtr<Field> &field, long begin, SavedBounds &saved) {
  // The field runs from its begin character, just before its code, to its end character, just
  // after its result.
  const long end = wordGet(wordGet(field, &Field::get_Result), &Range::get_End) + 1;
  wordCall(field, &Field::Delete);
  const long removed = end - begin;
  for (long *bound : {&saved.start, &saved.end}) {
    if (*bound > begin && *bound < end) {
      *bound = begin;
    } else if (*bound >= end) {
      *bound -= removed;
    }
  }
}

// The first field after the comment's mark, before `limit`, that is its label: right after the
// mark, one that passes the test; further on, only one as showCommands wrote it for the
// comment, text typed between the mark and it being the person's. Null when none; `begin` is
// where the found field begins.
template <typename Test>
ComPtr<Field> labelAfterMark(const ComPtr<Comment> &comment, long mark, long limit, Test isLabel,
                             long &begin) {
  if (limit <= mark + 1) {
    return {};
  }
  ComPtr<Selection> current = selection();
  selectBounds(mark + 1, limit);
  ComPtr<Fields> fields = wordGet(current, &Selection::get_Fields);
  const LONG count = wordGet(fields, &Fields::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<Field> field = wordGet(fields, &Fields::Item, i);
    begin = wordGet(wordGet(field, &Field::get_Code), &Range::get_Start) - 1;
    if (begin == mark + 1 ? isLabel(field) : isLabelOf(field, comment)) {
      return field;
    }
  }
  return {};
}

// Deletes the comment's label (see labelAfterMark), the text around it staying where it was.
template <typename Test>
bool hideAfterMark(const ComPtr<Comment> &comment, long mark, long limit, SavedBounds &saved,
                   Test isLabel) {
  long begin = 0;
  ComPtr<Field> field = labelAfterMark(comment, mark, limit, isLabel, begin);
  if (!field) {
    return false;
  }
  deleteField(field, begin, saved);
  return true;
}

// Labels that stand nowhere a mark's label goes (a copy pasted elsewhere, one whose mark went)
// are the display's still: hiding takes them too, last first so that the others keep their
// indexes.
int hideStrayLabels(SavedBounds &saved) {
  ComPtr<Fields> fields = wordGet(activeDocument(), &Document::get_Fields);
  int removed = 0;
  for (LONG i = wordGet(fields, &Fields::get_Count); i >= 1; --i) {
    ComPtr<Field> field = wordGet(fields, &Fields::Item, i);
    if (isCommandLabel(field)) {
      deleteField(field, wordGet(wordGet(field, &Field::get_Code), &Range::get_Start) - 1, saved);
      ++removed;
    }
  }
  return removed;
}

// Only a command's label where hiding finds it after its mark tells the display is on: a copy of
// one elsewhere is no sign of it, and the next hiding takes it.
bool isShownAfterMark(const ComPtr<Comments> &comments, LONG index, LONG count) {
  ComPtr<Comment> comment = wordGet(comments, &Comments::Item, index);
  const long mark = wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
  long begin = 0;
  ComPtr<Field> label =
      labelAfterMark(comment, mark, labelLimit(comments, index, count), isDisplayField, begin);
  return label && (begin == mark + 1 || isCommandLabel(label));
}

LONG commentsBefore(long position) {
  return wordGet(wordGet(documentRange(activeDocument(), 0, position), &Range::get_Comments),
                 &Comments::get_Count);
}

struct CommentSpan {
  LONG first;
  LONG last;
};

// The comments whose label search can meet the field: the last one whose mark stands before
// it and those whose marks lie within it.
CommentSpan commentsAround(const ComPtr<Field> &field) {
  const long begin = wordGet(wordGet(field, &Field::get_Code), &Range::get_Start) - 1;
  const long end = wordGet(wordGet(field, &Field::get_Result), &Range::get_End) + 1;
  return {std::max<LONG>(commentsBefore(begin), 1), commentsBefore(end)};
}

} // namespace

void showCommands(int flag) {
  SavedBounds saved{currentSelectionStart(), currentSelectionEnd()};
  LONG count = wordGet(wordGet(activeDocument(), &Document::get_Comments), &Comments::get_Count);
  ComPtr<DocumentProperty> property = commentsProperty();
  KivoString heldComments =
      variantText(*wordGet(property, &DocumentProperty::get_Value, LCID{0}).get());

  // Showing updates each field, which overwrites the property; a failure half-way still gives
  // the user back the property and the selection (over the same text as before).
  OnExit restore([&] {
    wordCall(property, &DocumentProperty::put_Value, LCID{0}, *textVariant(heldComments).get());
    restoreSelection(saved.start, saved.end);
  });
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<Comments> comments = wordGet(activeDocument(), &Document::get_Comments);
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    long mark = wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
    selectBounds(mark + 1, mark + 1);
    if (flag != 0) {
      showAfterMark(comment, i, mark, saved);
    } else {
      hideAfterMark(comment, mark, labelLimit(comments, i, count), saved, isDisplayField);
    }
  }
  if (flag == 0) {
    (void)hideStrayLabels(saved);
  }
}

int removeCommandLabels() {
  SavedBounds saved{currentSelectionStart(), currentSelectionEnd()};
  OnExit restore([&] { restoreSelection(saved.start, saved.end); });
  ComPtr<Comments> comments = wordGet(activeDocument(), &Document::get_Comments);
  int removed = 0;
  for (LONG i = wordGet(comments, &Comments::get_Count); i >= 1; --i) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    KivoString reference("[");
    reference += initialsOf(comment);
    reference += "]";
    if (!hasKeywordInitials(reference)) {
      continue;
    }
    long mark = wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
    if (hideAfterMark(comment, mark,
                      labelLimit(comments, i, wordGet(comments, &Comments::get_Count)), saved,
                      [&](const ComPtr<Field> &field) { return isLabelOf(field, comment); })) {
      ++removed;
    }
  }
  return removed + hideStrayLabels(saved);
}

// A label is a COMMENTS field, and a document holds few fields or none: only the comments next to
// one are asked, not every comment of a report of thousands.
int areCommandsShown() {
  long start = currentSelectionStart();
  long end = currentSelectionEnd();
  ComPtr<Comments> comments = wordGet(activeDocument(), &Document::get_Comments);
  const LONG count = wordGet(comments, &Comments::get_Count);
  ComPtr<Fields> fields = wordGet(activeDocument(), &Document::get_Fields);
  const LONG fieldCount = wordGet(fields, &Fields::get_Count);
  int shown = 0;
  for (LONG f = 1; f <= fieldCount && shown == 0; ++f) {
    ComPtr<Field> field = wordGet(fields, &Fields::Item, f);
    if (wordGet(field, &Field::get_Type) != wdFieldComments) {
      continue;
    }
    const CommentSpan around = commentsAround(field);
    for (LONG i = around.first; i <= std::min(around.last, count) && shown == 0; ++i) {
      shown = isShownAfterMark(comments, i, count) ? 1 : 0;
    }
  }
  selectBounds(start, end);
  return shown;
}

void extendSelectionToPrecedingMarker() {
  long start = currentSelectionStart();
  long end = currentSelectionEnd();
  bool nonEmpty = end - start > 0;
  if (start == 0) {
    return;
  }
  ComPtr<Comments> comments =
      wordGet(documentRange(activeDocument(), start - 1, start), &Range::get_Comments);
  if (wordGet(comments, &Comments::get_Count) >= 1 &&
      holdsKeyword(initialsOf(wordGet(comments, &Comments::Item, LONG{1})), "")) {
    selectBounds(start - 1, nonEmpty ? end : start - 1);
  }
}
