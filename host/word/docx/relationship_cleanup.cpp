#include "host/word/docx/relationship_cleanup.h"

#include "host/word/docx/element_walk.h"

#include <algorithm>
#include <set>

namespace host::word::docx {

namespace {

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

bool droppable(const Relationship &item) {
  return item.type == reltype::kImage || item.type == reltype::kHyperlink;
}

} // namespace

void noteRelationshipReferences(pugi::xml_node root, std::set<std::string> &ids) {
  forEachElement(root, [&](pugi::xml_node node) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute())
      if (std::string_view(attribute.name()).starts_with("r:"))
        ids.insert(attribute.value());
  });
}

void dropUnusedRelationships(Package &package, const std::string &part) {
  if (!package.hasPart(part) || !package.findRelationships(part))
    return;
  const Relationships &relationships = package.relationships(part);
  // Without pictures or hyperlinks there is nothing to drop, and no need to walk the part.
  if (std::none_of(relationships.all().begin(), relationships.all().end(), droppable))
    return;
  std::set<std::string> used;
  noteRelationshipReferences(package.xml(part), used);
  dropUnusedRelationships(package, part, used);
}

void dropUnusedRelationships(Package &package, const std::string &part,
                             const std::set<std::string> &used) {
  if (!package.hasPart(part) || !package.findRelationships(part))
    return;
  Relationships &relationships = package.relationships(part);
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
