// Visiting every element of a parsed part: the story writers and checks walk whole parts, and
// pugixml's own walker keeps that free of recursion however deep the file nests.
#pragma once

#include <pugixml.hpp>

namespace host::word::docx {

// Calls `visit` on every element of the subtree of `root` (`root` too, when it is one).
template <typename Visit> void forEachElement(pugi::xml_node root, Visit visit) {
  struct Walker : pugi::xml_tree_walker {
    Visit *visit;
    bool for_each(pugi::xml_node &node) override {
      if (node.type() == pugi::node_element)
        (*visit)(node);
      return true;
    }
  } walker;
  walker.visit = &visit;
  if (root.type() == pugi::node_element)
    visit(root);
  root.traverse(walker);
}

} // namespace host::word::docx
