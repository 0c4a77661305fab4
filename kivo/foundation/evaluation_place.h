// Where the command a run evaluates stands, for the warnings that domains and command classes
// write while it is evaluated: they know the value that is wrong, the run knows the command's
// place in the template, and the warning needs both for a person to find it.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <functional>

// While one lives on a thread, warnings written through warnAtEvaluationPlace on that thread end
// with the place it describes. They nest: the innermost place is the command's.
class KivoEvaluationPlace {
public:
  // The position identifies the place; the description is made only when a warning needs it.
  KivoEvaluationPlace(int position, std::function<KivoString()> describe);
  ~KivoEvaluationPlace();
  KivoEvaluationPlace(const KivoEvaluationPlace &) = delete;
  KivoEvaluationPlace &operator=(const KivoEvaluationPlace &) = delete;

private:
  friend void warnAtEvaluationPlace(const KivoString &text);
  int position_;
  std::function<KivoString()> describe_;
  KivoEvaluationPlace *outer_;
};

// Writes "*** Warning: " and the text with the place after it to the standard error stream,
// once a run for each text and place: a command evaluated for every object of a region warns
// once. Outside any place the text stands alone.
void warnAtEvaluationPlace(const KivoString &text);
