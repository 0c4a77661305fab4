#include "kivo/generation/generation_services.h"

#include "kivo/command/connector.h"
#include "kivo/command/constant_primary.h"
#include "kivo/foundation/messages.h"

#include <map>
#include <string>

namespace {

// A function-local static is built at its first use, so a factory can be installed even from
// another static's initialiser.
KivoProgressFactory &progressFactory() {
  static KivoProgressFactory factory;
  return factory;
}

KivoOpenEditor &openEditor() {
  static KivoOpenEditor editor;
  return editor;
}

KivoString &scriptedOpenAnswer() {
  static KivoString answer;
  return answer;
}

// "A=1;B=x=y" gives A the value "1" and B the value "x=y", as only the first '=' splits. A piece
// without '=' is skipped, and a later pair replaces an earlier one of the same name.
std::map<std::string, std::string> answerPairs(const std::string &pairs) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (start <= pairs.size()) {
    const std::size_t end = std::min(pairs.find(';', start), pairs.size());
    const std::string pair = pairs.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos) {
      values[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    start = end + 1;
  }
  return values;
}

// Fills the command's empty arguments from the scripted pairs; false when one stays empty.
bool answerFromScript(KivoString &commandText) {
  if (scriptedOpenAnswer().isEmpty()) {
    return false;
  }
  KivoStatus status;
  Connector command(status, commandText);
  if (!status.isOk()) {
    return false;
  }
  const auto values = answerPairs(scriptedOpenAnswer().str());
  // The loop works on this sequence and setArguments hands it back afterwards; commandText is
  // assigned only after encoding succeeds, so a false return leaves the caller's text as it was.
  KivoAssignments arguments = command.getArguments();
  for (std::uint32_t i = 0; i < arguments.Length(); ++i) {
    Assignment &argument = arguments[i];
    const GeneralPrimary value = argument.getValue();
    if (value.hasValue() && !value.getValue().getText().isEmpty()) {
      continue;
    }
    const auto found = values.find(argument.getAttribute().getName().str());
    if (found == values.end()) {
      return false;
    }
    argument.setValue(ConstantPrimary(
        KivoValue(KivoString(found->second), argument.getAttribute().isFileName())));
  }
  command.setArguments(arguments);
  const KivoString encoded = command.encode(status);
  if (!status.isOk()) {
    return false;
  }
  commandText = encoded;
  return true;
}

} // namespace

KivoProgress::~KivoProgress() = default;

void KivoProgress::reportId(KivoMessageId id, KivoStatus &status, int position) {
  report(loadString(id), status, position);
}

KivoHeadlessProgress::~KivoHeadlessProgress() = default;

void KivoHeadlessProgress::start(KivoStatus &status) {
  // Clears an earlier refusal of Cancel but not the poll count, which runs on over the reporter's
  // life.
  status = okStatus();
  running_ = true;
  cancelRefused_ = false;
}

void KivoHeadlessProgress::setText(const KivoString &text) { text_ = text; }

void KivoHeadlessProgress::report(const KivoString &text, KivoStatus &status, int position) {
  status = okStatus();
  // Reporting is not a poll. With cancelAtPoll_ 3, texts are recorded while polls_ is 0 to 2 and
  // dropped from the third poll on.
  if (cancelAtPoll_ == 0 || polls_ < cancelAtPoll_) {
    reports_.emplace_back(text, position);
  }
}

bool KivoHeadlessProgress::isCancelled(KivoStatus &status) {
  status = okStatus();
  ++polls_;
  return !cancelRefused_ && cancelAtPoll_ > 0 && polls_ >= cancelAtPoll_;
}

bool KivoHeadlessProgress::reportWithoutCancel(const KivoString &text, KivoStatus &status,
                                               int position) {
  // This check counts as a poll, and it must come before the refusal is set, or a pending Cancel
  // would be missed.
  if (isCancelled(status)) {
    return false;
  }
  cancelRefused_ = true;
  report(text, status, position);
  return true;
}

void KivoHeadlessProgress::stop(KivoStatus &status) {
  status = okStatus();
  running_ = false;
}

void installProgressFactory(KivoProgressFactory factory) { progressFactory() = std::move(factory); }

std::unique_ptr<KivoProgress> makeProgress() {
  if (progressFactory()) {
    return progressFactory()();
  }
  return std::make_unique<KivoHeadlessProgress>();
}

void installOpenEditor(KivoOpenEditor editor) { openEditor() = std::move(editor); }

bool runOpenEditor(KivoString &commandText) {
  if (openEditor()) {
    return openEditor()(commandText);
  }
  return answerFromScript(commandText);
}

void scriptOpenEditorAnswer(const KivoString &pairs) { scriptedOpenAnswer() = pairs; }
