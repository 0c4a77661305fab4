// KivoSectionWizardList: the open Section Wizards, at most one per template document, owned by
// the list. It finds or makes the wizard of the active document (hiding the wizards of the other
// open documents, and dropping those whose document was closed), hears when a wizard is
// activated for a document that is no longer the active one or is closed, and refreshes every
// wizard after the domains were refreshed.
#pragma once

#include "kivo/edit/command_launcher.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <vector>

class KivoSectionWizard;

class KivoSectionWizardList : public KivoSectionWizards {
public:
  // The events a wizard reports to its list.
  static constexpr int kWizardActivated = 0;
  static constexpr int kWizardClosed = 2;

  KivoSectionWizardList();
  KivoSectionWizardList(const KivoSectionWizardList &) = delete;
  KivoSectionWizardList &operator=(const KivoSectionWizardList &) = delete;
  ~KivoSectionWizardList() override;

  // Shows the active document's wizard without activating it.
  void showForActiveDocument() override;
  // The active document's wizard, made when it has none; null (after message 40463) for a
  // document that is no template or is a generated report.
  KivoSectionWizard *findOrCreate();
  // Event 0: a wizard was activated while another document is active; event 2: the wizard of
  // the document closed, and leaves the list. A closing wizard is deleted once the frame's
  // handler that reported it has returned.
  void onWizardEvent(int event, const KivoString &documentName);
  void refreshAll() override;

  [[nodiscard]] const std::vector<std::unique_ptr<KivoSectionWizard>> &wizards() const {
    return wizards_;
  }

private:
  std::vector<std::unique_ptr<KivoSectionWizard>> wizards_;
};

// Lets the command launcher make the list on the first request to show a wizard.
void installSectionWizardList();
