/*
 * Gives the shared services the product's name and version through the base constructor, and fixed
 * identity texts through the overrides.
 */
#include "kivo/shell/sarvex_services.h"

#include "host/com/bstr.h"

#include <memory>

using host::com::BSTR;
using host::com::SysAllocString;

namespace {

constexpr float kProductVersion = 3.5F;

} // namespace

// The temporary Bstr lives only until the base constructor has returned.
KivoSarvexObjects::KivoSarvexObjects()
    : SarvexObjects(host::com::Bstr(u"kivo_word").get(), kProductVersion) {}

// Each call allocates a new string, which by COM's rules the caller frees with SysFreeString.
BSTR KivoSarvexObjects::PathToMWLP() { return SysAllocString(u"path to my MWLP"); }
BSTR KivoSarvexObjects::ProductName() { return SysAllocString(u"Kivo"); }
BSTR KivoSarvexObjects::Tool() { return SysAllocString(u"tool"); }
BSTR KivoSarvexObjects::Item() { return SysAllocString(u"item"); }
BSTR KivoSarvexObjects::Operation() { return SysAllocString(u"operation"); }
BSTR KivoSarvexObjects::Request() { return SysAllocString(u"request"); }

KivoSarvexObjects *getSarvexObjects() {
  // Made on first use and never destroyed; a construction that throws leaves it unset.
  static KivoSarvexObjects *const objects = new KivoSarvexObjects();
  return objects;
}
