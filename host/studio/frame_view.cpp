/*
 * Describes this thread's visible frame windows as JSON for the page. frameViews walks the
 * windows, keeps those that isShownFrame accepts and windowPrompt can describe, and adds each
 * one's handle and menu. menuBarView must send the frame its pop-up messages before menuItems
 * reads the menu, since item states are read only once.
 */
#include "host/studio/frame_view.h"

#include "host/studio/web_user.h"
#include "host/ui/accelerators.h"
#include "host/ui/control_classes.h"
#include "host/ui/frame.h"
#include "host/ui/menu.h"
#include "host/ui/window_system.h"

#include <map>

namespace host::studio {

using host::ui::HMENU;
using host::ui::HWND;
using host::ui::UINT;
using nlohmann::json;

namespace {

// An entry holds either "items", filled by recursion, or "id" with "key" when an accelerator
// matches. "disabled" and "checked" are written only when true, so their absence means false.
json menuItems(HMENU menu, const std::map<UINT, std::string> &keys) {
  json items = json::array();
  const int count = host::ui::GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    const UINT state =
        host::ui::GetMenuState(menu, static_cast<UINT>(position), host::ui::MF_BYPOSITION);
    if (state & host::ui::MF_SEPARATOR) {
      items.push_back({{"separator", true}});
      continue;
    }
    json item = {{"text", host::ui::GetMenuString(menu, static_cast<UINT>(position),
                                                  host::ui::MF_BYPOSITION)}};
    if (HMENU popup = host::ui::GetSubMenu(menu, position)) {
      item["items"] = menuItems(popup, keys);
    } else {
      const UINT id = host::ui::GetMenuItemID(menu, position);
      item["id"] = id;
      if (auto key = keys.find(id); key != keys.end())
        item["key"] = key->second;
    }
    if (state & (host::ui::MF_GRAYED | host::ui::MF_DISABLED))
      item["disabled"] = true;
    if (state & host::ui::MF_CHECKED)
      item["checked"] = true;
    items.push_back(std::move(item));
  }
  return items;
}

} // namespace

bool isShownFrame(HWND window) {
  return host::ui::IsWindow(window) && host::ui::GetClassName(window) == host::ui::WC_FRAME &&
         host::ui::IsWindowVisible(window) && host::ui::IsWindowOnCurrentThread(window);
}

json menuBarView(HWND frame) {
  const HMENU bar = host::ui::GetMenu(frame);
  if (bar == 0)
    return json::array();
  std::map<UINT, std::string> keys;
  // A window object that is no CFrameWnd yields no keys, yet its menu is still listed. When two
  // accelerators share a command, emplace keeps the first.
  if (const auto *owner =
          dynamic_cast<const host::ui::CFrameWnd *>(host::ui::GetWindowObject(frame)))
    for (const host::ui::ACCEL &accel : host::ui::CopyAcceleratorTable(owner->GetAccelerators()))
      keys.emplace(accel.cmd, host::ui::acceleratorKeyText(accel));
  // Each pop-up is brought up to date as when it opens.
  const int count = host::ui::GetMenuItemCount(bar);
  // Handling the message may destroy the frame, so it is checked before each pop-up and again
  // before the menu is read. Only the bar's direct pop-ups get the message.
  for (int position = 0; position < count && host::ui::IsWindow(frame); ++position)
    if (HMENU popup = host::ui::GetSubMenu(bar, position))
      host::ui::SendMessage(frame, host::ui::WM_INITMENUPOPUP, popup,
                            host::ui::MAKELPARAM(static_cast<host::ui::WORD>(position), 0));
  return host::ui::IsWindow(frame) ? menuItems(bar, keys) : json::array();
}

json frameViews() {
  json frames = json::array();
  host::ui::EnumWindows([&](HWND window) {
    // Returning true continues the enumeration, so a skipped window does not cut off those after
    // it.
    if (!isShownFrame(window))
      return true;
    json shown = windowPrompt(window);
    if (shown.is_null())
      return true;
    shown["kind"] = "frame";
    shown["handle"] = window;
    shown["menu"] = menuBarView(window);
    frames.push_back(std::move(shown));
    return true;
  });
  return frames;
}

} // namespace host::studio
