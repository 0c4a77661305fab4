/*
 * Numbers classes from one constant-initialized counter, so static objects elsewhere can already
 * draw ids.
 */
#include "kivo/foundation/class_id.h"

namespace {

int nextClassId = 0;

} // namespace

KivoClassId::KivoClassId() : id(nextClassId++) {}

std::ostream &operator<<(std::ostream &out, const KivoClassId &classId) {
  return out << classId.getValue();
}

KivoClassId nullClassId() {
  static const KivoClassId none;
  return none;
}
