// The Office CustomXMLParts and CustomXMLPart interfaces a document hands out as CustomXMLParts:
// XML a program keeps in the document, out of every view.
#pragma once

#include "host/com/dispatch.h"

namespace host::word::automation {

using namespace host::com;

struct CustomXMLPart : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F00-4000-8000-000000000004}");
  // The namespace URI of the root element; empty for a part in no namespace.
  virtual HRESULT get_NamespaceURI(BSTR *uri) = 0;
  virtual HRESULT get_XML(BSTR *xml) = 0;
  virtual HRESULT Delete() = 0;
};

struct CustomXMLParts : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F00-4000-8000-000000000003}");
  virtual HRESULT get_Count(LONG *count) = 0;
  // Index: 1-based, in the document's order.
  virtual HRESULT Item(VARIANT *Index, CustomXMLPart **part) = 0;
  // Adds the part at the end; XML that is not one well-formed element fails and adds nothing.
  virtual HRESULT Add(BSTR XML, CustomXMLPart **part) = 0;
};

} // namespace host::word::automation
