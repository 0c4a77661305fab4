// A repository class's artifact type, asked late-bound for its member collection and the item
// of a name; its failures reach the caller as the COM error.
#include "kivo/domain/kivo_class.h"

#include "kivo/domain/class_body.h"

#include "host/com/com_error.h"
#include "host/com/dispatch_call.h"

using host::com::IDispatch;
using host::com::Variant;

IDispatch *KivoClass::getArtifactType() const {
  IDispatch *artifactType = body->artifactType.get();
  if (artifactType)
    artifactType->AddRef();
  return artifactType;
}

IDispatch *KivoClass::getArtifactMember(const KivoString &name) const {
  if (!body->artifactType)
    return nullptr;
  const Variant members = host::com::dispatchPropertyGet(body->artifactType.get(), u"Members");
  if (members.vt != host::com::VT_DISPATCH)
    host::com::raiseComError(host::com::DISP_E_TYPEMISMATCH);
  Variant item =
      host::com::dispatchPropertyGet(members.pdispVal, u"Item", {Variant::fromUtf8(name.str())});
  if (item.vt == host::com::VT_UNKNOWN && item.punkVal) {
    IDispatch *member = nullptr;
    host::com::checkResult(
        item.punkVal->QueryInterface(host::com::IID_IDispatch, reinterpret_cast<void **>(&member)),
        item.punkVal, host::com::IID_IUnknown);
    return member;
  }
  if (item.vt != host::com::VT_DISPATCH || !item.pdispVal)
    return nullptr;
  IDispatch *member = item.pdispVal;
  member->AddRef();
  return member;
}
