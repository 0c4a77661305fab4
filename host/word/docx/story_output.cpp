/*
 * Sends story XML to the deflater or into a caller's string, noting the prefixes and relationships
 * of each tree and renumbering its ids before it is printed. Properties and attribute shells that
 * recur are cached as printed text and noted on first use. Ids are settled as pieces pass through,
 * so callers must hand them over in document order.
 */
#include "host/word/docx/story_output.h"

#include "host/word/docx/element_walk.h"
#include "host/word/docx/kept_properties.h"
#include "host/word/docx/printed_text.h"
#include "host/word/docx/relationship_cleanup.h"

namespace host::word::docx {

namespace {

// Whether renumbering would change or drop anything in the subtree of `root`.
bool holdsRenumberedIds(pugi::xml_node root) {
  // These names must cover whatever renumberElement changes; otherwise appendShared would cache
  // the node and repeat its ids.
  bool holds = false;
  forEachElement(root, [&](pugi::xml_node node) {
    const std::string_view name = node.name();
    holds = holds || node.attribute("w14:paraId") || name == "wp:docPr" ||
            name == "w:bookmarkStart" || name == "w:bookmarkEnd";
  });
  return holds;
}

} // namespace

void StoryOutput::note(pugi::xml_node root) {
  forEachElement(root, [&](pugi::xml_node node) {
    used_.addElement(node);
    noteElementReferences(node, references_);
    ids_.renumberElement(node);
  });
}

void StoryOutput::writeBlocks(pugi::xml_node blocks) {
  for (pugi::xml_node block = blocks.first_child(); block; block = block.next_sibling()) {
    note(block);
    printer_.print(block);
  }
  // Removed only after the loop, which still needs each block's next sibling.
  blocks.remove_children();
}

// Noted at the start tag alone, so that a table is not counted twice.
void StoryOutput::writeTag(pugi::xml_node element, bool start) {
  if (start) {
    used_.addElement(element);
    noteElementReferences(element, references_);
    ids_.renumberElement(element);
  }
  text_.append(std::string(start ? "<" : "</") + element.name() + ">");
}

void StoryOutput::appendNode(std::string &out, pugi::xml_node node) {
  note(node);
  XmlTextWriter printer(out);
  printer.print(node);
}

void StoryOutput::appendShared(std::string &out, pugi::xml_node node) {
  if (!node)
    return;
  // The key is the node's address: a shared node must stay alive and unchanged as long as this
  // output.
  if (const auto found = shared_.find(node.internal_object()); found != shared_.end()) {
    out += found->second;
    return;
  }
  // A copy is renumbered, so the cached original keeps its ids for the next use.
  if (holdsRenumberedIds(node)) {
    appendNode(out, scratch_.append_copy(node));
    scratch_.reset();
    return;
  }
  std::string &printed = shared_[node.internal_object()];
  appendNode(printed, node);
  out += printed;
}

const StoryOutput::Shell &StoryOutput::shell(const std::string &shellXml) {
  if (const auto found = shells_.find(shellXml); found != shells_.end())
    return found->second;
  Shell &shell = shells_[shellXml];
  pugi::xml_document parsed;
  const pugi::xml_node element =
      parseKept(parsed, shellXml) ? parsed.first_child() : pugi::xml_node();
  std::set<std::string_view> names;
  shell.straight = !element.first_child();
  for (pugi::xml_attribute attribute : element.attributes()) {
    // The insert stands first so that it runs for every attribute; it fails on a repeated name,
    // which makes the shell not straight.
    shell.straight = names.insert(attribute.name()).second && shell.straight;
    std::string printed;
    appendEscaped(printed, attribute.value(), true);
    shell.attributes.push_back({attribute.name(), attribute.value(), std::move(printed)});
  }
  // Ids are not renumbered here, because one shell serves many elements.
  if (element) {
    used_.addElement(element);
    noteElementReferences(element, references_);
  }
  return shell;
}

void StoryOutput::appendShellAttributes(std::string &out, const std::string &shellXml) {
  if (shellXml.empty())
    return;
  for (const Shell::Attribute &attribute : shell(shellXml).attributes) {
    // Asked at every use; an id not kept is left out together with its attribute.
    if (attribute.name == "w14:paraId" && !ids_.keepsParagraphId(attribute.value))
      continue;
    out += ' ';
    out += attribute.name;
    out += "=\"";
    out += attribute.printed;
    out += '"';
  }
}

} // namespace host::word::docx
