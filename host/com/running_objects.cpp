/*
 * Keeps one process-wide list of registered objects, guarded by a mutex. Registering hands out a
 * number that later revokes the entry, and lookup goes by class id in order of registration, so
 * the oldest entry wins when a class is registered twice.
 */
#include "host/com/running_objects.h"

#include <mutex>
#include <vector>

namespace host::com {
namespace {

struct RunningObject {
  DWORD registration;
  CLSID clsid;
  IUnknown *object;
  bool strong;
};

struct RunningObjectTable {
  std::mutex mutex;
  std::vector<RunningObject> entries;
  DWORD lastRegistration = 0;
};

RunningObjectTable &table() {
  static RunningObjectTable instance;
  return instance;
}

} // namespace

HRESULT RegisterActiveObject(IUnknown *object, REFCLSID clsid, DWORD flags, DWORD *registration) {
  if (object == nullptr || registration == nullptr) {
    return E_INVALIDARG;
  }
  bool strong = (flags & ACTIVEOBJECT_WEAK) == 0;
  if (strong) {
    // This reference belongs to the table entry; RevokeActiveObject gives it back.
    object->AddRef();
  }
  RunningObjectTable &running = table();
  std::lock_guard lock(running.mutex);
  *registration = ++running.lastRegistration;
  running.entries.push_back({*registration, clsid, object, strong});
  return S_OK;
}

HRESULT RevokeActiveObject(DWORD registration, void *) {
  RunningObject revoked{};
  {
    RunningObjectTable &running = table();
    std::lock_guard lock(running.mutex);
    auto it = running.entries.begin();
    while (it != running.entries.end() && it->registration != registration) {
      ++it;
    }
    // Numbers start at 1, so revoking 0, or the same number twice, ends here.
    if (it == running.entries.end()) {
      return E_INVALIDARG;
    }
    revoked = *it;
    running.entries.erase(it);
  }
  // Released outside the lock: the object's destruction may revoke or register again.
  if (revoked.strong) {
    revoked.object->Release();
  }
  return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, void *, IUnknown **object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  RunningObjectTable &running = table();
  std::lock_guard lock(running.mutex);
  for (const RunningObject &entry : running.entries) {
    if (entry.clsid == clsid) {
      // Taken under the lock: otherwise another thread could revoke the entry and drop the last
      // reference between finding the object and counting the caller.
      entry.object->AddRef();
      *object = entry.object;
      return S_OK;
    }
  }
  return MK_E_UNAVAILABLE;
}

} // namespace host::com
