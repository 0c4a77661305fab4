/*
 * Plays Word's part towards its COM add-ins: it finds those registered for the current user,
 * creates and starts them, and later shuts them down. connect keeps the add-ins that accepted the
 * connection in addIns_, and disconnect works from that list, so the two calls belong in pairs.
 * clickMenuControl does not use that state: it searches the active menu bar of the application it
 * is given and executes the control it finds.
 */
#include "host/app/com_road.h"

#include "host/com/bstr.h"
#include "host/com/class_registry.h"
#include "host/com/hresult.h"
#include "host/win32/registry.h"
#include "host/word/interfaces/word_calls.h"

namespace host::app {

using namespace host::com;
using namespace host::win32;
using host::word::automation::IDTExtensibility2;

namespace {

// Bit 1 of LoadBehavior: load at Word's start.
constexpr DWORD kLoadAtStartup = 1;

// A missing key, a missing value or one that is not a DWORD gives 0, which connect takes as not to
// be loaded.
DWORD loadBehavior(const std::string &addIn) {
  HKEY key = 0;
  const std::string path = std::string(kWordAddInsKey) + "\\" + addIn;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueEx(key, "LoadBehavior", nullptr, &type, reinterpret_cast<BYTE *>(&value),
                      &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    value = 0;
  RegCloseKey(key);
  return value;
}

using namespace host::word::automation;

// A caption as a person reads it: no '&' marks, no closing "...".
std::u16string plainCaption(std::u16string caption) {
  // "&Insert Report..." becomes "Insert Report"; all closing full stops go, however many there
  // are.
  std::erase(caption, u'&');
  while (caption.ends_with(u"."))
    caption.pop_back();
  return caption;
}

// Searches depth first and answers the first match, or null. A popup can match by tag but not by
// caption: with byCaption a submenu of the same name is passed over and its own controls are
// searched.
ComPtr<CommandBarControl> controlWith(CommandBarControls *controls, const std::u16string &text,
                                      bool byCaption) {
  const LONG count = wordGet(controls, &CommandBarControls::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    Variant index(i);
    ComPtr<CommandBarControl> control = wordGet(controls, &CommandBarControls::Item, index.get());
    ComPtr<CommandBarPopup> popup;
    const bool isPopup = SUCCEEDED(control->QueryInterface(CommandBarPopup::iid, popup.putVoid()));
    if (byCaption ? !isPopup && plainCaption(wordGet(control, &CommandBarControl::get_Caption)) ==
                                    plainCaption(text)
                  : wordGet(control, &CommandBarControl::get_Tag) == text)
      return control;
    if (isPopup) {
      if (auto found =
              controlWith(wordGet(popup, &CommandBarPopup::get_Controls).get(), text, byCaption))
        return found;
    }
  }
  return nullptr;
}

} // namespace

// With byCaption, tag holds the caption to look for. When no control is found, error says so and
// nothing is executed.
bool clickMenuControl(Application *application, const std::string &tag, std::string &error,
                      bool byCaption) {
  const ComPtr<CommandBar> bar =
      wordGet(wordGet(application, &Application::get_CommandBars), &CommandBars::get_ActiveMenuBar);
  const ComPtr<CommandBarControl> control =
      controlWith(wordGet(bar, &CommandBar::get_Controls).get(), utf16FromUtf8(tag), byCaption);
  if (control == nullptr) {
    error = byCaption ? "no control of the menu bar reads \"" + tag + "\""
                      : "no control of the menu bar has the tag " + tag;
    return false;
  }
  wordCall(control, &CommandBarControl::Execute);
  return true;
}

bool ComAddIns::connect(host::word::automation::Application *application, std::string &error) {
  std::string failures;
  for (const std::string &name : readRegistrySubKeys(HKEY_CURRENT_USER, kWordAddInsKey)) {
    // A LoadBehavior of 3 has the bit set and loads; 2 does not.
    if ((loadBehavior(name) & kLoadAtStartup) == 0)
      continue;
    ComPtr<IDTExtensibility2> addIn;
    HRESULT result = createInstance(utf16FromUtf8(name), addIn, CLSCTX_INPROC_SERVER);
    if (SUCCEEDED(result))
      result = addIn->OnConnection(application, host::word::automation::ext_cm_Startup, nullptr,
                                   nullptr);
    // A failed add-in is noted and left out of addIns_, so it gets no shutdown calls and does not
    // stop the others.
    if (FAILED(result)) {
      failures += (failures.empty() ? "" : "; ") + name + ": " + hresultText(result);
      continue;
    }
    (void)addIn->OnAddInsUpdate(nullptr);
    (void)addIn->OnStartupComplete(nullptr);
    addIns_.push_back(addIn);
  }
  // One connected add-in is enough for success; the failures of others are then not reported.
  if (!addIns_.empty())
    return true;
  error = failures.empty() ? "no add-in is registered with Word (run kivo register first)"
                           : "the add-in could not be connected: " + failures;
  return false;
}

void ComAddIns::disconnect() {
  // Two passes, so that all add-ins hear of the shutdown before the first is disconnected.
  for (const auto &addIn : addIns_)
    (void)addIn->OnBeginShutdown(nullptr);
  for (const auto &addIn : addIns_)
    (void)addIn->OnDisconnection(host::word::automation::ext_dm_HostShutdown, nullptr);
  addIns_.clear();
}

} // namespace host::app
