/*
 * Resolves a ProgID to a class id and a class id to an object. CoCreateInstance gets a factory
 * from CoGetClassObject, which searches the class objects registered in the process and then, for
 * in-process contexts, loads the library named in the registry. One mutex guards both the
 * registrations and the loaded libraries, but QueryInterface and a library's exported entry are
 * called outside it, since either may call back in. Registry lookups find nothing until a reader
 * is installed.
 */
#include "host/com/class_registry.h"

#include "host/com/task_memory.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace host::com {
namespace {

struct RegisteredClass {
  DWORD registration;
  CLSID clsid;
  DWORD context;
  ComPtr<IUnknown> classObject;
};

struct ClassTable {
  std::mutex mutex;
  std::vector<RegisteredClass> classes;
  // Incremented before use, so the first registration gets 1.
  DWORD lastRegistration = 0;
  // Server libraries stay loaded for the life of the process: objects they made may outlive
  // any count we could keep of them.
  std::map<std::string, void *> libraries;
};

ClassTable &table() {
  // Built on first use, so a static initialiser in another source file can already register a
  // class.
  static ClassTable instance;
  return instance;
}

// Atomic because it is read without holding the table's mutex.
std::atomic<ClassesRootReader> classesRootReader{nullptr};

std::optional<std::string> readClassesRoot(const std::string &keyPath) {
  ClassesRootReader reader = classesRootReader.load();
  if (reader == nullptr) {
    return std::nullopt;
  }
  return reader(keyPath);
}

// depth counts the CurVer steps taken. At most four are followed, so a key that names itself ends
// in CO_E_CLASSSTRING instead of recursing forever.
HRESULT classOfProgId(const std::string &progId, CLSID *clsid, int depth) {
  if (std::optional<std::string> text = readClassesRoot(progId + "\\CLSID")) {
    // A CLSID value that does not parse ends the search; CurVer is tried only when the CLSID value
    // is missing.
    if (std::optional<GUID> parsed = guidFromText(*text)) {
      *clsid = *parsed;
      return S_OK;
    }
    return CO_E_CLASSSTRING;
  }
  // A version-independent ProgID names its current version.
  if (depth < 4) {
    if (std::optional<std::string> current = readClassesRoot(progId + "\\CurVer")) {
      return classOfProgId(*current, clsid, depth + 1);
    }
  }
  return CO_E_CLASSSTRING;
}

HRESULT loadClassObject(REFCLSID clsid, REFIID riid, void **object) {
  std::optional<std::string> path =
      readClassesRoot("CLSID\\" + guidToText(clsid) + "\\InprocServer32");
  if (!path || path->empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  void *library = nullptr;
  {
    ClassTable &classes = table();
    std::lock_guard lock(classes.mutex);
    auto found = classes.libraries.find(*path);
    if (found != classes.libraries.end()) {
      library = found->second;
    } else {
      // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
      // keeps one server's symbols from resolving another's. The lock is held so that two threads
      // asking for the same path share one entry.
      library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library == nullptr) {
        return CO_E_DLLNOTFOUND;
      }
      classes.libraries.emplace(*path, library);
    }
  }
  // The handle stays valid without the lock because libraries are never closed.
  auto entry = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
  if (entry == nullptr) {
    return CO_E_ERRORINDLL;
  }
  return entry(clsid, riid, object);
}

} // namespace

void setClassesRootReader(ClassesRootReader reader) { classesRootReader.store(reader); }

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID *clsid) {
  if (progId == nullptr || clsid == nullptr) {
    return E_INVALIDARG;
  }
  std::string name = utf8FromUtf16(progId);
  if (name.empty()) {
    return CO_E_CLASSSTRING;
  }
  return classOfProgId(name, clsid, 0);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR *progId) {
  if (progId == nullptr) {
    return E_INVALIDARG;
  }
  *progId = nullptr;
  std::optional<std::string> name = readClassesRoot("CLSID\\" + guidToText(clsid) + "\\ProgID");
  if (!name || name->empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  std::u16string text = utf16FromUtf8(*name);
  *progId = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (*progId == nullptr) {
    return E_OUTOFMEMORY;
  }
  // The extra unit copies the terminating zero.
  std::char_traits<char16_t>::copy(*progId, text.c_str(), text.size() + 1);
  return S_OK;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown *classObject, DWORD context, DWORD,
                              DWORD *registration) {
  if (classObject == nullptr || registration == nullptr) {
    return E_INVALIDARG;
  }
  ClassTable &classes = table();
  std::lock_guard lock(classes.mutex);
  *registration = ++classes.lastRegistration;
  classes.classes.push_back({*registration, clsid, context, ComPtr<IUnknown>(classObject)});
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD registration) {
  // The class object is released after the lock, in case its destruction calls back in.
  ComPtr<IUnknown> revoked;
  {
    ClassTable &classes = table();
    std::lock_guard lock(classes.mutex);
    for (auto it = classes.classes.begin(); it != classes.classes.end(); ++it) {
      if (it->registration == registration) {
        // Moving the pointer out empties the entry, so erasing it releases nothing while the lock
        // is held.
        revoked = std::move(it->classObject);
        classes.classes.erase(it);
        break;
      }
    }
  }
  // An unknown number, or one already revoked, leaves the pointer null.
  return revoked ? S_OK : CO_E_OBJNOTREG;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void *, REFIID riid, void **object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  ComPtr<IUnknown> registered;
  {
    ClassTable &classes = table();
    std::lock_guard lock(classes.mutex);
    for (const RegisteredClass &entry : classes.classes) {
      // One shared context bit is enough: an entry registered for CLSCTX_LOCAL_SERVER (0x4)
      // answers CLSCTX_ALL (0x17) but not CLSCTX_INPROC_SERVER (0x1). The earliest matching
      // registration wins.
      if (entry.clsid == clsid && (entry.context & context) != 0) {
        // This reference keeps the class object alive if another thread revokes it before
        // QueryInterface runs below.
        registered = entry.classObject;
        break;
      }
    }
  }
  if (registered) {
    return registered->QueryInterface(riid, object);
  }
  // Libraries are loaded into this process, so a request for only a local or remote server ends
  // here.
  if ((context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) == 0) {
    return REGDB_E_CLASSNOTREG;
  }
  return loadClassObject(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown *outer, DWORD context, REFIID riid,
                         void **object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  ComPtr<IClassFactory> factory;
  HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.putVoid());
  if (FAILED(result)) {
    return result;
  }
  // outer is passed on as it stands; accepting or refusing aggregation is up to the factory.
  return factory->CreateInstance(outer, riid, object);
}

} // namespace host::com
