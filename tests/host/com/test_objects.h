// Objects the COM runtime tests call: a dual "sample" object with a default value, members that
// take arguments, and members that fail the ways real objects fail.
#pragma once

#include "host/com/dispatch_exception.h"
#include "host/com/dispatch_object.h"
#include "host/com/error_info.h"

#include <string>

namespace host::com::test {

inline ULONG referenceCount(IUnknown *object) {
  object->AddRef();
  return object->Release();
}

// The early-bound side of the sample: a failing member leaves error info behind.
struct ISample : IDispatch {
  static constexpr IID iid = makeGuid("{8E1B3C55-6A2D-4F0E-B7C1-2D9A4E6F8B10}");
  virtual HRESULT Fail(LONG code) = 0;
};

inline constexpr DISPID concatId = 1;
inline constexpr DISPID failId = 2;
inline constexpr DISPID styleId = 3;

class Sample : public DispatchObject<ISample, ISupportErrorInfo> {
public:
  HRESULT Fail(LONG code) override {
    return guardMember(ISample::iid, [&] {
      if (FAILED(code)) {
        throw ComError(code, IID_NULL, u"The sample failed.", u"Sample.Application");
      }
      return code;
    });
  }
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == ISample::iid ? S_OK : S_FALSE;
  }

  Variant value = Variant(LONG{42});

protected:
  std::span<const DispatchName> dispatchNames() const override {
    static constexpr DispatchName names[] = {
        {u"Value", DISPID_VALUE}, {u"Concat", concatId}, {u"Fail", failId}, {u"Style", styleId}};
    return names;
  }
  void invokeMember(DISPID id, WORD flags, const DispatchArguments &arguments,
                    Variant &result) override {
    switch (id) {
    case DISPID_VALUE:
      if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        value = Variant(arguments.propertyValue());
      } else {
        result = value;
      }
      return;
    case concatId: {
      // Concat(a, b, [c]): the texts joined with "+".
      std::u16string joined(bstrView(arguments.value(0, VT_BSTR).bstrVal));
      joined += u"+";
      joined += bstrView(arguments.value(1, VT_BSTR).bstrVal);
      if (!arguments.isMissing(2)) {
        joined += u"+";
        joined += bstrView(arguments.value(2, VT_BSTR).bstrVal);
      }
      result = Variant(std::u16string_view(joined));
      return;
    }
    case failId:
      raiseComError(arguments.value(0, VT_I4).lVal);
    case styleId:
      throw DispatchException(u"The style does not exist.", 1177);
    default:
      raiseComError(DISP_E_MEMBERNOTFOUND);
    }
  }
};

} // namespace host::com::test
