/*
 * Keeps texts in a map by id; a lookup returns a view into the table's copy, valid while that
 * entry lives.
 */
#include "host/win32/resource_module.h"

namespace host::win32 {

std::optional<std::string_view> StringTable::findString(UINT id) const {
  auto found = strings_.find(id);
  if (found == strings_.end())
    return std::nullopt;
  return std::string_view(found->second);
}

bool StringTable::addString(UINT id, std::string text) {
  return strings_.emplace(id, std::move(text)).second;
}

} // namespace host::win32
