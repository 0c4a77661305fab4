// A style's own definition in a package's styles part: the character formatting it gives, read
// and changed in place, so that what a document's Styles collection sets is saved with it.
#pragma once

#include "host/word/docx/package.h"
#include "host/word/model/formats.h"

#include <optional>
#include <string>

namespace host::word::docx {

struct StyleIdentity {
  std::string id;      // the style id of the part
  std::u16string name; // the name stored in the part ("annotation reference")
  bool character = false;
};

// The built-in style of Word's identifier: -1 Normal, -31 comment text, -40 comment reference;
// none for the others.
[[nodiscard]] std::optional<StyleIdentity> builtInStyle(long identifier);
// The paragraph or character style of that name (as stored or as shown) in the package.
[[nodiscard]] std::optional<StyleIdentity> namedStyle(Package &package, const std::u16string &name);
// The formatting the style gives before any direct formatting.
[[nodiscard]] CharFormat definedFormat(Package &package, const StyleIdentity &style);
// Changes the style's own run properties; a style the part lacks is defined first. Properties
// the model does not hold stay as they are.
void changeDefinition(Package &package, const StyleIdentity &style, const CharFormatChange &change);

} // namespace host::word::docx
