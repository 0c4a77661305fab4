// The runs a person starts over a document. Each tells the person of its problems itself (its
// message boxes, its log), so a caller has nothing to examine after it.
#pragma once

#include "kivo/foundation/kivo_string.h"

class KivoGenDoc;

struct KivoRunRequest {
  // 1 a report, 0 batch mode in place, 2 a remote report.
  int mode = 1;
  // A remote report's domain and arguments.
  KivoString arguments;
  int regenerationMode = 0;
  int markChanges = 0;
  // The run logs the objects it adds and the links it deletes.
  int changeLogOn = 0;
};

// The document's report generated as the request asks; the run's marker list goes before the
// report is saved.
void generateReportFrom(const KivoGenDoc &document, const KivoRunRequest &request);
// Every command marker of the document rewritten in the current stored form.
void upgradeCommandsOf(const KivoGenDoc &document);
