#include "kivo/generation/what_kivo_hid.h"

#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/services/selection_helpers.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace {

// Word answers a mix of hidden and shown text with this.
constexpr long kMixedFormat = 9999999;
constexpr char kCommentMark = '\x05';
constexpr char kCellMark = '\x07';

// The active document's text of the range, in UTF-8.
std::string rangeText(long start, long end) {
  if (end <= start) {
    return {};
  }
  std::vector<char> buffer(static_cast<std::size_t>(end - start) * 4 + 8, '\0');
  (void)wordGetRawRangeText(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end),
                            buffer.data(), static_cast<int>(buffer.size()));
  return {buffer.data()};
}

// Whether the active document's range reads hidden whole: what Kivo hid and showed again since
// shows.
bool readsHidden(long start, long end) {
  KivoStatus status;
  selectRange(status, static_cast<int>(start), static_cast<int>(end));
  return isSelectionHidden() == -1;
}

// Whether the run hid the position, among its ranges sorted by start: the ranges do not overlap,
// so the position lies in the last that starts at or before it, and it must still read hidden.
bool hidAmong(const std::vector<std::pair<long, long>> &ranges, long position) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), std::pair<long, long>(position, LONG_MAX));
  return after != ranges.begin() && std::prev(after)->second > position &&
         readsHidden(position, position + 1);
}

// Whether the range holds nothing but hidden marks of comments and cells, which stand wherever
// Kivo's commands and tables do.
bool onlyHiddenMarksIn(long start, long end) {
  const std::string text = rangeText(start, end);
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == kCommentMark || c == kCellMark; }) &&
         readsHidden(start, end);
}

// A bookmark's name that no bookmark of the document holds: a person may have made a bookmark of
// any name a run would choose, and it is theirs to keep.
KivoString freeBookmarkName(const std::string &base) {
  KivoString name(base);
  for (int again = 2; bookmarkExists(name); ++again) {
    name = KivoString(base + "_" + std::to_string(again));
  }
  return name;
}

// Adds [from, to) to the stretches, joined to the last one where it ends there.
void appendStretch(std::vector<std::pair<long, long>> &stretches, long from, long to) {
  if (!stretches.empty() && stretches.back().second == from) {
    stretches.back().second = to;
  } else {
    stretches.emplace_back(from, to);
  }
}

// The hidden stretches of the active document's range, cut around its comment marks: Kivo shows
// its marks with the regions it shows, as it always has.
std::vector<std::pair<long, long>> hiddenStretchesIn(long from, long to) {
  std::vector<std::pair<long, long>> stretches;
  // Halves until a piece is shown, or hidden and free of comment marks.
  const std::function<void(long, long)> add = [&](long start, long end) {
    KivoStatus status;
    selectRange(status, static_cast<int>(start), static_cast<int>(end));
    const long hidden = isSelectionHidden();
    if (hidden == 0) {
      return;
    }
    if (hidden != kMixedFormat) {
      const std::string text = rangeText(start, end);
      if (text.find(kCommentMark) == std::string::npos) {
        appendStretch(stretches, start, end);
        return;
      }
      if (std::all_of(text.begin(), text.end(), [](char c) { return c == kCommentMark; })) {
        return;
      }
    }
    const long middle = start + (end - start) / 2;
    add(start, middle);
    add(middle, end);
  };
  if (to > from) {
    add(from, to);
  }
  return stretches;
}

} // namespace

void KivoWhatKivoHid::clear() {
  earlier_.reset();
  hiddenNow_.clear();
}

bool KivoWhatKivoHid::hidEarlier(long position) const {
  return earlier_ && earlier_->hidByKivo(position);
}

void KivoWhatKivoHid::noteHidden(long from, long to) {
  if (to <= from) {
    return;
  }
  const long kept = getSelectionStart();
  const std::string base = "KivoHidden" + std::to_string(hiddenNow_.size() + 1);
  const std::vector<std::pair<long, long>> stretches = hiddenStretchesIn(from, to);
  RangeMarks marks{freeBookmarkName(base), {}};
  addBookmarkOver(marks.range, from, to);
  for (std::size_t stretch = 0; stretch < stretches.size(); ++stretch) {
    marks.stretches.push_back(freeBookmarkName(base + "s" + std::to_string(stretch + 1)));
    addBookmarkOver(marks.stretches.back(), stretches[stretch].first, stretches[stretch].second);
  }
  hiddenNow_.push_back(std::move(marks));
  KivoStatus status;
  setCursor(status, static_cast<int>(kept));
}

std::vector<std::pair<long, long>> KivoWhatKivoHid::rangesReachingPast(long position) const {
  std::vector<std::pair<long, long>> ranges;
  // The report is written front to back: a range stands after every range the run hid before
  // it, so the search ends at the first, from the last, that ends at or before the position.
  for (auto marks = hiddenNow_.rbegin(); marks != hiddenNow_.rend(); ++marks) {
    long start = 0;
    long end = 0;
    if (!bookmarkBounds(marks->range, start, end) || end <= start) {
      continue;
    }
    if (end <= position) {
      break;
    }
    ranges.emplace_back(start, end);
  }
  std::sort(ranges.begin(), ranges.end());
  return ranges;
}

bool KivoWhatKivoHid::hidNow(long position) const {
  const std::vector<std::pair<long, long>> ranges = rangesReachingPast(position);
  return std::any_of(ranges.begin(), ranges.end(),
                     [position](const auto &range) { return range.first <= position; }) &&
         readsHidden(position, position + 1);
}

bool KivoWhatKivoHid::hidNowEach(const std::vector<long> &positions) const {
  if (positions.empty()) {
    return true;
  }
  const std::vector<std::pair<long, long>> ranges =
      rangesReachingPast(*std::min_element(positions.begin(), positions.end()));
  return std::all_of(positions.begin(), positions.end(),
                     [&](long position) { return hidAmong(ranges, position); });
}

std::vector<bool> KivoWhatKivoHid::hidNowAt(const std::vector<long> &positions) const {
  std::vector<bool> hid(positions.size(), false);
  if (positions.empty()) {
    return hid;
  }
  const std::vector<std::pair<long, long>> ranges =
      rangesReachingPast(*std::min_element(positions.begin(), positions.end()));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    hid[i] = hidAmong(ranges, positions[i]);
  }
  return hid;
}

bool KivoWhatKivoHid::showsOnlyWhatItHid(long from, long to) const {
  if (to <= from) {
    return true;
  }
  long shownFrom = from;
  for (const auto &[start, end] : rangesReachingPast(from)) {
    if (start >= to) {
      break;
    }
    if (start > shownFrom && !onlyHiddenMarksIn(shownFrom, start)) {
      return false;
    }
    const long hiddenTo = std::min(end, to);
    if (hiddenTo > shownFrom && !readsHidden(std::max(start, shownFrom), hiddenTo)) {
      return false;
    }
    shownFrom = std::max(shownFrom, end);
  }
  return shownFrom >= to || onlyHiddenMarksIn(shownFrom, to);
}

KivoHiddenRecord KivoWhatKivoHid::takeRecord() {
  KivoStatus status;
  const KivoDocumentCommands commands = KivoDocumentCommands::ofActiveDocument();
  KivoHiddenRecord record;
  for (const RangeMarks &marks : hiddenNow_) {
    long start = 0;
    long end = 0;
    const bool placed = bookmarkBounds(marks.range, start, end);
    if (placed) {
      deleteBookmark(status, marks.range);
    }
    KivoHiddenRegion region;
    for (const KivoString &name : marks.stretches) {
      long from = 0;
      long to = 0;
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
    // Placed by the last command at or before its start and the last inside it.
    const int first = commands.lastBefore(start + 1);
    const int last = commands.lastBefore(end);
    region.from = commands.placeOf(first, start);
    region.commands = last - commands.lastBefore(start);
    region.to = region.commands > 0 ? commands.placeOf(last, end) : KivoCommandPlace{};
    region.length = static_cast<int>(end - start);
    record.regions.push_back(std::move(region));
  }
  hiddenNow_.clear();
  return record;
}
