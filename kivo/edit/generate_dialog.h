// The generation options: the dialog "Kivo Generator" with four options. OK runs the document
// generator over the active document with them, or, with the first option, leaves the document
// process to the command launcher; Cancel runs nothing.
#pragma once

#include "kivo/edit/kivo_dialog.h"

#include <memory>

class KivoGenerateController;

class KivoGenerateDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 412;
  // The four options, then the controls below them that the opening cuts off.
  static constexpr int kControlIds[8] = {1638, 1639, 1640, 1641, 1642, 1643, 1646, 1647};

  KivoGenerateDialog(KivoGenerateController &controller, host::ui::CWnd *parent);

  [[nodiscard]] host::ui::CWnd *optionControl(int index) const;
  [[nodiscard]] bool isOptionChecked(int index) const;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;
  virtual void onFirstOptionClicked();

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

  // What OK does with the active document, in words: the text under the options.
  [[nodiscard]] static KivoString whereOkWrites();

private:
  void shorten();

  KivoGenerateController &controller_;
};

class KivoGenerateController {
public:
  static constexpr const char *kTitle = "Kivo Generator";

  KivoGenerateController();
  virtual ~KivoGenerateController();

  // Runs the dialog; after OK the generator (unless the document process was asked for).
  void run();
  void generate();
  [[nodiscard]] int processRequested() const { return processRequested_; }

  // Called by the dialog.
  void checkDocument();
  void onOK(const KivoGenerateDialog &dialog);
  void onCancel() { action_ = 1; }
  void onHelp();

  [[nodiscard]] int getOption(int index) const { return options_[index]; }

private:
  std::unique_ptr<KivoGenerateDialog> dialog_;
  int processRequested_ = 0;
  int action_ = 1;
  int options_[4] = {0, 0, 0, 0};
  // The failure of the document check the user has already seen.
  bool documentFailureShown_ = false;
};
