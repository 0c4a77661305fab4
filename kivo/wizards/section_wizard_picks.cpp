// The Section Wizard's commands made from picked schema entries.
#include "kivo/wizards/section_wizard.h"

#include "kivo/foundation/messages.h"
#include "kivo/wizards/pick_list_dialog.h"

// The choices but the last are the names offered; the last is the subject of the prompt.
void KivoSectionWizard::fillPickList() {
  if (pickChoices.empty())
    return;
  for (std::size_t at = 0; at + 1 < pickChoices.size(); ++at)
    pickList->addChoice(pickChoices[at]);
  pickList->preselect(pickChoices.front());
  pickList->setTitle(loadString(kMsgPickSubclassCaption));
  pickList->setPrompt(loadString(kMsgPickSubclassPrompt, pickChoices.back()));
}
