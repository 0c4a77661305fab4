// Where the main story's XML goes as it is written: deflated text, with what goes out noted on
// the way (the namespace prefixes it uses, the relationships it refers to) and its ids
// renumbered, in document order.
#pragma once

#include "host/word/docx/deflated_text.h"
#include "host/word/docx/unique_ids.h"
#include "host/word/docx/xml_namespaces.h"
#include "host/word/docx/xml_part.h"

#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host::word::docx {

class StoryOutput {
public:
  StoryOutput(TextDeflater &text, UsedPrefixes &used, StoryIdRenumbering &ids,
              std::set<std::string> &references)
      : text_(text), printer_(text), used_(used), ids_(ids), references_(references) {}

  // Writes out the children of `blocks` and takes them out of the tree.
  void writeBlocks(pugi::xml_node blocks);
  // A streamed table's start tag (`start`) or end tag. It carries no attribute.
  void writeTag(pugi::xml_node element, bool start);
  // Writes out text made straight, whose elements are all of the w: namespace, which the part
  // declares whatever it holds, and carry no id to renumber nor relationship.
  void writeText(std::string_view xml) { text_.append(xml); }

  // Appends `node` and its subtree to `out`, noted and renumbered as if written out.
  void appendNode(std::string &out, pugi::xml_node node);
  // The same for a node that a cache keeps and hands out again and again (properties printed
  // once per format): one without ids to renumber is noted once and printed once.
  void appendShared(std::string &out, pugi::xml_node node);

  // Whether the attributes an element takes from `shellXml` (kept attributes of a row or a
  // paragraph, as an empty element) can be written straight: a shell with children, or with an
  // attribute twice, is left to the tree.
  bool writesShellStraight(const std::string &shellXml) {
    return shellXml.empty() || shell(shellXml).straight;
  }
  // Appends those attributes, printed, each after a blank; a paragraph id is renumbered.
  void appendShellAttributes(std::string &out, const std::string &shellXml);

private:
  void note(pugi::xml_node root);

  struct Shell {
    bool straight = false;
    struct Attribute {
      std::string name, value, printed; // printed: the value escaped
    };
    std::vector<Attribute> attributes;
  };
  // The shell parsed, its prefixes and references noted, once for each text.
  const Shell &shell(const std::string &shellXml);

  TextDeflater &text_;
  XmlTextWriter<TextDeflater> printer_;
  UsedPrefixes &used_;
  StoryIdRenumbering &ids_;
  std::set<std::string> &references_;
  // The printed shared nodes that renumbering leaves as they are, noted already.
  std::unordered_map<const void *, std::string> shared_;
  pugi::xml_document scratch_;
  std::unordered_map<std::string, Shell> shells_;
};

} // namespace host::word::docx
