// What Kivo hid, the one answer every step asks that decides by "Kivo hid this": which table of a
// report is kept whole as text, which keeps its last row as text, whether a paragraph shows
// nothing, which region shows again. It holds the record an earlier run left, placed in the
// document as it stood when the run started, and the ranges this run hides in its report. Text a
// person or the template hid is in neither, whatever its format reads.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/generation/hidden_places.h"
#include "kivo/generation/hidden_record.h"

#include <optional>
#include <utility>
#include <vector>

class KivoWhatKivoHid {
public:
  // Forgets both: a run starts with neither.
  void clear();

  // The record read at the start, its ranges placed; none for a document without one.
  void placeRecord(std::optional<KivoHiddenPlaces> places) { earlier_ = std::move(places); }
  [[nodiscard]] const KivoHiddenPlaces *earlier() const { return earlier_ ? &*earlier_ : nullptr; }
  // Whether an earlier run hid the position, of the document as it stood when the run started.
  [[nodiscard]] bool hidEarlier(long position) const;

  // The run hides [from, to) of the report, the active document: the range and each stretch of
  // it hidden already are marked by bookmarks, which follow the report's later edits.
  void noteHidden(long from, long to);
  // Whether the run hid the position of the report, the active document, and it is hidden still.
  [[nodiscard]] bool hidNow(long position) const;
  // The same for every position, with one search of the ranges.
  [[nodiscard]] bool hidNowEach(const std::vector<long> &positions) const;
  // For each position, whether the run hid it and it is hidden still, with one search.
  [[nodiscard]] std::vector<bool> hidNowAt(const std::vector<long> &positions) const;
  // Whether nothing of the report's [from, to) shows: it holds only what the run hid (and did
  // not show again) and hidden marks of comments and cells. Text a person or the template hid
  // is text the range holds.
  [[nodiscard]] bool showsOnlyWhatItHid(long from, long to) const;

  // What the run hid, as the report's record places it, the run's bookmarks out of the report.
  KivoHiddenRecord takeRecord();

private:
  // The names of the bookmarks over a range the run hid and over each stretch in it hidden
  // already, none of them a name the document held before.
  struct RangeMarks {
    KivoString range;
    std::vector<KivoString> stretches;
  };
  // The run's ranges that reach past the position, in the report as it stands, by start.
  [[nodiscard]] std::vector<std::pair<long, long>> rangesReachingPast(long position) const;

  std::optional<KivoHiddenPlaces> earlier_;
  std::vector<RangeMarks> hiddenNow_;
};
