// Properties elements read one after another mostly repeat: the run properties of a story's
// text, and those of every comment's text. Telling that an element is the one met last costs a
// fraction of working out again what it gives.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace host::word::docx {

class RepeatedProperties {
public:
  // The value remembered with the properties met last, when `properties` are the same: the same
  // children, each with the same attributes and values in the same order.
  std::optional<std::uint32_t> find(const pugi::xml_node &properties) const;
  // Remembers `properties` with `value`, in place of those met before. Properties whose children
  // hold more than attributes are not remembered: they are never found.
  void remember(const pugi::xml_node &properties, std::uint32_t value);
  void forget();

private:
  // Each child's name, then each of its attributes' name and value, every one ended by a NUL,
  // and one more NUL where the child ends: no name is empty, so no two elements share a key.
  std::string key_;
  std::optional<std::uint32_t> value_;
};

} // namespace host::word::docx
