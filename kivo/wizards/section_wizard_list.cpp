/*
 * Finds, makes and retires the wizards, matching each to its document by full name. Showing a
 * wizard and hearing of an activation both go through findOrCreate, which also hides or drops the
 * wizards it passes on its way to a match. A closing wizard takes another path: it leaves the list
 * at once but lives on with its frame.
 */
#include "kivo/wizards/section_wizard_list.h"

#include "host/ui/window_messages.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/wizards/section_wizard.h"
#include "kivo/wizards/tv_main_frame.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/services/template_checks.h"

#include <algorithm>

namespace {

bool isOpen(const KivoString &documentName, const QX_TUnboundedSequence<KivoString> &open) {
  for (std::uint32_t index = 0; index < open.Length(); ++index)
    if (open[index] == documentName)
      return true;
  return false;
}

} // namespace

KivoSectionWizardList::KivoSectionWizardList() = default;

KivoSectionWizardList::~KivoSectionWizardList() {
  // Each wizard's destructor destroys its frame; the list is emptied first so that no frame reports
  // back into a list that is going away.
  std::vector<std::unique_ptr<KivoSectionWizard>> leaving = std::move(wizards_);
  wizards_.clear();
  // A closed event that arrives during this finds no match in the empty list and returns.
  leaving.clear();
}

void KivoSectionWizardList::showForActiveDocument() {
  if (KivoSectionWizard *wizard = findOrCreate())
    wizard->show(host::ui::SW_SHOWNOACTIVATE);
}

KivoSectionWizard *KivoSectionWizardList::findOrCreate() {
  const KivoString active = activeDocumentFullName();
  QX_TUnboundedSequence<KivoString> open;
  bool listed = false;
  for (auto wizard = wizards_.begin(); wizard != wizards_.end();) {
    (*wizard)->followDocumentName();
    if ((*wizard)->getDocumentName() == active)
      return wizard->get();
    // The open documents are listed at most once per call, and not at all when the first wizard
    // already matches.
    if (!listed) {
      listOpenDocuments(open);
      listed = true;
    }
    if (isOpen((*wizard)->getDocumentName(), open)) {
      if ((*wizard)->isVisible())
        (*wizard)->show(host::ui::SW_HIDE);
      ++wizard;
    } else {
      // Its document was closed: the wizard goes with it.
      std::unique_ptr<KivoSectionWizard> gone = std::move(*wizard);
      // The wizard is moved out and its slot erased before it is destroyed, so its destructor runs
      // while the list is consistent. erase gives the next position, hence no increment here.
      wizard = wizards_.erase(wizard);
      gone.reset();
    }
  }
  // Reached only when no wizard matches, so the template checks guard the making of a new wizard,
  // not the return of an existing one.
  if (!usesKivoTemplate() || isGeneratedReport()) {
    infoMessage(kMsgWizardNeedsTemplate);
    return nullptr;
  }
  wizards_.push_back(std::make_unique<KivoSectionWizard>(this));
  // The list keeps ownership. The pointer survives growth of the vector, which moves the owning
  // pointers and not the wizards.
  return wizards_.back().get();
}

void KivoSectionWizardList::onWizardEvent(int event, const KivoString &documentName) {
  if (event == kWizardActivated) {
    // The reported name is not used here: the active document decides which wizard is shown.
    if (KivoSectionWizard *wizard = findOrCreate())
      wizard->show(host::ui::SW_SHOWNOACTIVATE);
    return;
  }
  if (event != kWizardClosed)
    return;
  const auto closing = std::ranges::find_if(wizards_, [&documentName](const auto &wizard) {
    return wizard->getDocumentName() == documentName;
  });
  if (closing == wizards_.end())
    return;
  // A wizard that has no frame is deleted when this pointer goes out of scope.
  std::unique_ptr<KivoSectionWizard> wizard = std::move(*closing);
  wizards_.erase(closing);
  // The frame's close handler is still running: the frame takes the wizard and deletes it with
  // itself once that handler has returned.
  if (TVMainFrame *frame = wizard->getFrame())
    frame->deleteWithFrame(std::move(wizard));
}

void KivoSectionWizardList::refreshAll() {
  for (const auto &wizard : wizards_)
    wizard->refresh();
}

void installSectionWizardList() {
  // Calls the overload that takes a maker, not this function again.
  installSectionWizardList([] { return std::make_unique<KivoSectionWizardList>(); });
}
