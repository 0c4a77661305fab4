/*
 * Drops picture and hyperlink relationships whose ids a part no longer mentions, then removes the
 * parts that nothing in the package reaches any more. The ids in use come either from a walk over
 * the part's tree or from the caller, and both ways end in the same removal. Relationships of
 * other types stay even when no id mentions them.
 */
#include "host/word/docx/relationship_cleanup.h"

#include "host/word/docx/element_walk.h"

#include <algorithm>
#include <set>

namespace host::word::docx {

namespace {

// The parts some relationship of the package reaches.
std::set<std::string> reachedParts(const Package &package) {
  std::set<std::string> reached;
  auto note = [&](const std::string &source) {
    if (const Relationships *relationships = package.findRelationships(source))
      for (const Relationship &item : relationships->all())
        if (!item.external)
          reached.insert(resolveTarget(source, item.target));
  };
  // The empty name stands for the package itself, whose own relationships reach parts too.
  note("");
  for (const std::string &part : package.partNames())
    note(part);
  return reached;
}

bool droppable(const Relationship &item) {
  return item.type == reltype::kImage || item.type == reltype::kHyperlink;
}

} // namespace

// Goes by the r: prefix alone, so r:id, r:embed and r:link all count as uses.
void noteElementReferences(const pugi::xml_node &element, std::set<std::string> &ids) {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute())
    if (std::string_view(attribute.name()).starts_with("r:"))
      ids.insert(attribute.value());
}

void noteRelationshipReferences(pugi::xml_node root, std::set<std::string> &ids) {
  forEachElement(root, [&](pugi::xml_node node) { noteElementReferences(node, ids); });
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
  std::set<std::string> dropped;
  std::vector<std::string> droppedTargets;
  for (const Relationship &item : relationships.all())
    if (droppable(item) && !used.count(item.id)) {
      dropped.insert(item.id);
      // Resolved now, since the item is gone after the removal; an external target has no part to
      // remove.
      if (!item.external)
        droppedTargets.push_back(resolveTarget(part, item.target));
    }
  if (dropped.empty())
    return;
  // Must come before reachedParts, or the dropped relationships would still count as reaching
  // their targets.
  relationships.remove(dropped);
  if (droppedTargets.empty())
    return;
  // What the package still reaches is gathered once, however many relationships went.
  const std::set<std::string> reached = reachedParts(package);
  // An image that another relationship still reaches stays; hasPart is asked each time because two
  // dropped relationships may share a target.
  for (const std::string &target : droppedTargets)
    if (package.hasPart(target) && !reached.contains(target))
      package.removePart(target);
}

} // namespace host::word::docx
