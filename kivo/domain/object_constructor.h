// KivoObjectConstructor: what a class that DOMAIN.EXT derives uses to make its objects instead
// of asking its domain. The class keeps its own clone.
#pragma once

#include "kivo/domain/kivo_object.h"

class KivoObjectConstructor {
public:
  virtual ~KivoObjectConstructor() = default;
  virtual KivoObjectConstructor *clone() const = 0;
  virtual KivoObject construct(KivoStatus &status, const KivoClass &objectClass,
                               const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                               int mode) = 0;

protected:
  KivoObjectConstructor() = default;
  KivoObjectConstructor(const KivoObjectConstructor &) = default;
  KivoObjectConstructor &operator=(const KivoObjectConstructor &) = default;
};
