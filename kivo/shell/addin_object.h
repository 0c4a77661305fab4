// The add-in object KivoWordAddIn, the one class the library serves as a COM server, with its
// identifiers. Its dual interface has no members of its own; the connection to Word, the menu
// and the application events are the add-in road's.
#pragma once

#include "host/com/dispatch_object.h"

inline constexpr host::com::CLSID CLSID_KivoWordAddIn =
    host::com::makeGuid("{55AB4B97-272C-4866-85E8-F260FA911299}");
inline constexpr host::com::GUID LIBID_KIVOWORDLib =
    host::com::makeGuid("{8042B357-0E1F-4E8C-9CF4-10BA3D10A72B}");

struct IKivoWordAddIn : host::com::IDispatch {
  static constexpr host::com::IID iid =
      host::com::makeGuid("{DB9B6B5E-519F-4E47-9601-9C7079C1C242}");
};

class KivoWordAddIn : public host::com::DispatchObject<IKivoWordAddIn> {
protected:
  host::com::ComPtr<host::com::ITypeInfo> typeInfo() override;
  std::span<const host::com::DispatchName> dispatchNames() const override { return {}; }
  void invokeMember(host::com::DISPID id, host::com::WORD flags,
                    const host::com::DispatchArguments &arguments,
                    host::com::Variant &result) override;
};
