#include "host/word/docx/repeated_properties.h"

#include <cstring>

namespace host::word::docx {

namespace {

// True when every child of `properties` is an element holding attributes only.
bool flat(const pugi::xml_node &properties) {
  for (pugi::xml_node child = properties.first_child(); child; child = child.next_sibling())
    if (child.type() != pugi::node_element || child.first_child())
      return false;
  return true;
}

// Takes `text` and its NUL off the front of `key`, if it starts with them.
bool takeFrom(const char *&key, const char *end, const char *text) {
  const std::size_t size = std::strlen(text) + 1;
  if (static_cast<std::size_t>(end - key) < size || std::memcmp(key, text, size) != 0)
    return false;
  key += size;
  return true;
}

} // namespace

std::optional<std::uint32_t> RepeatedProperties::find(const pugi::xml_node &properties) const {
  if (!value_)
    return std::nullopt;
  const char *key = key_.data();
  const char *end = key + key_.size();
  for (pugi::xml_node child = properties.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || child.first_child() ||
        !takeFrom(key, end, child.name()))
      return std::nullopt;
    for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
         attribute = attribute.next_attribute())
      if (!takeFrom(key, end, attribute.name()) || !takeFrom(key, end, attribute.value()))
        return std::nullopt;
    if (!takeFrom(key, end, ""))
      return std::nullopt;
  }
  if (key != end)
    return std::nullopt;
  return value_;
}

void RepeatedProperties::remember(const pugi::xml_node &properties, std::uint32_t value) {
  forget();
  if (!flat(properties))
    return;
  auto add = [this](const char *text) { key_.append(text, std::strlen(text) + 1); };
  for (pugi::xml_node child = properties.first_child(); child; child = child.next_sibling()) {
    add(child.name());
    for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      add(attribute.name());
      add(attribute.value());
    }
    add("");
  }
  value_ = value;
}

void RepeatedProperties::forget() {
  key_.clear();
  value_.reset();
}

} // namespace host::word::docx
