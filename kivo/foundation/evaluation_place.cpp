/*
 * Keeps a stack of places for each thread, linked through the objects themselves. Construction
 * pushes and destruction puts the outer place back, so places must end in the reverse order of
 * their creation, on the thread that made them.
 */
#include "kivo/foundation/evaluation_place.h"

#include "kivo/foundation/platform/held_file_stamps.h"

#include <iostream>
#include <string>
#include <utility>

namespace {

thread_local KivoEvaluationPlace *innermost = nullptr;

} // namespace

KivoEvaluationPlace::KivoEvaluationPlace(int position, std::function<KivoString()> describe)
    : position_(position), describe_(std::move(describe)), outer_(innermost) {
  innermost = this;
}

KivoEvaluationPlace::~KivoEvaluationPlace() { innermost = outer_; }

void warnAtEvaluationPlace(const KivoString &text) {
  const KivoEvaluationPlace *place = innermost;
  const std::string at = place != nullptr ? std::to_string(place->position_) : std::string();
  // The key holds the position, not the description, so repeats never build one.
  if (!isFirstNoticeOfRun("at " + at + ": " + text.str()))
    return;
  KivoString line = text;
  if (place != nullptr && place->describe_)
    line += place->describe_();
  std::cerr << "*** Warning: " << line.str() << std::endl;
}
