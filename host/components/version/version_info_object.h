// The class the version-information server serves: it knows the maker's products installed
// with it and answers each one's version text; any other product word gets "<Unknown>".
#pragma once

#include "host/com/dispatch_object.h"
#include "host/components/interfaces/version_info.h"

namespace host::components {

class VersionInfoObject : public DispatchObject<IVersionInfo> {
public:
  HRESULT GetVersion(BSTR product, BSTR *version) override;

  // The version text of a product word, compared ignoring case.
  [[nodiscard]] static std::string versionOf(const std::string &product);

protected:
  std::span<const DispatchName> dispatchNames() const override;
  void invokeMember(DISPID id, WORD flags, const DispatchArguments &arguments,
                    Variant &result) override;
};

} // namespace host::components
