/*
 * Answers the shared-services calls with fixed replies, COM errors and message boxes. Incoming COM
 * texts become UTF-8 through text(), which takes null as empty, and most messages then go through
 * show() under one common caption. Texts handed out are allocated by newText() and belong to the
 * caller.
 */
#include "host/components/interfaces/sarvex_objects.h"

#include "host/com/hresult.h"
#include "host/ui/message_box.h"

#include <cstdio>

namespace CorvaneSarvex {

namespace {

// The caption of every box except errorDialog's, which takes its own from the caller.
constexpr char kCaption[] = "Shared services";

std::string text(BSTR value) {
  return value == nullptr ? std::string() : host::com::utf8FromUtf16(value);
}

BSTR newText(const std::string &utf8) {
  return host::com::SysAllocString(host::com::utf16FromUtf8(utf8).c_str());
}

// The pressed button is ignored because the callers here offer only OK.
void show(const std::string &message, unsigned type) {
  (void)host::ui::MessageBox(0, message, kCaption, type);
}

} // namespace

// Copies the product id, so the caller keeps its BSTR and may free it afterwards.
SarvexObjects::SarvexObjects(BSTR productId, float version)
    : productId_(productId == nullptr ? std::u16string() : std::u16string(productId)),
      version_(version) {}

SarvexObjects::~SarvexObjects() = default;

void SarvexObjects::AboutSarvex() {
  // A virtual call, so a derived class can supply the name. Its result is freed below, so an
  // override must return a newly allocated text, never a shared one.
  BSTR name = ProductName();
  char number[32];
  // One decimal is kept: 1.5 shows as "1.5" and 2 as "2.0".
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(version_));
  show(text(name) + " " + number + " (" + host::com::utf8FromUtf16(productId_) +
           ") uses the shared services.",
       host::ui::MB_OK | host::ui::MB_ICONINFORMATION);
  host::com::SysFreeString(name);
}

bool SarvexObjects::IsExtendedHelpAvailable() { return false; }

// Throws instead of returning a code; a caller can ask IsExtendedHelpAvailable first to avoid the
// exception.
void SarvexObjects::InvokeExtendedHelp() {
  throw host::com::ComError(host::com::E_NOTIMPL, host::com::IID_NULL,
                            u"The extended help is not installed.");
}

bool SarvexObjects::IsSynchronizerAvailable() { return false; }

void SarvexObjects::InvokeSynchronizer() {
  throw host::com::ComError(host::com::E_NOTIMPL, host::com::IID_NULL,
                            u"The synchronizer is not installed.");
}

bool SarvexObjects::IsCommonUIAvailable() { return false; }

void SarvexObjects::DisplayError(BSTR message) {
  show(text(message), host::ui::MB_OK | host::ui::MB_ICONSTOP);
}

BSTR SarvexObjects::PathToMWLP() { return newText(""); }
BSTR SarvexObjects::ProductName() { return newText(""); }
BSTR SarvexObjects::Tool() { return newText(""); }
BSTR SarvexObjects::Item() { return newText(""); }
BSTR SarvexObjects::Operation() { return newText(""); }
BSTR SarvexObjects::Request() { return newText(""); }

void SarvexObjects::errorReport(BSTR message) {
  show(text(message), host::ui::MB_OK | host::ui::MB_ICONEXCLAMATION);
}

void SarvexObjects::errorDialog(BSTR caption, BSTR message) {
  (void)host::ui::MessageBox(0, text(message), text(caption),
                             host::ui::MB_OK | host::ui::MB_ICONSTOP);
}

void DisplayError(const host::com::ComError &error) {
  const std::string description = host::com::utf8FromUtf16(error.Description());
  show(description.empty() ? error.ErrorMessage() : description,
       host::ui::MB_OK | host::ui::MB_ICONSTOP);
}

} // namespace CorvaneSarvex
