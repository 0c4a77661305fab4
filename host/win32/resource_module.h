// A source of string resources, as a module's string table is on Windows: the add-in's own
// compiled table, or a resource library loaded from its file. A module handle points at one.
#pragma once

#include "host/win32/win_types.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host::win32 {

class ResourceModule {
public:
  virtual ~ResourceModule() = default;
  // The text of a string id; nothing when the module has no such string.
  [[nodiscard]] virtual std::optional<std::string_view> findString(UINT id) const = 0;
};

using HINSTANCE = const ResourceModule *;

// A string table held in memory: ids to UTF-8 texts.
class StringTable : public ResourceModule {
public:
  StringTable() = default;
  StringTable(std::initializer_list<std::pair<const UINT, std::string>> strings)
      : strings_(strings) {}

  [[nodiscard]] std::optional<std::string_view> findString(UINT id) const override;
  // False when the id is already taken; the first text stays.
  bool addString(UINT id, std::string text);
  const std::map<UINT, std::string> &strings() const { return strings_; }

private:
  std::map<UINT, std::string> strings_;
};

} // namespace host::win32
