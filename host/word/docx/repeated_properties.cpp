#include "host/word/docx/repeated_properties.h"

#include <cstring>

namespace host::word::docx {

namespace {

// Takes `text` and its NUL off the front of `key`, if it starts with them.
bool takeFrom(std::string_view &key, const char *text) {
  const std::size_t size = std::strlen(text) + 1;
  if (key.size() < size || std::memcmp(key.data(), text, size) != 0)
    return false;
  key.remove_prefix(size);
  return true;
}

} // namespace

std::optional<std::string> propertiesKey(const pugi::xml_node &properties) {
  std::string key;
  auto add = [&key](const char *text) { key.append(text, std::strlen(text) + 1); };
  for (pugi::xml_node child = properties.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || child.first_child())
      return std::nullopt;
    add(child.name());
    for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      add(attribute.name());
      add(attribute.value());
    }
    add("");
  }
  return key;
}

bool havePropertiesKey(const pugi::xml_node &properties, std::string_view key) {
  for (pugi::xml_node child = properties.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || child.first_child() || !takeFrom(key, child.name()))
      return false;
    for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
         attribute = attribute.next_attribute())
      if (!takeFrom(key, attribute.name()) || !takeFrom(key, attribute.value()))
        return false;
    if (!takeFrom(key, ""))
      return false;
  }
  return key.empty();
}

} // namespace host::word::docx
