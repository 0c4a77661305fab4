// The dialogs generation opens before the editors exist, reached through small services that
// the shell replaces at start-up: the progress window and the OPEN editor for arguments left
// empty. The defaults are headless: the progress reporter records what it is told and can be
// told to answer Cancel at a given poll; the OPEN editor takes scripted argument values and
// otherwise cancels.
#pragma once

#include "kivo/foundation/kivo_status.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class KivoProgress {
public:
  virtual ~KivoProgress();
  virtual void start(KivoStatus &status) = 0;
  virtual void setText(const KivoString &text) = 0;
  // Shows the text at the position (0 to 100) unless the user has cancelled.
  virtual void report(const KivoString &text, KivoStatus &status, int position) = 0;
  void reportId(KivoMessageId id, KivoStatus &status, int position);
  virtual bool isCancelled(KivoStatus &status) = 0;
  // Shows a step that cannot be cancelled (the save of what the run made), at once: from now on
  // Cancel is refused. False, with nothing shown, when the user cancelled first.
  virtual bool reportWithoutCancel(const KivoString &text, KivoStatus &status, int position) = 0;
  virtual void stop(KivoStatus &status) = 0;
};

class KivoHeadlessProgress : public KivoProgress {
public:
  // Answers Cancel from the n-th poll on (counting from 1); 0 never cancels.
  explicit KivoHeadlessProgress(int cancelAtPoll = 0) : cancelAtPoll_(cancelAtPoll) {}
  ~KivoHeadlessProgress() override;

  void start(KivoStatus &status) override;
  void setText(const KivoString &text) override;
  void report(const KivoString &text, KivoStatus &status, int position) override;
  bool isCancelled(KivoStatus &status) override;
  bool reportWithoutCancel(const KivoString &text, KivoStatus &status, int position) override;
  void stop(KivoStatus &status) override;

  [[nodiscard]] int getPollCount() const { return polls_; }
  [[nodiscard]] const std::vector<std::pair<KivoString, int>> &getReports() const {
    return reports_;
  }
  [[nodiscard]] bool isRunning() const { return running_; }

private:
  int cancelAtPoll_;
  int polls_ = 0;
  bool running_ = false;
  bool cancelRefused_ = false;
  KivoString text_;
  std::vector<std::pair<KivoString, int>> reports_;
};

using KivoProgressFactory = std::function<std::unique_ptr<KivoProgress>()>;
// An empty factory installs the headless default again.
void installProgressFactory(KivoProgressFactory factory);
[[nodiscard]] std::unique_ptr<KivoProgress> makeProgress();

// Completes an OPEN command whose arguments are empty: true with the edited command text, false
// when the user cancelled.
using KivoOpenEditor = std::function<bool(KivoString &commandText)>;
void installOpenEditor(KivoOpenEditor editor);
[[nodiscard]] bool runOpenEditor(KivoString &commandText);
// The headless editor's answer: "NAME=VALUE" pairs separated by ';' that fill the empty
// arguments of those names. Without an answer (or when an empty argument stays unanswered) the
// editor cancels.
void scriptOpenEditorAnswer(const KivoString &pairs);
