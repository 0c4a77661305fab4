/*
 * Holds the next id in a function-local static that outlives the calls.
 */
#include "kivo/word/elements/document_ids.h"

int nextDocumentId() {
  static int next = 1;
  return next++;
}
