// Class factories and the module object of a server library: the factory a library hands out
// for each class it serves, and the lock count (live objects and LockServer calls) and class map
// behind the library's DllGetClassObject and DllCanUnloadNow.
#pragma once

#include "host/com/com_object.h"

#include <atomic>
#include <new>
#include <utility>
#include <vector>

namespace host::com {

struct IClassFactory : IUnknown {
  static constexpr IID iid = makeGuid("{00000001-0000-0000-C000-000000000046}");
  virtual HRESULT CreateInstance(IUnknown *outer, REFIID riid, void **object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

inline constexpr IID IID_IClassFactory = IClassFactory::iid;

class ComModule {
public:
  LONG lock() { return ++locks_; }
  LONG unlock() { return --locks_; }
  LONG lockCount() const { return locks_; }
  // S_OK when nothing holds the library: no object it made is alive and no lock is taken.
  HRESULT canUnloadNow() const { return locks_ == 0 ? S_OK : S_FALSE; }

  // Serves class T (made with its default constructor) under the class id.
  template <class T> void addClass(REFCLSID clsid);
  // The class object of a served class; CLASS_E_CLASSNOTAVAILABLE for any other.
  HRESULT getClassObject(REFCLSID clsid, REFIID riid, void **object) const;
  // Releases the class objects, as the library does when it ends.
  void term() { classes_.clear(); }

private:
  std::atomic<LONG> locks_{0};
  std::vector<std::pair<CLSID, ComPtr<IClassFactory>>> classes_;
};

// An object made through a module, which keeps the module locked while it lives.
template <class T> class ModuleObject final : public T {
public:
  explicit ModuleObject(ComModule &module) : module_(module) { module_.lock(); }
  ~ModuleObject() override { module_.unlock(); }

private:
  ComModule &module_;
};

// The factory of a class T made with its default constructor; aggregation is not offered. With
// a module, instances and LockServer hold the module's lock count.
template <class T> class ClassFactory : public ComObject<IClassFactory> {
public:
  explicit ClassFactory(ComModule *module = nullptr) : module_(module) {}

  HRESULT CreateInstance(IUnknown *outer, REFIID riid, void **object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    try {
      ComPtr<T> created =
          module_ != nullptr ? ComPtr<T>(new ModuleObject<T>(*module_)) : makeComObject<T>();
      return created->QueryInterface(riid, object);
    } catch (const std::bad_alloc &) {
      return E_OUTOFMEMORY;
    } catch (const ComError &error) {
      return error.Error();
    }
  }
  HRESULT LockServer(BOOL lock) override {
    LONG change = lock ? 1 : -1;
    if (module_ != nullptr) {
      lock ? module_->lock() : module_->unlock();
    }
    locks_ += change;
    return S_OK;
  }
  LONG locks() const { return locks_; }

private:
  ComModule *module_;
  std::atomic<LONG> locks_{0};
};

template <class T> void ComModule::addClass(REFCLSID clsid) {
  classes_.emplace_back(clsid, makeComObject<ClassFactory<T>>(this));
}

} // namespace host::com
