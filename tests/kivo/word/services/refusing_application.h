// Word's application object with some members refused: every call goes to the running Word's
// Application except those named, which fail with the given code, as Word does when it turns a
// call down. Tests put it in place of the connection's application to make a step fail.
#pragma once

#include "host/com/com_object.h"
#include "host/word/interfaces/word_object_model.h"

#include <map>
#include <string>

namespace kivo_test {

// Refusals are kept by member name in refused_, apart from the application itself, so a test can
// refuse a member, let it through again or change its code while the same object stays in place.
class RefusingApplication final : public host::com::ComObject<host::word::automation::Application> {
public:
  using HRESULT = host::com::HRESULT;
  using BSTR = host::com::BSTR;
  using VARIANT_BOOL = host::com::VARIANT_BOOL;
  using LONG = host::com::LONG;
  using VARIANT = host::com::VARIANT;
  using Application = host::word::automation::Application;

  // Takes over the given pointer and so keeps the wrapped application referenced as long as this
  // object lives. No member is refused at first, since refused_ starts empty.
  explicit RefusingApplication(host::com::ComPtr<Application> real) : real_(std::move(real)) {}

  // The member (named as in the interface, "put_UserInitials") fails with the code from now on.
  void refuse(const std::string &member, HRESULT code) { refused_[member] = code; }
  // The name has to match the refused one exactly, prefix included: refusing "put_Caption" says
  // nothing about "get_Caption". A name that was not refused is ignored.
  void allow(const std::string &member) { refused_.erase(member); }

  HRESULT GetTypeInfoCount(host::com::UINT *count) override;
  HRESULT GetTypeInfo(host::com::UINT index, host::com::LCID lcid,
                      host::com::ITypeInfo **info) override;
  HRESULT GetIDsOfNames(host::com::REFIID riid, host::com::LPOLESTR *names, host::com::UINT count,
                        host::com::LCID lcid, host::com::DISPID *ids) override;
  // Late-bound callers arrive here with a DISPID from GetIDsOfNames, so the member's name is not
  // among the arguments.
  HRESULT Invoke(host::com::DISPID id, host::com::REFIID riid, host::com::LCID lcid,
                 host::com::WORD flags, host::com::DISPPARAMS *params, VARIANT *result,
                 host::com::EXCEPINFO *exception, host::com::UINT *argumentError) override;

  HRESULT get_Name(BSTR *name) override;
  HRESULT get_Version(BSTR *version) override;
  HRESULT get_Caption(BSTR *caption) override;
  HRESULT put_Caption(BSTR caption) override;
  HRESULT get_Visible(VARIANT_BOOL *visible) override;
  HRESULT put_Visible(VARIANT_BOOL visible) override;
  HRESULT Activate() override;
  // By the COM rule, an object handed out through a ** argument carries a reference that the
  // caller has to release.
  HRESULT get_Documents(host::word::automation::Documents **documents) override;
  HRESULT get_Windows(host::word::automation::Windows **windows) override;
  HRESULT get_ActiveDocument(host::word::automation::Document **document) override;
  HRESULT get_ActiveWindow(host::word::automation::Window **window) override;
  HRESULT get_Selection(host::word::automation::Selection **selection) override;
  HRESULT get_Options(host::word::automation::Options **options) override;
  HRESULT get_System(host::word::automation::System **system) override;
  HRESULT get_WordBasic(host::com::IDispatch **wordBasic) override;
  HRESULT get_FontNames(host::word::automation::FontNames **names) override;
  HRESULT get_AddIns(host::word::automation::AddIns **addIns) override;
  HRESULT get_ScreenUpdating(VARIANT_BOOL *updating) override;
  HRESULT put_ScreenUpdating(VARIANT_BOOL updating) override;
  HRESULT ScreenRefresh() override;
  HRESULT get_PrintPreview(VARIANT_BOOL *preview) override;
  HRESULT put_PrintPreview(VARIANT_BOOL preview) override;
  HRESULT get_WindowState(LONG *state) override;
  HRESULT put_WindowState(LONG state) override;
  HRESULT get_UserInitials(BSTR *initials) override;
  HRESULT put_UserInitials(BSTR initials) override;
  HRESULT get_DefaultSaveFormat(BSTR *format) override;
  HRESULT put_DefaultSaveFormat(BSTR format) override;
  HRESULT get_StatusBar(BSTR *text) override;
  HRESULT put_StatusBar(BSTR text) override;
  // The macro's name, thirty arguments and the result: the list must repeat the interface's
  // exactly, or override does not compile.
  HRESULT Run(BSTR MacroName, VARIANT *a1, VARIANT *a2, VARIANT *a3, VARIANT *a4, VARIANT *a5,
              VARIANT *a6, VARIANT *a7, VARIANT *a8, VARIANT *a9, VARIANT *a10, VARIANT *a11,
              VARIANT *a12, VARIANT *a13, VARIANT *a14, VARIANT *a15, VARIANT *a16, VARIANT *a17,
              VARIANT *a18, VARIANT *a19, VARIANT *a20, VARIANT *a21, VARIANT *a22, VARIANT *a23,
              VARIANT *a24, VARIANT *a25, VARIANT *a26, VARIANT *a27, VARIANT *a28, VARIANT *a29,
              VARIANT *a30, VARIANT *result) override;
  HRESULT get_CommandBars(host::word::automation::CommandBars **bars) override;
  HRESULT get_CustomizationContext(host::com::IDispatch **context) override;
  HRESULT put_CustomizationContext(host::com::IDispatch *context) override;

private:
  // Looks the member up at each call, so refuse and allow take effect at once. For a refused
  // member the call is not run at all: Word sees nothing, and output arguments stay as they were
  // on entry to pass. The code is returned unchecked, so refusing with S_OK would skip the call
  // and still report success.
  template <class Call> HRESULT pass(const char *member, Call &&call) {
    auto found = refused_.find(member);
    return found != refused_.end() ? found->second : call();
  }

  host::com::ComPtr<Application> real_;
  // One code for each refused member: refusing the same name again replaces its code, and one
  // allow lifts it however often it was refused.
  std::map<std::string, HRESULT> refused_;
};

} // namespace kivo_test
