#include "kivo/shell/addin_object.h"

#include "host/com/com_error.h"
#include "kivo/shell/type_library.h"

void KivoWordAddIn::invokeMember(host::com::DISPID, host::com::WORD,
                                 const host::com::DispatchArguments &, host::com::Variant &) {
  host::com::raiseComError(host::com::DISP_E_MEMBERNOTFOUND);
}

host::com::ComPtr<host::com::ITypeInfo> KivoWordAddIn::typeInfo() {
  return addInInterfaceTypeInfo();
}
