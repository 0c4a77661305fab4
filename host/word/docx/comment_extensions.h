// Reading what the parts beside the comments part (extended state, durable ids, extensible
// data) hold for each comment, so that a comment keeps its entries there and no other comment
// gets any. The parts are outside input: an entry that names no comment, or names one already
// named, is passed over, and a part that does not parse counts as absent.
#pragma once

#include "host/word/docx/package.h"
#include "host/word/model/records.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace host::word::docx {

class CommentExtensionsRead {
public:
  // Reads the companion parts of the main part `main`; their trees are dropped once read.
  CommentExtensionsRead(Package &package, const std::string &main);

  // The entries for `comment`, an element of the comments part, found by the id of its last
  // paragraph; none when they were given to a comment before. A reply keeps the key of its
  // parent, and a comment a reply names its own.
  CommentExtensions take(const pugi::xml_node &comment);

private:
  std::map<std::string, CommentExtensions> byParaId_;
  std::set<std::uint32_t> parents_; // keys the replies name
};

// The value of a paragraph id (eight hexadecimal digits) as entries key comments with; 0 for
// anything else.
std::uint32_t paraIdKey(std::string_view id);

} // namespace host::word::docx
