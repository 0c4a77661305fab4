/*
 * Counts finished records against expected ones and limits how often the progress text changes.
 */
#include "kivo/generation/record_count.h"

#include "kivo/foundation/messages.h"

#include <algorithm>

void KivoRecordCount::forgo() {
  // The total never drops below the records already done.
  if (total_ > done_)
    --total_;
}

bool KivoRecordCount::advance() {
  ++done_;
  // With done_ already raised, the divisor is at least 1. Of 1,000 records, the 9th gives 0 and
  // the 10th gives 1.
  const std::size_t total = std::max(total_, done_);
  const std::size_t hundredth = done_ * 100 / total;
  if (hundredth == shownHundredth_ && done_ != total)
    return false;
  shownHundredth_ = hundredth;
  return true;
}

void KivoRecordCount::startWriting() {
  total_ = done_;
  done_ = 0;
  // Makes the second pass show its first record.
  shownHundredth_ = kNoneShown;
}

KivoString KivoRecordCount::describe(const KivoString &activity) const {
  KivoString text = activity;
  text += ", ";
  text += loadString(kMsgRecordCount, KivoString(groupedDigits(done_)),
                     KivoString(groupedDigits(total())));
  return text;
}

std::string groupedDigits(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // For "41000", three digits remain at index 2, giving "41,000".
    if (at > 0 && (digits.size() - at) % 3 == 0)
      grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}
