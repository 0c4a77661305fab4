// The implementation side of an object: reference counting and QueryInterface for the
// interfaces a class derives from, so an object only writes its own members.
#pragma once

#include "host/com/com_ptr.h"
#include "host/com/dispatch.h"

#include <atomic>
#include <tuple>
#include <type_traits>

namespace host::com {

// Objects start with no reference; the first ComPtr takes one, the last Release deletes.
// IUnknown answers as the first interface; IDispatch as the first interface built on it.
template <class... Interfaces> class ComObject : public Interfaces... {
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

public:
  ComObject() = default;
  ComObject(const ComObject &) = delete;
  ComObject &operator=(const ComObject &) = delete;
  virtual ~ComObject() = default;

  HRESULT QueryInterface(REFIID riid, void **object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = findInterface(riid);
    if (*object == nullptr) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

  // The object's identity: the IUnknown every query for IUnknown answers.
  IUnknown *unknown() { return static_cast<IUnknown *>(static_cast<First *>(this)); }

protected:
  // Interfaces the object answers beyond its bases; none by default.
  virtual void *findOtherInterface(REFIID) { return nullptr; }

private:
  void *findInterface(REFIID riid) {
    if (riid == IID_IUnknown) {
      return unknown();
    }
    void *found = nullptr;
    ((found = found != nullptr ? found : matching<Interfaces>(riid)), ...);
    if (found == nullptr && riid == IID_IDispatch) {
      ((found = found != nullptr ? found : asDispatch<Interfaces>()), ...);
    }
    return found != nullptr ? found : findOtherInterface(riid);
  }
  template <class I> void *matching(REFIID riid) {
    return riid == I::iid ? static_cast<I *>(this) : nullptr;
  }
  template <class I> void *asDispatch() {
    if constexpr (std::is_base_of_v<IDispatch, I>) {
      return static_cast<IDispatch *>(static_cast<I *>(this));
    } else {
      return nullptr;
    }
  }

  std::atomic<ULONG> references_{0};
};

// A new object of class T held by its first reference.
template <class T, class... Args> ComPtr<T> makeComObject(Args &&...args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace host::com
