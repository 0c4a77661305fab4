// The add-command chooser: which kind of command to add at the selection (0 OPEN, 1 DISPLAY,
// 2 REPEAT, 3 LIMIT, 4 OMIT, 5 OTHERWISE; -1 none). Mode 0 offers all six, mode 1 the data
// kinds (OPEN, DISPLAY), mode 2 the block kinds. The command launcher acts on the choice.
#pragma once

#include "kivo/edit/dialog_callback.h"
#include "kivo/edit/kivo_dialog.h"

#include <memory>

class KivoAddCommandDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 415;
  // The radio button of each kind, in kind order.
  static constexpr int kKindButtons[6] = {1649, 1204, 1203, 1652, 1653, 1654};

  KivoAddCommandDialog(int mode, host::ui::CWnd *parent, const KivoDialogCallback &onOK,
                       const KivoDialogCallback &onCancel, const KivoDialogCallback &onHelp);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  [[nodiscard]] int getCurrentKind() const { return kind_; }
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onKindClicked(host::ui::UINT id);

  int mode_;
  int kind_ = 1;
  std::unique_ptr<KivoDialogCallback> onOK_;
  std::unique_ptr<KivoDialogCallback> onCancel_;
  std::unique_ptr<KivoDialogCallback> onHelp_;
};

class KivoAddCommandController {
public:
  KivoAddCommandController(int mode, host::ui::CWnd *parent);
  virtual ~KivoAddCommandController();

  // False only when the dialog could not be shown.
  virtual bool run();
  virtual void onOK(int kind);
  virtual void onCancel(int unused);
  virtual void onHelp(int unused);

  [[nodiscard]] int choice() const { return choice_; }

private:
  int choice_ = -1;
  std::unique_ptr<KivoAddCommandDialog> dialog_;
};
