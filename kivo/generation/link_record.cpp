/*
 * Compares ten of the twelve fields and stops at the first difference; the two marker pointers
 * have no influence on the result.
 */
#include "kivo/generation/link_record.h"

bool KivoLinkRecord::operator==(const KivoLinkRecord &other) const {
  return reserved0 == other.reserved0 && domainMark == other.domainMark &&
         reserved3 == other.reserved3 && replicatorName == other.replicatorName &&
         element == other.element && hasNested == other.hasNested && text2 == other.text2 &&
         reserved9 == other.reserved9 && reserved10 == other.reserved10 &&
         reserved11 == other.reserved11;
}
