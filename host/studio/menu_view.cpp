/*
 * Reads a Word menu bar through COM into nested JSON: menuView fetches the active bar's controls,
 * and controlsView calls itself for each pop-up among them. The result is a snapshot, with no COM
 * pointer left in it.
 */
#include "host/studio/menu_view.h"

#include "host/com/bstr.h"
#include "host/word/interfaces/word_calls.h"

namespace host::studio {

using namespace host::word::automation;
using host::com::ComPtr;
using host::com::Variant;
using nlohmann::json;

namespace {

json controlsView(CommandBarControls *controls) {
  json items = json::array();
  const LONG count = wordGet(controls, &CommandBarControls::get_Count);
  // Office collections count from 1, so the last control is at `count` itself.
  for (LONG i = 1; i <= count; ++i) {
    Variant index(i);
    ComPtr<CommandBarControl> control = wordGet(controls, &CommandBarControls::Item, index.get());
    json item = {
        {"caption", host::com::utf8FromUtf16(wordGet(control, &CommandBarControl::get_Caption))},
        {"tag", host::com::utf8FromUtf16(wordGet(control, &CommandBarControl::get_Tag))},
        {"enabled", wordGet(control, &CommandBarControl::get_Enabled) != 0}};
    ComPtr<CommandBarPopup> popup;
    // The query's success is what tells a submenu from a plain item, which gets no "items" key.
    if (SUCCEEDED(control->QueryInterface(CommandBarPopup::iid, popup.putVoid()))) {
      item["items"] = controlsView(wordGet(popup, &CommandBarPopup::get_Controls).get());
      // Emptiness passes upward: a pop-up holding nothing but empty pop-ups gets an empty list too
      // and is dropped.
      if (item["items"].empty())
        continue;
    }
    items.push_back(std::move(item));
  }
  return items;
}

} // namespace

json menuView(Application *application) {
  const ComPtr<CommandBar> bar =
      wordGet(wordGet(application, &Application::get_CommandBars), &CommandBars::get_ActiveMenuBar);
  return controlsView(wordGet(bar, &CommandBar::get_Controls).get());
}

} // namespace host::studio
