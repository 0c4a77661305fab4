// KivoUndefinedDomain: the domain a handle designates when no domain bears its name. It has no
// classes and is never registered.
#pragma once

#include "kivo/domain/standard_domain.h"

class KivoUndefinedDomain : public KivoStandardDomain {
public:
  // Made on first use, and anew after deleteInstance.
  static KivoUndefinedDomain *instance();
  static void deleteInstance();

  void loadSchema() override {}

private:
  KivoUndefinedDomain();
};
