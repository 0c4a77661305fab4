// KivoPickListDialog: the Section Wizard's small modal dialog that asks the user to choose one
// name of a list, under a prompt. The wizard fills it each time it opens and reads the chosen
// name after OK. OK is enabled only while the list has a selected entry; a double-click on an
// entry picks it and closes the dialog at once.
#pragma once

#include "kivo/edit/kivo_dialog.h"
#include "kivo/foundation/kivo_string.h"

#include "host/ui/simple_controls.h"

class KivoSectionWizard;

class KivoPickListDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 1507;
  static constexpr int kChoiceList = 1703;
  static constexpr int kPromptText = 1704;

  // The wizard fills the dialog when it opens; without one it opens empty.
  explicit KivoPickListDialog(KivoSectionWizard *owner);
  ~KivoPickListDialog() override;

  void addChoice(const KivoString &text);
  // Takes the text as the chosen name, enables OK and selects the first entry that begins with
  // the text, ignoring case.
  void preselect(const KivoString &text);
  void setPrompt(const KivoString &text);
  [[nodiscard]] const KivoString &chosenName() const { return chosenName_; }

  bool OnInitDialog() override;
  void DoDataExchange(host::ui::CDataExchange *exchange) override;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void onSelectionChange();
  void onListFocusLost();
  void onDoubleClick();
  void enableOk(bool enable);

  KivoSectionWizard *owner_;
  host::ui::CListBox list_;
  KivoString chosenName_;
};
