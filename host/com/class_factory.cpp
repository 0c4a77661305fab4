/*
 * Finds a class's factory by a linear search in which the first entry added wins, then asks it for
 * the interface.
 */
#include "host/com/class_factory.h"

namespace host::com {

HRESULT ComModule::getClassObject(REFCLSID clsid, REFIID riid, void **object) const {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  for (const auto &[served, factory] : classes_) {
    if (served == clsid) {
      return factory->QueryInterface(riid, object);
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace host::com
