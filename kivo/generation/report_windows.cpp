// Switching Word between the template's and the report's windows, and where the report's
// insertion point stands.
#include "kivo/generation/generation_steps.h"

#include "kivo/word/automation/selection_facade.h"

void KivoGenerationSteps::activateReport(KivoStatus &status) {
  if (reportName_.isEmpty()) {
    createReport(status);
    if (!status.isOk()) {
      return;
    }
  }
  (void)reportWindow_.activate(reportName_);
  status = okStatus();
}

void KivoGenerationSteps::activateTemplate() { (void)templateWindow_.activate(templateName_); }

long KivoGenerationSteps::reportSelectionStart() {
  if (!hasReport()) {
    return -1;
  }
  activateTemplate();
  return reportWindow_.selectionStart(reportName_);
}

void KivoGenerationSteps::moveInReport(int characters) {
  (void)reportWindow_.activate(reportName_);
  moveRightChars(characters, 0);
  activateTemplate();
}
