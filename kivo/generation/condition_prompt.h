// The values of prompted conditions: a comparison of a REPEAT or LIMIT condition whose constant
// is the prompt marker (the one character of code 6) asks the user for its value before each
// generation. The prompt finds those comparisons, has the user give their values through the
// prompt dialog service, and writes the values into its copy of the command.
//
// The dialog is a service that the editors install (KivoConditionPromptDialog); the headless
// default takes the values queued by scriptConditionPromptAnswer and otherwise cancels.
#pragma once

#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/foundation/kivo_string.h"

#include <functional>
#include <vector>

// The constant a condition editor writes for a value asked for at generation time.
inline constexpr char kPromptMarker = '\x06';

// One prompted comparison as the dialog lists it.
struct KivoPromptRow {
  KivoString attribute;
  KivoString op;
  KivoString value;
};

// Shows the rows under the title and fills their values; false when the user cancelled.
using KivoConditionPromptService =
    std::function<bool(const KivoString &title, std::vector<KivoPromptRow> &rows)>;
// An empty service installs the headless default again.
void installConditionPromptService(KivoConditionPromptService service);
// The headless dialog answers its next run with these values, row by row, once; with nothing
// queued it cancels.
void scriptConditionPromptAnswer(const std::vector<KivoString> &values);
void clearConditionPromptAnswers();

class KivoConditionPrompt {
public:
  explicit KivoConditionPrompt(Replicator &repeat);
  explicit KivoConditionPrompt(Stipulator &limit);
  KivoConditionPrompt(const KivoConditionPrompt &) = delete;
  KivoConditionPrompt &operator=(const KivoConditionPrompt &) = delete;
  virtual ~KivoConditionPrompt();

  // True when a comparison of the command's condition asks for its value.
  [[nodiscard]] bool hasPrompts() const;
  // One row per prompted comparison, in the order the values are applied: for a chain
  // c1 AND c2 AND c3, c3 first.
  [[nodiscard]] std::vector<KivoPromptRow> fill() const;
  // Writes the rows' values into the condition and the condition into the command.
  void apply(const std::vector<KivoPromptRow> &rows);
  // Runs the dialog; true when the values were given and applied, false when the user
  // cancelled (the command is left as it was).
  bool run();
  [[nodiscard]] KivoString title() const;

private:
  std::optional<GeneralPredicate> condition_;
  KivoString name_;
  Replicator *repeat_ = nullptr;
  Stipulator *limit_ = nullptr;
};
