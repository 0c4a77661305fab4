// What the page draws a window from: the structured record of a window tree as JSON, with the
// states a person sees and each window's place in its parent's client area, so that the page can
// lay a dialog out as its layout places it. States at their defaults are left out.
#pragma once

#include "host/ui/snapshot.h"

#include <nlohmann/json.hpp>

namespace host::studio {

[[nodiscard]] nlohmann::json windowView(const host::ui::WindowRecord &record);

} // namespace host::studio
