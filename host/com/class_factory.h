// Class factories: the object a server library hands out for each class it serves, from which
// CoCreateInstance makes instances.
#pragma once

#include "host/com/com_object.h"

#include <atomic>
#include <new>

namespace host::com {

struct IClassFactory : IUnknown {
  static constexpr IID iid = makeGuid("{00000001-0000-0000-C000-000000000046}");
  virtual HRESULT CreateInstance(IUnknown *outer, REFIID riid, void **object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

inline constexpr IID IID_IClassFactory = IClassFactory::iid;

// The factory of a class T made with its default constructor; aggregation is not offered.
template <class T> class ClassFactory : public ComObject<IClassFactory> {
public:
  HRESULT CreateInstance(IUnknown *outer, REFIID riid, void **object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    try {
      ComPtr<T> created = makeComObject<T>();
      return created->QueryInterface(riid, object);
    } catch (const std::bad_alloc &) {
      return E_OUTOFMEMORY;
    } catch (const ComError &error) {
      return error.Error();
    }
  }
  HRESULT LockServer(BOOL lock) override {
    locks_ += lock ? 1 : -1;
    return S_OK;
  }
  long locks() const { return locks_; }

private:
  std::atomic<long> locks_{0};
};

} // namespace host::com
