// The modeless frame windows of the UI thread (the Section Wizard's) as the page draws them
// beside the document: each frame's window tree with its handle, by which the page acts on it,
// and its menu bar with each item's state as the frame's update route gives it when the menu
// opens, and the key of the frame's accelerator table that stands for the item.
#pragma once

#include "host/ui/window_messages.h"

#include <nlohmann/json.hpp>

namespace host::studio {

// Whether the window is a frame of this thread that the page shows and may act on.
[[nodiscard]] bool isShownFrame(host::ui::HWND window);
// The shown frames, oldest first.
[[nodiscard]] nlohmann::json frameViews();
// The frame's menu bar: pop-ups with their items, each item's id, text, key and states.
[[nodiscard]] nlohmann::json menuBarView(host::ui::HWND frame);

} // namespace host::studio
