// Kivo's record of the regions a run in place hid in its report, and the run's use of it. What an
// earlier run hid is shown again from the record, never told by the format, which another word
// processor or a person may have changed; text hidden before Kivo hid its region stays hidden.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/hidden_record.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/custom_xml_parts.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Word answers a mix of hidden and shown text with this.
constexpr long kMixedFormat = 9999999;
constexpr char kCommentMark = '\x05';

KivoString rangeBookmark(std::size_t range) {
  return KivoString("KivoHidden" + std::to_string(range + 1));
}

KivoString stretchBookmark(std::size_t range, std::size_t stretch) {
  return KivoString("KivoHidden" + std::to_string(range + 1) + "s" + std::to_string(stretch + 1));
}

// Where the region's anchor comment's mark stands now: the comment of that ordinal while it
// holds the recorded text, or while the document holds as many comments as it did (a person
// changed the text); else the one of that text nearest to it (a person added or took out
// comments before it); -1 when no comment holds the text.
long anchorMark(const KivoHiddenRegion &region, long recordedComments) {
  if (region.anchor == 0) {
    return 0;
  }
  const long count = commentCount();
  if (commentTextAt(region.anchor) == region.anchorText || count == recordedComments) {
    return commentMarkAt(region.anchor);
  }
  long nearest = -1;
  long distance = LONG_MAX;
  for (long ordinal = 1; ordinal <= count; ++ordinal) {
    if (std::labs(ordinal - region.anchor) < distance &&
        commentTextAt(ordinal) == region.anchorText) {
      nearest = ordinal;
      distance = std::labs(ordinal - region.anchor);
    }
  }
  return nearest < 0 ? -1 : commentMarkAt(nearest);
}

// The ordinal of the last comment whose mark stands at or before the position; 0 when none.
long lastCommentAtOrBefore(long position) {
  long low = 1;
  long high = commentCount();
  long found = 0;
  while (low <= high) {
    const long middle = low + (high - low) / 2;
    if (commentMarkAt(middle) <= position) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

// Adds [from, to) to the stretches, joined to the last one where it ends there.
void appendStretch(std::vector<std::pair<int, int>> &stretches, int from, int to) {
  if (!stretches.empty() && stretches.back().second == from) {
    stretches.back().second = to;
  } else {
    stretches.emplace_back(from, to);
  }
}

} // namespace

void KivoGeneratorCore::showWhatEarlierRunsHid() {
  hiddenRangeStretches_.clear();
  hiddenByFormatting_ = true;
  if (mode_ != 0) {
    return;
  }
  const std::vector<KivoString> records = customXmlPartsOf(KivoString(kHiddenRecordNamespace));
  if (records.empty()) {
    // A document Kivo never generated holds nothing Kivo hid; a report written before the
    // record was kept tells by its format, as it did then.
    hiddenByFormatting_ = !getCustomProperty(loadString(kMsgReportPropertyName)).isEmpty();
    return;
  }
  const std::optional<KivoHiddenRecord> record = readHiddenRecord(records.front().str());
  if (!record) {
    return;
  }
  const std::vector<KivoHiddenRegion> &regions = record->regions;
  hiddenByFormatting_ = false;
  KivoStatus status;
  const long kept = getSelectionStart();
  const long end = documentEnd();
  // Backwards: a region hidden inside a later one shows as its own record says.
  for (auto region = regions.rbegin(); region != regions.rend(); ++region) {
    const long anchor = anchorMark(*region, record->comments);
    const long start = anchor + region->offset;
    const long stop = start + region->length;
    if (anchor < 0 || region->length == 0 || stop > end) {
      continue;
    }
    selectRange(status, static_cast<int>(start), static_cast<int>(stop));
    unhideSelectionText(status);
    for (const auto &[from, to] : region->ownHidden) {
      selectRange(status, static_cast<int>(start + from), static_cast<int>(start + to));
      hideSelectionText(status);
    }
  }
  setCursor(status, static_cast<int>(kept));
}

std::vector<std::pair<int, int>> KivoGeneratorCore::hiddenStretchesIn(int from, int to) {
  std::vector<std::pair<int, int>> stretches;
  // Halves until a piece is shown, or hidden and free of comment marks: Kivo shows its marks with
  // the regions it shows, as it always has, so the stretches are cut around them.
  const std::function<void(int, int)> add = [&](int start, int end) {
    KivoStatus status;
    selectRange(status, start, end);
    const long hidden = isSelectionHidden();
    if (hidden == 0) {
      return;
    }
    if (hidden != kMixedFormat) {
      const std::string text = documentChars(start, end).str();
      if (text.find(kCommentMark) == std::string::npos) {
        appendStretch(stretches, start, end);
        return;
      }
      if (std::all_of(text.begin(), text.end(), [](char c) { return c == kCommentMark; })) {
        return;
      }
    }
    const int middle = start + (end - start) / 2;
    add(start, middle);
    add(middle, end);
  };
  if (to > from) {
    add(from, to);
  }
  return stretches;
}

void KivoGeneratorCore::noteReportRangeHidden(int from, int to) {
  if (mode_ != 0 || to <= from) {
    return;
  }
  const long kept = getSelectionStart();
  const std::size_t range = hiddenRangeStretches_.size();
  const std::vector<std::pair<int, int>> stretches = hiddenStretchesIn(from, to);
  addBookmarkOver(rangeBookmark(range), from, to);
  for (std::size_t stretch = 0; stretch < stretches.size(); ++stretch) {
    addBookmarkOver(stretchBookmark(range, stretch), stretches[stretch].first,
                    stretches[stretch].second);
  }
  hiddenRangeStretches_.push_back(static_cast<int>(stretches.size()));
  KivoStatus status;
  setCursor(status, static_cast<int>(kept));
}

void KivoGeneratorCore::recordHiddenRegions() {
  // A record the report took over with its template's properties is not the report's.
  deleteCustomXmlParts(KivoString(kHiddenRecordNamespace));
  if (mode_ != 0) {
    return;
  }
  KivoStatus status;
  KivoHiddenRecord record;
  record.comments = static_cast<int>(commentCount());
  for (std::size_t range = 0; range < hiddenRangeStretches_.size(); ++range) {
    long start = 0;
    long end = 0;
    const bool placed = bookmarkBounds(rangeBookmark(range), start, end);
    if (placed) {
      deleteBookmark(status, rangeBookmark(range));
    }
    KivoHiddenRegion region;
    for (int stretch = 0; stretch < hiddenRangeStretches_[range]; ++stretch) {
      long from = 0;
      long to = 0;
      const KivoString name = stretchBookmark(range, static_cast<std::size_t>(stretch));
      if (!bookmarkBounds(name, from, to)) {
        continue;
      }
      deleteBookmark(status, name);
      from = std::max(from, start) - start;
      to = std::min(to, end) - start;
      const int previousEnd = region.ownHidden.empty() ? 0 : region.ownHidden.back().second;
      if (to > from && from >= previousEnd) {
        region.ownHidden.emplace_back(static_cast<int>(from), static_cast<int>(to));
      }
    }
    if (!placed || end <= start) {
      continue;
    }
    region.anchor = static_cast<int>(lastCommentAtOrBefore(start));
    region.offset = static_cast<int>(start);
    if (region.anchor > 0) {
      region.anchorText = commentTextAt(region.anchor);
      region.offset = static_cast<int>(start - commentMarkAt(region.anchor));
    }
    region.length = static_cast<int>(end - start);
    record.regions.push_back(std::move(region));
  }
  hiddenRangeStretches_.clear();
  (void)addCustomXmlPart(KivoString(writeHiddenRecord(record)));
}
