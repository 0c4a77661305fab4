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
  // Every run's properties are asked: the walk ends on what the library gives past the last
  // child (no type) and past the last attribute (no name, which no attribute has).
  for (pugi::xml_node child = properties.first_child();; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_null)
      return key.empty();
    if (type != pugi::node_element || child.first_child() || !takeFrom(key, child.name()))
      return false;
    for (pugi::xml_attribute attribute = child.first_attribute();;
         attribute = attribute.next_attribute()) {
      const char *name = attribute.name();
      if (!*name)
        break;
      if (!takeFrom(key, name) || !takeFrom(key, attribute.value()))
        return false;
    }
    // The NUL that ends the child.
    if (key.empty() || key.front() != '\0')
      return false;
    key.remove_prefix(1);
  }
}

} // namespace host::word::docx
