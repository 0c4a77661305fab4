// The delete confirmation: whether the command at the selection may be removed, and for a
// REPEAT or LIMIT whether its region goes too. The answer is -1 (cancelled), 0 (remove the
// command; a REPEAT or LIMIT keeps its region) or 1 (remove the command with its region).
#pragma once

#include "kivo/edit/kivo_dialog.h"

#include <memory>

class KivoDeleteCommandController;

class KivoDeleteCommandDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 426;
  static constexpr int kQuestionText = 1660;
  static constexpr int kMarkersOnly = 1661;
  static constexpr int kWithRegion = 1662;

  KivoDeleteCommandDialog(KivoDeleteCommandController &controller, host::ui::CWnd *parent);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  [[nodiscard]] bool showsExtent() const { return showExtent_; }

private:
  KivoDeleteCommandController &controller_;
  bool showExtent_ = false;
};

class KivoDeleteCommandController {
public:
  // The question is string 54000 to 54003, by the command's kind.
  KivoDeleteCommandController(const KivoString &question, host::ui::CWnd *parent);
  virtual ~KivoDeleteCommandController();

  virtual int run();
  [[nodiscard]] int answer() const { return answer_; }

  // Called by the dialog.
  void onInit(KivoDeleteCommandDialog &dialog, bool &showExtent);
  void onOK(int extent);
  void onCancel() { answer_ = -1; }

private:
  int answer_ = -1;
  KivoString question_;
  std::unique_ptr<KivoDeleteCommandDialog> dialog_;
};
