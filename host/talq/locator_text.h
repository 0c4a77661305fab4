// The text form of a locator: "Source|container arguments|Type|own arguments", each argument
// list "Name=value;Name=value". The first field is the data source and the third the artifact
// type, so callers may split the text at "|"; '%', '|', ';', '=' and control bytes in names and
// values are written as %XX.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::talq {

using LocatorPairs = std::vector<std::pair<std::string, std::string>>;

struct LocatorText {
  std::string source;
  LocatorPairs containerArguments;
  std::string type;
  LocatorPairs ownArguments;
};

std::string formatLocatorText(const LocatorText &locator);
// Raises StoreError naming what is wrong for a text that is not of this form.
LocatorText parseLocatorText(std::string_view text);

} // namespace host::talq
