#include "host/word/docx/read_parts_release.h"

namespace host::word::docx {

namespace {

pugi::xml_node shellOf(pugi::xml_node parent, const pugi::xml_node &element) {
  pugi::xml_node shell = parent.append_child(element.name());
  for (const pugi::xml_attribute &attribute : element.attributes())
    shell.append_copy(attribute);
  return shell;
}

// Replaces the part `name` by a copy of its tree in which the root's children are what
// `keepChildren` puts in the root's shell: what stays is copied out, and the tree goes at once
// rather than a node at a time.
template <class KeepChildren>
void keepShell(Package &package, const std::string &name, const KeepChildren &keepChildren) {
  const pugi::xml_document &read = package.xml(name);
  const pugi::xml_node root = read.document_element();
  pugi::xml_document kept;
  for (const pugi::xml_node &node : read.children())
    if (node != root)
      kept.append_copy(node);
    else
      keepChildren(root, shellOf(kept, root));
  package.setBytes(name, serializeXmlPart(kept));
}

} // namespace

void releaseMainStory(Package &package) {
  keepShell(package, package.mainPart(), [](const pugi::xml_node &root, pugi::xml_node shell) {
    const pugi::xml_node body = root.child("w:body");
    const pugi::xml_node section = body.last_child();
    const bool keepSection = std::string_view(section.name()) == "w:sectPr";
    for (const pugi::xml_node &child : root.children())
      if (child != body)
        shell.append_copy(child);
      else if (pugi::xml_node bodyShell = shellOf(shell, body); keepSection)
        bodyShell.append_copy(section);
  });
}

} // namespace host::word::docx
