/*
 * Works on the fields of a document's main text, telling labels by field type and code rather than
 * by the text they show. Places count a field's begin, separator and end characters, so a label
 * takes up more places than a reader sees, and the selection functions move or cut at the outer
 * edges of that whole range. Nothing is stored between calls: the fields are looked up anew. Two
 * tests exist: isLabel for what stands in the document, and the stricter hasLabelForm before
 * pasted fields are deleted.
 */
#include "host/app/command_labels.h"

#include "host/word/editing/clipboard.h"

#include <algorithm>
#include <vector>

namespace host::app {

namespace {

using host::word::Document;
using host::word::Field;
using host::word::Position;

// A "[" anywhere in the code is enough here, while hasLabelForm checks the code from end to end.
bool isLabel(const Document &document, const Field &field) {
  return document.fieldType(field) == host::word::field_type::Comments &&
         document.fieldCode(field).find(u'[') != std::u16string::npos;
}

// A field exactly as Show Commands writes one: "COMMENTS", then "[", letters, a number and "]",
// blanks around, and the switch that keeps the result's format.
bool hasLabelForm(const Document &document, const Field &field) {
  if (document.fieldType(field) != host::word::field_type::Comments)
    return false;
  // Worked on as a copy, cut from the back: blanks, then the switch, then the blanks that stood
  // before the switch.
  std::u16string code = document.fieldCode(field);
  const auto trimEnd = [&code] {
    while (!code.empty() && code.back() == u' ')
      code.pop_back();
  };
  trimEnd();
  const std::u16string_view keptFormat = u"\\* MERGEFORMAT";
  if (code.size() >= keptFormat.size() &&
      std::u16string_view(code).substr(code.size() - keptFormat.size()) == keptFormat) {
    code.erase(code.size() - keptFormat.size());
    trimEnd();
  }
  const std::u16string_view head = u"COMMENTS";
  // For " COMMENTS [OPEN1] \* MERGEFORMAT" the cuts leave " COMMENTS [OPEN1]": at is 1 here and 10
  // at the bracket below.
  std::size_t at = code.find_first_not_of(u' ');
  if (at == std::u16string::npos || std::u16string_view(code).substr(at, head.size()) != head)
    return false;
  at = code.find_first_not_of(u' ', at + head.size());
  if (at == std::u16string::npos || code[at] != u'[' || code.back() != u']')
    return false;
  // With "[" at `at` and "]" last, at least two characters remain, so the length cannot fall below
  // zero; "[]" gives an empty label, which the digit count refuses.
  const std::u16string_view label = std::u16string_view(code).substr(at + 1, code.size() - at - 2);
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  const auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  const std::size_t digits = static_cast<std::size_t>(
      std::find_if(label.rbegin(), label.rend(), [&](char16_t c) { return !isDigit(c); }) -
      label.rbegin());
  // "OPEN1" has 1 digit out of 5 characters and passes; "OPEN" has no digit and "12" no letter, so
  // both are refused.
  return digits > 0 && digits < label.size() &&
         std::all_of(label.begin(), label.end() - static_cast<std::ptrdiff_t>(digits), isLetter);
}

// The label that holds the place inside it (after its begin character, up to its end character).
const Field *labelAround(const Document &document, Position at) {
  // Climbs from the innermost field through its parents, so a place in a field nested in a label
  // still finds the label.
  for (const Field *field = document.innermostFieldAt(at); field != nullptr; field = field->parent)
    if (isLabel(document, *field))
      return field;
  return nullptr;
}

// Gives the place back unchanged when no label holds it, which callers compare against to see
// whether anything must move.
Position outsideLabel(const Document &document, Position at, LabelEdge edge) {
  const Field *label = labelAround(document, at);
  if (label == nullptr)
    return at;
  const host::word::FieldBounds bounds = document.fieldBounds(*label);
  const Position after = bounds.end + 1;
  if (edge == LabelEdge::Start)
    return bounds.begin;
  if (edge == LabelEdge::End)
    return after;
  // Only the result shows: a place in the code is at the label's start.
  const Position shown = bounds.separator >= 0 ? bounds.separator + 1 : bounds.end;
  // With the separator at 20 and the end character at 28, the shown text starts at 21 and is 7
  // long: place 24 (3 * 2 <= 7) goes to the begin, place 25 (4 * 2 > 7) to 29. Without a
  // separator, shown is the end character and the whole label counts as code.
  return at <= shown || (at - shown) * 2 <= bounds.end - shown ? bounds.begin : after;
}

// Holds copies rather than Field pointers, so the list taken before a change can still be compared
// after it.
struct Label {
  host::word::TextRange range; // the begin character to after the end character
  std::u16string code;
};

std::vector<Label> labelsOf(const Document &document) {
  std::vector<Label> labels;
  for (const Field *field : document.fieldsIn({0, document.length()}))
    if (isLabel(document, *field))
      labels.push_back({document.fieldRange(*field), document.fieldCode(*field)});
  return labels;
}

// What turned the labels before into those after, in the places of the document before: a label
// kept stays where it was, give or take the edits ahead of it.
std::vector<host::word::EditHistory::ViewEdit> labelEdits(const std::vector<Label> &before,
                                                          const std::vector<Label> &after) {
  // Merges the two lists in step, which needs both in ascending order of place. Shift is the net
  // length added by the edits so far: a place before plus shift is the same place after.
  std::vector<host::word::EditHistory::ViewEdit> edits;
  Position shift = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() || j < after.size()) {
    const Position length = j < after.size() ? after[j].range.end - after[j].range.start : 0;
    if (i < before.size() && j < after.size() &&
        after[j].range.start == before[i].range.start + shift &&
        after[j].range.end == before[i].range.end + shift && after[j].code == before[i].code) {
      ++i;
      ++j;
    } else if (j < after.size() &&
               (i == before.size() || after[j].range.start < before[i].range.start + shift)) {
      // Subtracting shift turns the place back into one of the document before: labels now at 5 to
      // 12 and 20 to 27, with none before, give insertions of 7 at 5 and at 13.
      edits.push_back({after[j].range.start - shift, 0, length});
      shift += length;
      ++j;
    } else {
      // Also taken when a label at the same place has another code or length: 5 to 12 replaced by
      // 5 to 13 becomes a removal of 7 at 5, then an insertion of 8 at 12.
      const Position removed = before[i].range.end - before[i].range.start;
      edits.push_back({before[i].range.start, removed, 0});
      shift -= removed;
      ++i;
    }
  }
  return edits;
}

// The change that gives a range the whole format.
host::word::CharFormatChange wholeFormat(const host::word::CharFormat &format) {
  // Copied member by member, so a property added to CharFormat has to be added here too, or
  // formatAfterLabel would lose it.
  host::word::CharFormatChange change;
  change.fontName = format.fontName;
  change.size = format.size;
  change.bold = format.bold;
  change.italic = format.italic;
  change.underline = format.underline;
  change.color = format.color;
  change.hidden = format.hidden;
  change.shading = format.shading;
  change.languageId = format.languageId;
  change.style = format.style;
  change.keptXml = format.keptXml;
  return change;
}

} // namespace

void keepOutOfLabels(host::word::Selection &selection, LabelEdge edge) {
  // The lookups take a bare place without its story, so a place of another story would be matched
  // against fields of the main text.
  if (selection.story() != host::word::StoryKind::Main)
    return;
  const Document &document = selection.document();
  const Position start = selection.start();
  const Position end = selection.end();
  if (start == end) {
    const Position at = outsideLabel(document, start, edge);
    if (at != start)
      selection.setRange(at, at);
    return;
  }
  // A selection ignores `edge` and can only grow: with a label from 10 to 29, a selection of 15 to
  // 40 becomes 10 to 40.
  const Position from = outsideLabel(document, start, LabelEdge::Start);
  const Position to = outsideLabel(document, end, LabelEdge::End);
  if (from != start || to != end)
    selection.setRange(from, to);
}

std::optional<host::word::CharFormatChange> formatAfterLabel(const Document &document, Position at) {
  if (at <= 0)
    return std::nullopt;
  // The character before `at` is the label's end character when `at` is right after it; the test
  // of bounds.end turns away places still inside.
  const Field *label = labelAround(document, at - 1);
  if (label == nullptr)
    return std::nullopt;
  const host::word::FieldBounds bounds = document.fieldBounds(*label);
  if (bounds.end != at - 1)
    return std::nullopt;
  // A label at the very start of the document has no character before it, so the default format
  // stands in.
  host::word::CharFormat format = bounds.begin > 0 ? document.charFormatAt(bounds.begin - 1)
                                                   : host::word::CharFormat();
  format.hidden = false;
  return wholeFormat(format);
}

bool holdsLabel(const host::word::Selection &selection) {
  if (selection.story() != host::word::StoryKind::Main || selection.isCollapsed())
    return false;
  const Document &document = selection.document();
  const host::word::TextRange range = selection.range();
  const std::vector<Field *> fields = document.fieldsIn(range);
  return std::any_of(fields.begin(), fields.end(), [&](const Field *field) {
    const host::word::TextRange whole = document.fieldRange(*field);
    // Both ranges exclude their end, so a selection that merely touches a label's edge does not
    // hold it.
    return whole.start < range.end && whole.end > range.start && isLabel(document, *field);
  });
}

std::u16string textWithoutLabels(const host::word::Selection &selection) {
  const Document &document = selection.document();
  const host::word::TextRange range = selection.range();
  if (selection.story() != host::word::StoryKind::Main)
    return selection.text();
  std::u16string text;
  // The first place neither copied nor skipped yet: for 0 to 50 with a label from 10 to 29, the
  // text of 0 to 10 and 29 to 50 is joined.
  Position from = range.start;
  for (const Field *field : document.fieldsIn(range)) {
    if (!isLabel(document, *field))
      continue;
    const host::word::TextRange label = document.fieldRange(*field);
    if (label.start > from)
      text += document.viewText({from, std::min(label.start, range.end)}, {},
                                host::word::StoryKind::Main);
    // The larger of the two, so that a label nested in one already skipped does not move the place
    // back.
    from = std::max(from, label.end);
    if (from >= range.end)
      break;
  }
  if (from < range.end)
    text += document.viewText({from, range.end}, {}, host::word::StoryKind::Main);
  return text;
}

void pasteWithoutLabels(host::word::Selection &selection) {
  // Must be read before the paste, since the selection's start afterwards is taken as the end of
  // what was placed.
  const Position from = selection.start();
  host::word::pasteAtSelection(selection);
  Document &document = selection.document();
  const host::word::TextRange placed{from, selection.start()};
  std::vector<host::word::TextRange> labels;
  for (const Field *field : document.fieldsIn(placed)) {
    const host::word::TextRange whole = document.fieldRange(*field);
    // A field reaching beyond the pasted range, such as one around the insertion point, is left
    // alone.
    if (whole.start >= placed.start && whole.end <= placed.end && hasLabelForm(document, *field))
      labels.push_back(whole);
  }
  // Last first: the places of the others stay.
  Position end = placed.end;
  for (auto label = labels.rbegin(); label != labels.rend(); ++label) {
    (void)document.deleteRange(*label);
    // Keeps the insertion point behind the pasted text that remains: 100 to 130 with a label of 19
    // places ends at 111.
    end -= label->end - label->start;
  }
  selection.setRange(end, end);
}

void changeLabels(host::word::automation::OpenDocument &document,
                  const std::function<void()> &change) {
  Document &model = document.model();
  document.history.notice(model);
  // Has to be taken before change() runs, because the edits handed to the history are in the
  // places of the old document. labelEdits compares labels alone, so change() must touch no other
  // text.
  const std::vector<Label> before = labelsOf(model);
  change();
  document.history.takeViewEdits(model, labelEdits(before, labelsOf(model)));
}

} // namespace host::app
