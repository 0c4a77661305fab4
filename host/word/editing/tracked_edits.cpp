/*
 * Carries out edits of the text and keeps the revision list in step with them. Inserted text goes
 * into the document first and is then recorded; deleted text is either removed or only marked. The
 * document's trackRevisions flag decides whether revisions are made, and the session supplies
 * their author and time.
 */
#include "host/word/editing/tracked_edits.h"

namespace host::word {

namespace {

// The insertion revision that holds all of `range`, if any.
Revision *insertionHolding(const Document &document, TextRange range) {
  for (Revision *revision : document.revisions()) {
    TextRange r = document.revisionRange(*revision);
    // Relies on revisions() being ordered by start: once one starts after the range, no later one
    // can hold it.
    if (r.start > range.start)
      break;
    // The insertion must cover the whole range; if even one character lies outside, deleteTracked
    // marks all of it. The author is not compared.
    if (revision->kind == RevisionKind::Insert && r.end >= range.end)
      return revision;
  }
  return nullptr;
}

} // namespace

void recordInsertion(Document &document, const EditingSession &session, TextRange inserted) {
  if (!document.trackRevisions || inserted.start == inserted.end)
    return;
  Position start = inserted.start;
  for (Revision *revision : document.revisions()) {
    if (revision->kind != RevisionKind::Insert)
      continue;
    TextRange r = document.revisionRange(*revision);
    // With an own insertion at 10..14 and new text at 14..17, the old revision is dropped and one
    // revision 10..17 takes its place, with the current time.
    bool joins = revision->author == session.userName && r.end == inserted.start;
    // Insertions that pasted text brought along become part of the new one.
    bool inside = inserted.start <= r.start && r.end <= inserted.end;
    if (joins || inside)
      document.deleteRevision(*revision);
    if (joins)
      start = r.start;
  }
  document.addRevision(RevisionKind::Insert, {start, inserted.end}, session.userName,
                       session.clock());
}

TextRange insertTracked(Document &document, const EditingSession &session, Position position,
                        std::u16string_view text, const std::optional<CharFormat> &format) {
  document.insertText(position, text, format);
  TextRange inserted{position, position + static_cast<Position>(text.size())};
  recordInsertion(document, session, inserted);
  return inserted;
}

TextRange deleteTracked(Document &document, const EditingSession &session, TextRange range) {
  if (range.start >= range.end)
    return range;
  if (!document.trackRevisions || insertionHolding(document, range)) {
    TextRange removed = document.deleteRange(range);
    return {removed.start, removed.start};
  }
  document.addRevision(RevisionKind::Delete, range, session.userName, session.clock());
  return range;
}

} // namespace host::word
