/*
 * Keeps the row bounds of one table, stamped with the document's name and content revision, so
 * that later lookups are answered from memory. holds checks the stamp; spans and rowStartAt do
 * not.
 */
#include "kivo/generation/known_table.h"

#include "kivo/word/automation/active_document_facade.h"

#include <algorithm>

bool KivoKnownTable::holds(long position) const {
  return spans(position) && revision_ == activeDocumentContentRevision() &&
         document_ == getActiveDocumentFullName();
}

void KivoKnownTable::read(long position, long start, long end) {
  rows_.clear();
  start_ = -1;
  end_ = -1;
  std::optional<std::vector<KivoTableRow>> rows = plainTableRowsAt(position);
  // Bounds are stored only after this test, so a refused table leaves no rows and spans is false
  // everywhere.
  if (!rows || rows->front().start != start || rows->back().end != end) {
    return;
  }
  rows_ = std::move(*rows);
  start_ = start;
  end_ = end;
  document_ = getActiveDocumentFullName();
  revision_ = activeDocumentContentRevision();
}

bool KivoKnownTable::spans(long position) const {
  return !rows_.empty() && position >= start_ && position < end_;
}

std::optional<long> KivoKnownTable::rowStartAt(long position) const {
  // Needs rows sorted by start. With rows [10,20) and [20,30), position 20 finds the second; a gap
  // between rows gives none.
  const auto after =
      std::upper_bound(rows_.begin(), rows_.end(), position,
                       [](long at, const KivoTableRow &row) { return at < row.start; });
  if (after == rows_.begin() || position >= std::prev(after)->end) {
    return std::nullopt;
  }
  return std::prev(after)->start;
}
