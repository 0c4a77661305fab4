/*
 * Each function builds a generator for its one call, so the generator does not outlast the run,
 * and drops the returned result on purpose.
 */
#include "kivo/generation/generation_runs.h"

#include "kivo/generation/document_generator.h"

void generateReportFrom(const KivoGenDoc &document, const KivoRunRequest &request) {
  KivoDocumentGenerator generator(document, request.changeLogOn, 0, 0, 0);
  // Must come before generate, which does the run.
  generator.setKeepsMarkersAfterRun(false);
  (void)generator.generate(request.mode, request.arguments, 0, request.regenerationMode,
                           request.markChanges);
}

void upgradeCommandsOf(const KivoGenDoc &document) {
  KivoDocumentGenerator generator(document, 0, 0, 0, 1);
  (void)generator.upgradeDocument();
}
