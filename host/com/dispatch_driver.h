// The class library's dispatch driver: calls members of a plain dispatch interface by id, the
// way the add-in calls WordBasic, raising the dispatch exception when a call fails.
#pragma once

#include "host/com/com_ptr.h"
#include "host/com/dispatch.h"

#include <initializer_list>
#include <string_view>

namespace host::com {

class DispatchDriver {
public:
  DispatchDriver() = default;
  // Takes over the caller's reference (autoRelease) or borrows the pointer.
  explicit DispatchDriver(IDispatch *object, bool autoRelease = true) {
    AttachDispatch(object, autoRelease);
  }
  DispatchDriver(const DispatchDriver &) = delete;
  DispatchDriver &operator=(const DispatchDriver &) = delete;
  ~DispatchDriver() { ReleaseDispatch(); }

  void AttachDispatch(IDispatch *object, bool autoRelease = true);
  IDispatch *DetachDispatch();
  // Releases the reference when the driver owns one, and forgets the object either way.
  void ReleaseDispatch();
  IDispatch *object() const { return object_; }

  // The dispatch id of a member name; DISPID_UNKNOWN when the object does not know it.
  DISPID idOfName(std::u16string_view name) const;
  // Calls the member with the arguments in call order and answers its result converted to
  // resultType (VT_EMPTY: no result wanted). Raises the dispatch exception on any failure.
  Variant InvokeHelper(DISPID id, WORD flags, VARTYPE resultType,
                       std::initializer_list<Variant> arguments = {});
  Variant GetProperty(DISPID id, VARTYPE resultType) {
    return InvokeHelper(id, DISPATCH_PROPERTYGET, resultType);
  }
  void SetProperty(DISPID id, const Variant &value);

private:
  IDispatch *object_ = nullptr;
  bool autoRelease_ = false;
};

} // namespace host::com
