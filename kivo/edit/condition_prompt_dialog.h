// KivoConditionPromptDialog: asks for the values of a condition's prompted comparisons before a
// generation, one grid row a comparison. OK needs a value in every row; Cancel keeps the prompt
// markers, and the generation stops. installConditionPromptDialog makes the generator's prompt
// pass ask through it.
#pragma once

#include "kivo/edit/kivo_dialog.h"
#include "kivo/edit/prompt_grid.h"
#include "kivo/generation/condition_prompt.h"

#include <vector>

class KivoConditionPromptDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 1508;
  static constexpr int kGridId = 1735;
  static constexpr int kIntroText = 1736;

  // The rows to show; OK writes the typed values into them.
  KivoConditionPromptDialog(std::vector<KivoPromptRow> &rows, host::ui::CWnd *parent);
  ~KivoConditionPromptDialog() override;

  void DoDataExchange(host::ui::CDataExchange *exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  [[nodiscard]] bool succeeded() const { return success_; }
  [[nodiscard]] KivoPromptGrid &grid() { return grid_; }

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void fill();
  void apply();
  host::ui::LRESULT onLeftButtonDown(host::ui::WPARAM, host::ui::LPARAM);

  std::vector<KivoPromptRow> &rows_;
  KivoPromptGrid grid_;
  bool success_ = false;
};

// The generator's prompt pass asks its values through KivoConditionPromptDialog.
void installConditionPromptDialog();
