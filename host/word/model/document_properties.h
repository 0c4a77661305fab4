// Built-in and custom document properties as Office keeps them: a type code and a value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace host::word {

// Office property type codes.
namespace property_type {
inline constexpr int Number = 1;
inline constexpr int Boolean = 2;
inline constexpr int Date = 3; // the value is an OLE date (double)
inline constexpr int String = 4;
inline constexpr int Float = 5;
} // namespace property_type

// Built-in property numbers the engine keeps.
namespace builtin_property {
inline constexpr int Title = 1;
inline constexpr int Subject = 2;
inline constexpr int Author = 3;
inline constexpr int Keywords = 4;
inline constexpr int Comments = 5;
inline constexpr int LastPrintTime = 10;
inline constexpr int CreationTime = 11;
inline constexpr int LastSaveTime = 12;
} // namespace builtin_property

using PropertyValue = std::variant<std::u16string, std::int32_t, double, bool>;

struct DocumentProperty {
  std::u16string name;
  int type = property_type::String;
  PropertyValue value = std::u16string();
  bool operator==(const DocumentProperty &) const = default;
};

struct DocumentProperties {
  std::map<int, DocumentProperty> builtIn; // by built-in number
  std::vector<DocumentProperty> custom;    // in the order added
};

} // namespace host::word
