/*
 * Writes, removes and looks up the registry keys that lead from a type library's identifier to its
 * file. Registration and removal build their paths with the same helpers and derive the interface
 * list from the library itself by the same rule, so removal finds what registration wrote. Lookup
 * picks a version first and then a locale within it, and loads the library from the path stored
 * there. Changes are made key by key without rollback.
 */
#include "host/win32/type_library_registry.h"

#include "host/win32/registry.h"
#include "host/win32/text_case.h"

#include <cstdio>
#include <string>
#include <vector>

namespace host::win32 {

using namespace host::com;

namespace {

// Interfaces reached through COM's automation marshaller.
constexpr char kAutomationProxyStub[] = "{00020424-0000-0000-C000-000000000046}";
constexpr char kSystemKey[] = "linux64";

// Lower case without leading zeros: 1033 becomes "409". Eight digits and the terminator fit easily
// in the buffer.
std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string libraryKey(REFGUID libid) { return "TypeLib\\" + guidToText(libid); }
// Minor version 10 is written as "a", so version 1.10 has the key "1.a".
std::string versionName(WORD major, WORD minor) { return hex(major) + "." + hex(minor); }
std::string pathKey(const std::string &versionKey, LCID lcid) {
  return versionKey + "\\" + hex(lcid) + "\\" + kSystemKey;
}

std::vector<std::string> subKeys(const std::string &path) {
  return readRegistrySubKeys(HKEY_CLASSES_ROOT, path);
}

void removeKey(const std::string &path) {
  if (RegDeleteKey(HKEY_CLASSES_ROOT, path.c_str()) != ERROR_SUCCESS) {
    // Already gone.
  }
}

// MEMBERID_NIL asks for the name of the type itself. A failure gives an empty name, so the
// interface is still listed.
std::u16string documentation(ITypeInfo &type) {
  Bstr name;
  return SUCCEEDED(type.GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr))
             ? std::u16string(name.view())
             : std::u16string();
}

// The interfaces of the library that an automation client may call, with their names.
struct CallableInterface {
  GUID iid;
  std::string name;
};

// A type whose information cannot be read is left out without failing the whole list.
std::vector<CallableInterface> callableInterfaces(ITypeLib &library) {
  std::vector<CallableInterface> found;
  for (UINT i = 0; i < library.GetTypeInfoCount(); ++i) {
    ComPtr<ITypeInfo> type;
    TYPEATTR *attributes = nullptr;
    if (FAILED(library.GetTypeInfo(i, type.put())) || FAILED(type->GetTypeAttr(&attributes)))
      continue;
    // A dispatch interface qualifies by its kind alone; a plain one needs the dual or the
    // OLE-automation flag.
    const bool callable =
        attributes->typekind == TKIND_DISPATCH ||
        (attributes->typekind == TKIND_INTERFACE &&
         (attributes->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)) != 0);
    if (callable)
      found.push_back({attributes->guid, utf8FromUtf16(documentation(*type))});
    // Released only after the GUID has been copied out, and on the path of skipped types too.
    type->ReleaseTypeAttr(attributes);
  }
  return found;
}

} // namespace

HRESULT RegisterTypeLib(ITypeLib *library, LPCOLESTR path, LPCOLESTR helpDir) {
  if (library == nullptr || path == nullptr)
    return E_INVALIDARG;
  TLIBATTR *attributes = nullptr;
  HRESULT result = library->GetLibAttr(&attributes);
  if (FAILED(result))
    return result;
  // Copied so that the library's structure can be given back at once, and no later return has to
  // release it.
  const TLIBATTR kept = *attributes;
  library->ReleaseTLibAttr(attributes);
  Bstr docString;
  // Index -1 means the library as a whole, not one of its types.
  result = library->GetDocumentation(-1, nullptr, docString.put(), nullptr, nullptr);
  if (FAILED(result))
    return result;

  const std::string versionKey =
      libraryKey(kept.guid) + "\\" + versionName(kept.wMajorVerNum, kept.wMinorVerNum);
  // The chain stops at the first failed write, and keys written before it stay. A null helpDir
  // counts as success and writes no HELPDIR key.
  bool written =
      writeRegistryValue(HKEY_CLASSES_ROOT, versionKey, nullptr, docString.utf8()) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, versionKey + "\\FLAGS", nullptr,
                         std::to_string(kept.wLibFlags)) &&
      writeRegistryValue(HKEY_CLASSES_ROOT, pathKey(versionKey, kept.lcid), nullptr,
                         utf8FromUtf16(path)) &&
      (helpDir == nullptr || writeRegistryValue(HKEY_CLASSES_ROOT, versionKey + "\\HELPDIR",
                                                nullptr, utf8FromUtf16(helpDir)));
  const std::string libid = guidToText(kept.guid);
  const std::string version = versionName(kept.wMajorVerNum, kept.wMinorVerNum);
  for (const CallableInterface &callable : callableInterfaces(*library)) {
    const std::string key = "Interface\\" + guidToText(callable.iid);
    // After one failure the loop still runs but writes nothing more.
    written = written && writeRegistryValue(HKEY_CLASSES_ROOT, key, nullptr, callable.name) &&
              writeRegistryValue(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid32", nullptr,
                                 kAutomationProxyStub) &&
              writeRegistryValue(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr, libid) &&
              writeRegistryValue(HKEY_CLASSES_ROOT, key + "\\TypeLib", "Version", version);
  }
  return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND) {
  const std::string versionKey = libraryKey(libid) + "\\" + versionName(major, minor);
  // Read before any key is removed, since the path is needed to load the library below. The locale
  // must match exactly here; there is no fallback as in LoadRegTypeLib.
  const std::optional<std::string> path =
      readRegistryText(HKEY_CLASSES_ROOT, pathKey(versionKey, lcid), nullptr);
  if (!path)
    return TYPE_E_LIBNOTREGISTERED;
  // The interfaces are known from the library itself; an interface another library has taken
  // over since stays.
  ComPtr<ITypeLib> library;
  // When the file no longer loads, the interface keys stay, but the library's own keys are still
  // removed.
  if (SUCCEEDED(LoadTypeLib(utf16FromUtf8(*path).c_str(), library.put()))) {
    for (const CallableInterface &callable : callableInterfaces(*library)) {
      const std::string key = "Interface\\" + guidToText(callable.iid);
      const std::optional<std::string> owner =
          readRegistryText(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr);
      if (owner && equalsIgnoringCase(*owner, guidToText(libid)))
        removeKey(key);
    }
  }
  // Removal goes from the innermost key outwards. The locale key stays while it has another
  // subkey, such as a path for another system.
  const std::string localeKey = versionKey + "\\" + hex(lcid);
  removeKey(localeKey + "\\" + kSystemKey);
  if (subKeys(localeKey).empty())
    removeKey(localeKey);
  bool versionInUse = false;
  // FLAGS and HELPDIR belong to the version itself and do not keep it alive; another subkey, such
  // as a remaining locale "0", does.
  for (const std::string &name : subKeys(versionKey))
    versionInUse =
        versionInUse || !(equalsIgnoringCase(name, "FLAGS") || equalsIgnoringCase(name, "HELPDIR"));
  if (!versionInUse)
    removeKey(versionKey);
  if (subKeys(libraryKey(libid)).empty())
    removeKey(libraryKey(libid));
  return S_OK;
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib **library) {
  if (library == nullptr)
    return E_POINTER;
  *library = nullptr;
  std::string version;
  unsigned bestMinor = 0;
  for (const std::string &name : subKeys(libraryKey(libid))) {
    unsigned foundMajor = 0;
    unsigned foundMinor = 0;
    char rest = 0;
    // The trailing %c rejects names with something after the minor number: "1.a" converts two
    // fields and passes, "1.a-old" converts three and is skipped.
    if (std::sscanf(name.c_str(), "%x.%x%c", &foundMajor, &foundMinor, &rest) != 2 ||
        foundMajor != major || foundMinor < minor)
      continue;
    // The empty test lets a first match with minor 0 in, which is not above the initial 0. Asked
    // for 1.2 with 1.1, 1.3 and 1.a present, 1.1 is dropped and 1.a (10) beats 1.3.
    if (version.empty() || foundMinor > bestMinor) {
      version = name;
      bestMinor = foundMinor;
    }
  }
  if (version.empty())
    return TYPE_E_LIBNOTREGISTERED;
  // Uses the key name as found, which may be spelled differently from what versionName would
  // build.
  const std::string versionKey = libraryKey(libid) + "\\" + version;
  // The locale, its language's default locale, the language alone, then no language.
  const LCID language = lcid & 0x3FF;
  // The low ten bits hold the language: for 0x809 that is 9, and the loop tries 809, 409, 9 and 0.
  constexpr LCID kDefaultSublanguage = 0x400;
  for (LCID locale : {lcid, kDefaultSublanguage | language, language, LCID{0}}) {
    // The first locale with a path decides: if that file fails to load, its error is returned and
    // no further locale is tried.
    if (const std::optional<std::string> path =
            readRegistryText(HKEY_CLASSES_ROOT, pathKey(versionKey, locale), nullptr))
      return LoadTypeLib(utf16FromUtf8(*path).c_str(), library);
  }
  return TYPE_E_LIBNOTREGISTERED;
}

} // namespace host::win32
