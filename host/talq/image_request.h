// The property-bag texts of image requests and answers: groups "Name(Key='value' ...)" joined
// by '|', values quoted with '\' escaping '\' and '\''.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace host::talq {

using PropertyGroups = std::map<std::string, std::map<std::string, std::string>>;

// Raises StoreError naming the offset of the first fault.
PropertyGroups parsePropertyText(std::string_view text);
std::string formatPropertyText(const PropertyGroups &groups);

} // namespace host::talq
