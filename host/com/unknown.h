// IUnknown, the root of every interface: reference counting and the question for another
// interface of the same object. Each interface names its id as the static member `iid`.
#pragma once

#include "host/com/guid.h"

namespace host::com {

struct IUnknown {
  static constexpr IID iid = makeGuid("{00000000-0000-0000-C000-000000000046}");

  virtual HRESULT QueryInterface(REFIID riid, void **object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  // Objects are destroyed by their last Release, never through an interface pointer.
  ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::iid;

// The interface id of an interface type, as written in a query.
template <class I> constexpr const IID &uuidOf() { return I::iid; }

} // namespace host::com
