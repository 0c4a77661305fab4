/*
 * Looks a product word up in a fixed table and returns its version text. Direct calls to
 * GetVersion and calls by name through invokeMember both end in versionOf, so they give the same
 * answer.
 */
#include "host/components/version/version_info_object.h"

#include "host/com/com_error.h"
#include "host/win32/text_case.h"

namespace host::components {
namespace {

constexpr DISPID kGetVersionId = 1;

struct Product {
  const char *word;
  const char *version;
};

// The products installed with this component.
constexpr Product kProducts[] = {{"kivo", KIVO_VERSION}};

} // namespace

// An unknown word is an ordinary answer, not an error, so GetVersion still returns S_OK for it.
std::string VersionInfoObject::versionOf(const std::string &product) {
  for (const Product &known : kProducts)
    if (host::win32::equalsIgnoringCase(product, known.word))
      return known.version;
  return kUnknownVersion;
}

HRESULT VersionInfoObject::GetVersion(BSTR product, BSTR *version) {
  if (version == nullptr)
    return E_POINTER;
  *version = nullptr;
  // A COM error becomes the returned HRESULT, with the output already null; on success detach()
  // hands the text to the caller.
  try {
    *version = Bstr::fromUtf8(versionOf(utf8FromUtf16(bstrView(product)))).detach();
    return S_OK;
  } catch (const ComError &error) {
    return error.Error();
  }
}

std::span<const DispatchName> VersionInfoObject::dispatchNames() const {
  // Static, because the returned span only points at the array.
  static constexpr DispatchName names[] = {{u"GetVersion", kGetVersionId}};
  return names;
}

void VersionInfoObject::invokeMember(DISPID id, WORD, const DispatchArguments &arguments,
                                     Variant &result) {
  if (id != kGetVersionId)
    raiseComError(DISP_E_MEMBERNOTFOUND);
  const Variant product = arguments.value(0, VT_BSTR);
  result = Variant(Bstr::fromUtf8(versionOf(utf8FromUtf16(bstrView(product.bstrVal)))));
}

} // namespace host::components
