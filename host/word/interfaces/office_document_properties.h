// The Office document-property interfaces a document hands out as BuiltInDocumentProperties
// and CustomDocumentProperties. Members take the caller's locale as Office's do; it is ignored.
#pragma once

#include "host/com/dispatch.h"

namespace host::word::automation {

using namespace host::com;

// Office's property type codes.
inline constexpr LONG msoPropertyTypeNumber = 1;
inline constexpr LONG msoPropertyTypeBoolean = 2;
inline constexpr LONG msoPropertyTypeDate = 3;
inline constexpr LONG msoPropertyTypeString = 4;
inline constexpr LONG msoPropertyTypeFloat = 5;

struct DocumentProperty : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F00-4000-8000-000000000002}");
  virtual HRESULT get_Name(LCID lcid, BSTR *name) = 0;
  virtual HRESULT get_Value(LCID lcid, VARIANT *value) = 0;
  virtual HRESULT put_Value(LCID lcid, VARIANT value) = 0;
  virtual HRESULT get_Type(LCID lcid, LONG *type) = 0;
  virtual HRESULT Delete() = 0;
};

struct DocumentProperties : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0F00-4000-8000-000000000001}");
  virtual HRESULT get_Count(LONG *count) = 0;
  // Index: a 1-based number (built-in properties: Office's numbers) or a property name.
  virtual HRESULT get_Item(VARIANT Index, LCID lcid, DocumentProperty **property) = 0;
  virtual HRESULT Add(BSTR Name, VARIANT_BOOL LinkToContent, VARIANT Type, VARIANT Value,
                      VARIANT LinkSource, LCID lcid, DocumentProperty **property) = 0;
};

} // namespace host::word::automation
