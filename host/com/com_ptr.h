// The owning interface pointer: one reference held for as long as the value lives. Reaching
// through an empty pointer raises the COM error E_POINTER, as a missing object must.
#pragma once

#include "host/com/com_error.h"
#include "host/com/unknown.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace host::com {

template <class T> class ComPtr {
public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  ComPtr(T *object) : object_(object) { addRef(); }
  ComPtr(const ComPtr &other) : object_(other.object_) { addRef(); }
  ComPtr(ComPtr &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U *, T *> ComPtr(const ComPtr<U> &other) : object_(other.get()) {
    addRef();
  }
  ComPtr &operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Wraps a pointer whose reference the caller already owns.
  static ComPtr attach(T *object) {
    ComPtr owned;
    owned.object_ = object;
    return owned;
  }

  T *get() const { return object_; }
  T *operator->() const {
    if (object_ == nullptr) {
      raiseComError(E_POINTER);
    }
    return object_;
  }
  T &operator*() const { return *operator->(); }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (object_ != nullptr) {
      std::exchange(object_, nullptr)->Release();
    }
  }
  // Releases the object and hands out the slot, for a call that fills an out-parameter.
  T **put() {
    reset();
    return &object_;
  }
  void **putVoid() { return reinterpret_cast<void **>(put()); }
  T *detach() { return std::exchange(object_, nullptr); }

  // The object's interface Q, or an empty pointer when it has none.
  template <class Q> ComPtr<Q> as() const {
    ComPtr<Q> other;
    if (object_ != nullptr) {
      object_->QueryInterface(Q::iid, other.putVoid());
    }
    return other;
  }
  template <class Q> HRESULT queryInterface(ComPtr<Q> &other) const {
    if (object_ == nullptr) {
      other.reset();
      return E_POINTER;
    }
    return object_->QueryInterface(Q::iid, other.putVoid());
  }

  friend bool operator==(const ComPtr &a, const ComPtr &b) { return a.object_ == b.object_; }
  friend bool operator==(const ComPtr &a, std::nullptr_t) { return a.object_ == nullptr; }

private:
  void addRef() {
    if (object_ != nullptr) {
      object_->AddRef();
    }
  }

  T *object_ = nullptr;
};

} // namespace host::com
