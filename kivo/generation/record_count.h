// How far a run is through its records, for the progress text ("record 41,000 of 100,000"): the
// first pass counts the objects its REPEATs expand against the objects they yield, the second
// the regions it writes against those expanded. The positions of the run cannot show this, since
// one REPEAT of any size holds one place among the template's markers.
//
// A person reads the count at a glance, and every new text crosses to the progress window's
// thread: the text changes when the count moves by a hundredth of the records or reaches the
// last, so a pass over many records reports about a hundred times, not once a record.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstddef>
#include <string>

class KivoRecordCount {
public:
  // The objects of one more REPEAT are to be expanded.
  void expect(std::size_t records) { total_ += records; }
  // One expected record will not be, such as an object that would loop back into itself.
  void forgo();
  // One more record done; true when the count has moved far enough to be shown again.
  bool advance();
  // The second pass writes the records the first expanded.
  void startWriting();
  // The activity followed by the count.
  [[nodiscard]] KivoString describe(const KivoString &activity) const;
  [[nodiscard]] std::size_t done() const { return done_; }
  [[nodiscard]] std::size_t total() const { return total_ > done_ ? total_ : done_; }

private:
  std::size_t total_ = 0;
  std::size_t done_ = 0;
  // The hundredth of the records shown last; none before the first.
  std::size_t shownHundredth_ = kNoneShown;
  static constexpr std::size_t kNoneShown = static_cast<std::size_t>(-1);
};

// The number with its thousands separated by commas: "100,000".
[[nodiscard]] std::string groupedDigits(std::size_t number);
