// KivoAddInSuspension: for its lifetime, the Word add-ins that the ini file's section names are
// unloaded; its destruction loads exactly those it unloaded again, in the same order, each with
// its former installed state.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include "host/com/variant.h"

#include <vector>

class KivoAddInSuspension {
public:
  KivoAddInSuspension();
  KivoAddInSuspension(const KivoAddInSuspension &) = delete;
  KivoAddInSuspension &operator=(const KivoAddInSuspension &) = delete;
  virtual ~KivoAddInSuspension();

  [[nodiscard]] const std::vector<KivoString> &getNames() const { return names; }
  [[nodiscard]] const std::vector<KivoString> &getUnloadedPaths() const { return paths; }

private:
  std::vector<KivoString> names;
  std::vector<KivoString> paths;
  std::vector<host::com::Variant> states;
};
