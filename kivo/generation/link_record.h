// KivoLinkRecord: the record of one REPEAT region copy that the generator keeps while it links
// the copies of nested MASTER regions: where the next copy goes, and what the REPEAT says.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/elements/node_element.h"

class KivoMarker;

struct KivoLinkRecord {
  int reserved0 = 0;
  // The marker after which the next object's copy is inserted (not compared).
  KivoMarker *insertionPoint = nullptr;
  int domainMark = 0;
  int reserved3 = 0;
  KivoString replicatorName;
  KivoNodeElement element;
  // The caller's value: the REPEAT marker (not compared).
  KivoMarker *repeatMarker = nullptr;
  int hasNested = 0;
  KivoString text2;
  int reserved9 = 0;
  int reserved10 = 0;
  int reserved11 = 0;

  // Every field but the insertion point and the caller's value; the elements by identity.
  bool operator==(const KivoLinkRecord &other) const;
  bool operator!=(const KivoLinkRecord &other) const { return !(*this == other); }
};
