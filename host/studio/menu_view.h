// The menus of Word's active menu bar as the page draws them: each pop-up with its items'
// captions, tags and whether each is enabled now (as the add-in's last update left it). Pop-ups
// without items (Word's standard menus, empty here) are left out.
#pragma once

#include "host/word/interfaces/word_object_model.h"

#include <nlohmann/json.hpp>

namespace host::studio {

[[nodiscard]] nlohmann::json menuView(host::word::automation::Application *application);

} // namespace host::studio
