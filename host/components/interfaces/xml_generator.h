// The XML generator component of remote reports, created from "XMLGen.XMLGenerate": it reads
// the product's registry values for the add-in and turns a saved report into its XML form.
#pragma once

#include "host/com/dispatch.h"

namespace host::components {

using namespace host::com;

inline constexpr char16_t kXmlGeneratorProgId[] = u"XMLGen.XMLGenerate";
inline constexpr CLSID CLSID_XmlGenerator = makeGuid("{3E61B7A2-58C4-4F0B-9D27-C1A84F5E6B93}");

struct XMLGenerate : IDispatch {
  static constexpr IID iid = makeGuid("{B84C4A8B-EE16-461C-B073-F8DCFEDA421A}");
  // The value's text ("HKLM", "HKCU" or "HKCR" as the root); empty when there is none.
  virtual HRESULT ReadRegistryText(BSTR rootName, BSTR keyPath, BSTR valueName, BSTR *text) = 0;
  // Nonzero when a report can be generated now.
  virtual HRESULT CanGenerate(LONG *answer) = 0;
  virtual HRESULT GenerateXmlReport(BSTR reportFile, BSTR domainName, BSTR locator) = 0;
};

} // namespace host::components
