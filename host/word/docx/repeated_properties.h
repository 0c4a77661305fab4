// Properties elements read one after another mostly repeat: the run properties of a story's
// text, those of every comment's text, and the paragraph properties of a long table's cells.
// Telling that an element is the one met last costs a fraction of working out again what it
// gives.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace host::word::docx {

// The key of `properties`: each child's name, then each of its attributes' name and value, every
// one ended by a NUL, and one more NUL where the child ends (no name is empty, so no two elements
// share a key). None when a child holds more than attributes.
std::optional<std::string> propertiesKey(const pugi::xml_node &properties);
// True when `properties` have the key `key`.
bool havePropertiesKey(const pugi::xml_node &properties, std::string_view key);

template <class Value> class RepeatedProperties {
public:
  // The value remembered with the properties met last, when `properties` are the same: the same
  // children, each with the same attributes and values in the same order.
  const Value *find(const pugi::xml_node &properties) const {
    return value_ && havePropertiesKey(properties, key_) ? &*value_ : nullptr;
  }
  // The same, to be updated in place: what the properties gave with something else that changed.
  Value *find(const pugi::xml_node &properties) {
    return value_ && havePropertiesKey(properties, key_) ? &*value_ : nullptr;
  }
  // Remembers `properties` with `value`, in place of those met before. Properties whose children
  // hold more than attributes are not remembered: they are never found.
  void remember(const pugi::xml_node &properties, Value value) {
    forget();
    if (std::optional<std::string> key = propertiesKey(properties)) {
      key_ = std::move(*key);
      value_ = std::move(value);
    }
  }
  void forget() {
    key_.clear();
    value_.reset();
  }

private:
  std::string key_;
  std::optional<Value> value_;
};

} // namespace host::word::docx
