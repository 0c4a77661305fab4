// The summary information of a document: seven texts in a fixed order. The Word layer fills it
// from an open document's properties; the template tools fill it from a file.
#pragma once

#include "kivo/foundation/kivo_string.h"

struct KivoSummaryInfo {
  KivoString applicationName;
  KivoString title;
  KivoString subject;
  KivoString author;
  KivoString keywords;
  KivoString comments;
  KivoString templateName;
};
