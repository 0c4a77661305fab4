/*
 * Stands in front of a real Word application object and hands calls on to it through one gate.
 * Every method here gives pass its own name and a lambda holding the matching call on real_, then
 * returns what pass returns. The real object is therefore reached only when pass runs the lambda,
 * and the HRESULT the caller sees is pass's answer either way. Since pass receives neither
 * arguments nor out-pointers, it can tell calls apart by name alone, and an out-parameter is
 * filled only by the real call.
 */
#include "kivo/word/services/refusing_application.h"

namespace kivo_test {

using namespace host::com;
using namespace host::word::automation;

// The lambda captures the parameters by reference, here and in the methods below, so it may run
// only while this call is still on the stack; pass must not keep it for later.
HRESULT RefusingApplication::GetTypeInfoCount(UINT *count) {
  return pass("GetTypeInfoCount", [&] { return real_->GetTypeInfoCount(count); });
}

HRESULT RefusingApplication::GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) {
  return pass("GetTypeInfo", [&] { return real_->GetTypeInfo(index, lcid, info); });
}

HRESULT RefusingApplication::GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count, LCID lcid,
                                           DISPID *ids) {
  return pass("GetIDsOfNames", [&] { return real_->GetIDsOfNames(riid, names, count, lcid, ids); });
}

// A late-bound call arrives at pass as "Invoke", whatever member the DISPID stands for. Reading
// the caption this way is not seen under the name "get_Caption", and the real object carries out
// the member itself.
HRESULT RefusingApplication::Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                    DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                                    UINT *argumentError) {
  return pass("Invoke", [&] {
    return real_->Invoke(id, riid, lcid, flags, params, result, exception, argumentError);
  });
}

// The name is a plain string that the compiler does not compare with the method, so a renamed or
// added method needs its string kept in step by hand.
HRESULT RefusingApplication::get_Name(BSTR *name) {
  return pass("get_Name", [&] { return real_->get_Name(name); });
}

HRESULT RefusingApplication::get_Version(BSTR *version) {
  return pass("get_Version", [&] { return real_->get_Version(version); });
}

HRESULT RefusingApplication::get_Caption(BSTR *caption) {
  return pass("get_Caption", [&] { return real_->get_Caption(caption); });
}

// Reading and writing a property have separate names, prefix included, so pass can treat
// "put_Caption" differently from "get_Caption".
HRESULT RefusingApplication::put_Caption(BSTR caption) {
  return pass("put_Caption", [&] { return real_->put_Caption(caption); });
}

HRESULT RefusingApplication::get_Visible(VARIANT_BOOL *visible) {
  return pass("get_Visible", [&] { return real_->get_Visible(visible); });
}

HRESULT RefusingApplication::put_Visible(VARIANT_BOOL visible) {
  return pass("put_Visible", [&] { return real_->put_Visible(visible); });
}

HRESULT RefusingApplication::Activate() {
  return pass("Activate", [&] { return real_->Activate(); });
}

// The collection comes from the real object and is handed out as it is, not wrapped. Calls made on
// it afterwards do not come back through pass; the same holds for the windows, documents,
// selection and other objects returned below.
HRESULT RefusingApplication::get_Documents(Documents **documents) {
  return pass("get_Documents", [&] { return real_->get_Documents(documents); });
}

HRESULT RefusingApplication::get_Windows(Windows **windows) {
  return pass("get_Windows", [&] { return real_->get_Windows(windows); });
}

HRESULT RefusingApplication::get_ActiveDocument(Document **document) {
  return pass("get_ActiveDocument", [&] { return real_->get_ActiveDocument(document); });
}

HRESULT RefusingApplication::get_ActiveWindow(Window **window) {
  return pass("get_ActiveWindow", [&] { return real_->get_ActiveWindow(window); });
}

HRESULT RefusingApplication::get_Selection(Selection **selection) {
  return pass("get_Selection", [&] { return real_->get_Selection(selection); });
}

HRESULT RefusingApplication::get_Options(Options **options) {
  return pass("get_Options", [&] { return real_->get_Options(options); });
}

HRESULT RefusingApplication::get_System(System **system) {
  return pass("get_System", [&] { return real_->get_System(system); });
}

HRESULT RefusingApplication::get_WordBasic(IDispatch **wordBasic) {
  return pass("get_WordBasic", [&] { return real_->get_WordBasic(wordBasic); });
}

HRESULT RefusingApplication::get_FontNames(FontNames **names) {
  return pass("get_FontNames", [&] { return real_->get_FontNames(names); });
}

HRESULT RefusingApplication::get_AddIns(AddIns **addIns) {
  return pass("get_AddIns", [&] { return real_->get_AddIns(addIns); });
}

HRESULT RefusingApplication::get_ScreenUpdating(VARIANT_BOOL *updating) {
  return pass("get_ScreenUpdating", [&] { return real_->get_ScreenUpdating(updating); });
}

// When pass does not run the lambda, the real object's state stays as it was, so a later read that
// gets through reports the former value.
HRESULT RefusingApplication::put_ScreenUpdating(VARIANT_BOOL updating) {
  return pass("put_ScreenUpdating", [&] { return real_->put_ScreenUpdating(updating); });
}

HRESULT RefusingApplication::ScreenRefresh() {
  return pass("ScreenRefresh", [&] { return real_->ScreenRefresh(); });
}

HRESULT RefusingApplication::get_PrintPreview(VARIANT_BOOL *preview) {
  return pass("get_PrintPreview", [&] { return real_->get_PrintPreview(preview); });
}

HRESULT RefusingApplication::put_PrintPreview(VARIANT_BOOL preview) {
  return pass("put_PrintPreview", [&] { return real_->put_PrintPreview(preview); });
}

HRESULT RefusingApplication::get_WindowState(LONG *state) {
  return pass("get_WindowState", [&] { return real_->get_WindowState(state); });
}

HRESULT RefusingApplication::put_WindowState(LONG state) {
  return pass("put_WindowState", [&] { return real_->put_WindowState(state); });
}

// By COM's rules a returned BSTR belongs to the caller, who frees it, while a BSTR passed in stays
// the caller's. Nothing is copied or freed here, so both rules hold unchanged between the caller
// and the real object.
HRESULT RefusingApplication::get_UserInitials(BSTR *initials) {
  return pass("get_UserInitials", [&] { return real_->get_UserInitials(initials); });
}

HRESULT RefusingApplication::put_UserInitials(BSTR initials) {
  return pass("put_UserInitials", [&] { return real_->put_UserInitials(initials); });
}

HRESULT RefusingApplication::get_DefaultSaveFormat(BSTR *format) {
  return pass("get_DefaultSaveFormat", [&] { return real_->get_DefaultSaveFormat(format); });
}

HRESULT RefusingApplication::put_DefaultSaveFormat(BSTR format) {
  return pass("put_DefaultSaveFormat", [&] { return real_->put_DefaultSaveFormat(format); });
}

HRESULT RefusingApplication::get_StatusBar(BSTR *text) {
  return pass("get_StatusBar", [&] { return real_->get_StatusBar(text); });
}

HRESULT RefusingApplication::put_StatusBar(BSTR text) {
  return pass("put_StatusBar", [&] { return real_->put_StatusBar(text); });
}

// The thirty arguments are matched by position only and all have the same type, so a swapped pair
// would still compile. They are passed on as the pointers they came as, without being looked into.
HRESULT RefusingApplication::Run(BSTR MacroName, VARIANT *a1, VARIANT *a2, VARIANT *a3, VARIANT *a4,
                                 VARIANT *a5, VARIANT *a6, VARIANT *a7, VARIANT *a8, VARIANT *a9,
                                 VARIANT *a10, VARIANT *a11, VARIANT *a12, VARIANT *a13,
                                 VARIANT *a14, VARIANT *a15, VARIANT *a16, VARIANT *a17,
                                 VARIANT *a18, VARIANT *a19, VARIANT *a20, VARIANT *a21,
                                 VARIANT *a22, VARIANT *a23, VARIANT *a24, VARIANT *a25,
                                 VARIANT *a26, VARIANT *a27, VARIANT *a28, VARIANT *a29,
                                 VARIANT *a30, VARIANT *result) {
  return pass("Run", [&] {
    return real_->Run(MacroName, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15,
                      a16, a17, a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29, a30,
                      result);
  });
}

HRESULT RefusingApplication::get_CommandBars(CommandBars **bars) {
  return pass("get_CommandBars", [&] { return real_->get_CommandBars(bars); });
}

HRESULT RefusingApplication::get_CustomizationContext(host::com::IDispatch **context) {
  return pass("get_CustomizationContext", [&] { return real_->get_CustomizationContext(context); });
}

// The context goes on as the same pointer, with no reference added or released here; keeping the
// object alive during the call is up to the caller.
HRESULT RefusingApplication::put_CustomizationContext(host::com::IDispatch *context) {
  return pass("put_CustomizationContext", [&] { return real_->put_CustomizationContext(context); });
}

} // namespace kivo_test
