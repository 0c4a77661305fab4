// The schema list beside the command tree. Until its steps are wired in, the wizard leaves the
// list as it is and a picked entry does nothing.
#include "kivo/wizards/section_wizard.h"

void KivoSectionWizard::refreshSchemaList() {}

void KivoSectionWizard::pickSchemaEntry(KivoSectionSchemaEntry *) {}
