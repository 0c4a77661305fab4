#include "host/word/docx/relationship_cleanup.h"

#include <algorithm>
#include <set>

namespace host::word::docx {

namespace {

std::set<std::string> referencedIds(const pugi::xml_document &document) {
  std::set<std::string> ids;
  struct Collect : pugi::xml_tree_walker {
    std::set<std::string> *ids;
    bool for_each(pugi::xml_node &node) override {
      for (pugi::xml_attribute attribute : node.attributes())
        if (std::string_view(attribute.name()).starts_with("r:"))
          ids->insert(attribute.value());
      return true;
    }
  } walker;
  walker.ids = &ids;
  const_cast<pugi::xml_document &>(document).traverse(walker);
  return ids;
}

bool reachedByAny(const Package &package, const std::string &target) {
  auto reaches = [&](const std::string &source) {
    const Relationships *relationships = package.findRelationships(source);
    if (!relationships)
      return false;
    for (const Relationship &item : relationships->all())
      if (!item.external && resolveTarget(source, item.target) == target)
        return true;
    return false;
  };
  if (reaches(""))
    return true;
  for (const std::string &part : package.partNames())
    if (reaches(part))
      return true;
  return false;
}

} // namespace

void dropUnusedRelationships(Package &package, const std::string &part) {
  if (!package.hasPart(part) || !package.findRelationships(part))
    return;
  Relationships &relationships = package.relationships(part);
  auto droppable = [](const Relationship &item) {
    return item.type == reltype::kImage || item.type == reltype::kHyperlink;
  };
  // Without pictures or hyperlinks there is nothing to drop, and no need to walk the part.
  if (std::none_of(relationships.all().begin(), relationships.all().end(), droppable))
    return;
  const std::set<std::string> used = referencedIds(package.xml(part));
  std::vector<Relationship> dropped;
  for (const Relationship &item : relationships.all())
    if (droppable(item) && !used.count(item.id))
      dropped.push_back(item);
  for (const Relationship &item : dropped) {
    relationships.remove(item.id);
    if (item.external)
      continue;
    const std::string target = resolveTarget(part, item.target);
    if (package.hasPart(target) && !reachedByAny(package, target))
      package.removePart(target);
  }
}

} // namespace host::word::docx
