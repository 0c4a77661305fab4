#include "host/app/command_labels.h"

#include <vector>

namespace host::app {

namespace {

using host::word::Document;
using host::word::Field;
using host::word::Position;

bool isLabel(const Document &document, const Field &field) {
  return document.fieldType(field) == host::word::field_type::Comments &&
         document.fieldCode(field).find(u'[') != std::u16string::npos;
}

// The label that holds the place inside it (after its begin character, up to its end character).
const Field *labelAround(const Document &document, Position at) {
  for (const Field *field = document.innermostFieldAt(at); field != nullptr; field = field->parent)
    if (isLabel(document, *field))
      return field;
  return nullptr;
}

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
  return at <= shown || (at - shown) * 2 <= bounds.end - shown ? bounds.begin : after;
}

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
      edits.push_back({after[j].range.start - shift, 0, length});
      shift += length;
      ++j;
    } else {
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
  const Position from = outsideLabel(document, start, LabelEdge::Start);
  const Position to = outsideLabel(document, end, LabelEdge::End);
  if (from != start || to != end)
    selection.setRange(from, to);
}

std::optional<host::word::CharFormatChange> formatAfterLabel(const Document &document, Position at) {
  if (at <= 0)
    return std::nullopt;
  const Field *label = labelAround(document, at - 1);
  if (label == nullptr)
    return std::nullopt;
  const host::word::FieldBounds bounds = document.fieldBounds(*label);
  if (bounds.end != at - 1)
    return std::nullopt;
  host::word::CharFormat format = bounds.begin > 0 ? document.charFormatAt(bounds.begin - 1)
                                                   : host::word::CharFormat();
  format.hidden = false;
  return wholeFormat(format);
}

void changeLabels(host::word::automation::OpenDocument &document,
                  const std::function<void()> &change) {
  Document &model = document.model();
  document.history.notice(model);
  const std::vector<Label> before = labelsOf(model);
  change();
  document.history.takeViewEdits(model, labelEdits(before, labelsOf(model)));
}

} // namespace host::app
