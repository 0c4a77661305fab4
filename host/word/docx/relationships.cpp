/*
 * Keeps one source's relationships in the order they were added and translates between part names,
 * relationship part names and target texts. Lookups by id and by target go through indexes of
 * positions in the item list, so whatever removes items must rebuild or discard them. Where an id
 * or a target repeats, the first one wins in both indexes.
 */
#include "host/word/docx/relationships.h"

#include "host/word/docx/strict_format.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace host::word::docx {

// The pointer leads into items_, so it holds only until the next add or removal.
const Relationship *Relationships::byId(const std::string &id) const {
  const auto found = indexOfId_.find(id);
  return found == indexOfId_.end() ? nullptr : &items_[found->second];
}

const Relationship *Relationships::byType(const std::string &type) const {
  for (const Relationship &item : items_)
    if (item.type == type)
      return &item;
  return nullptr;
}

const Relationship *Relationships::find(const std::string &type, const std::string &target,
                                        bool external) const {
  // Built on the first call and then kept up to date by add(); try_emplace leaves an earlier
  // position in place, so the first match is the one returned.
  if (!indexOfTarget_) {
    indexOfTarget_.emplace();
    for (std::size_t i = 0; i < items_.size(); ++i)
      indexOfTarget_->try_emplace({items_[i].type, items_[i].target, items_[i].external}, i);
  }
  const auto found = indexOfTarget_->find({type, target, external});
  return found == indexOfTarget_->end() ? nullptr : &items_[found->second];
}

std::string Relationships::add(const std::string &type, const std::string &target, bool external) {
  // With 3 items and nothing given out yet the search starts at rId4; if that is taken, rId5 is
  // given and freshFrom_ becomes 6, where the next search starts.
  std::size_t n = std::max(items_.size() + 1, freshFrom_);
  while (indexOfId_.contains("rId" + std::to_string(n)))
    ++n;
  freshFrom_ = n + 1;
  add({"rId" + std::to_string(n), type, target, external});
  return items_.back().id;
}

void Relationships::add(Relationship relationship) {
  relationship.type = transitionalRelationshipType(relationship.type);
  // The first of a repeated id is the one found, as a walk in order would find it.
  indexOfId_.try_emplace(relationship.id, items_.size());
  // An index not built yet needs no entry, as find() will read this item from items_.
  if (indexOfTarget_)
    indexOfTarget_->try_emplace({relationship.type, relationship.target, relationship.external},
                                items_.size());
  // Comes last, because the indexes above take items_.size() as the position this item is about to
  // have.
  items_.push_back(std::move(relationship));
}

void Relationships::remove(const std::string &id) { remove(std::set<std::string>{id}); }

void Relationships::remove(const std::set<std::string> &ids) {
  if (std::erase_if(items_, [&](const Relationship &item) { return ids.contains(item.id); }) > 0)
    reindex();
}

std::vector<Relationship> Relationships::removeType(const std::string &type) {
  std::vector<Relationship> removed;
  std::copy_if(items_.begin(), items_.end(), std::back_inserter(removed),
               [&](const Relationship &item) { return item.type == type; });
  if (!removed.empty()) {
    std::erase_if(items_, [&](const Relationship &item) { return item.type == type; });
    reindex();
  }
  return removed;
}

// Removal shifts the positions of later items, so the id index is rebuilt at once and the target
// index is left for find() to build again.
void Relationships::reindex() {
  // Ids removed may be given out again, from the lowest.
  freshFrom_ = 0;
  indexOfTarget_.reset();
  indexOfId_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    indexOfId_.try_emplace(items_[i].id, i);
}

// Gives word/_rels/document.xml.rels for word/document.xml, and _rels/.rels for the package's
// empty name.
std::string relationshipsPartName(const std::string &sourcePart) {
  const auto slash = sourcePart.rfind('/');
  if (slash == std::string::npos)
    return "_rels/" + sourcePart + ".rels";
  return sourcePart.substr(0, slash + 1) + "_rels/" + sourcePart.substr(slash + 1) + ".rels";
}

bool relationshipsSource(const std::string &relsPart, std::string &sourcePart) {
  constexpr std::string_view kFolder = "_rels/", kExtension = ".rels";
  if (!relsPart.ends_with(kExtension))
    return false;
  // The folder must be a whole path segment and the last one: my_rels/a.rels and _rels/x/a.rels
  // are both refused.
  const auto folderAt = relsPart.rfind(kFolder);
  if (folderAt == std::string::npos || (folderAt != 0 && relsPart[folderAt - 1] != '/') ||
      relsPart.find('/', folderAt + kFolder.size()) != std::string::npos)
    return false;
  sourcePart = relsPart.substr(0, folderAt) +
               relsPart.substr(folderAt + kFolder.size(),
                               relsPart.size() - folderAt - kFolder.size() - kExtension.size());
  return true;
}

std::string resolveTarget(const std::string &sourcePart, const std::string &target) {
  std::string path;
  if (target.starts_with('/'))
    path = target.substr(1);
  else {
    const auto slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> segments;
  std::size_t from = 0;
  // From word/document.xml, the target ../customXml/item1.xml gives the path
  // word/../customXml/item1.xml: word is pushed, then popped, and customXml/item1.xml remains.
  while (from <= path.size()) {
    auto to = path.find('/', from);
    if (to == std::string::npos)
      to = path.size();
    const std::string segment = path.substr(from, to - from);
    if (segment == "..") {
      if (segments.empty())
        return {};
      segments.pop_back();
    } else if (!segment.empty() && segment != ".")
      segments.push_back(segment);
    from = to + 1;
  }
  std::string resolved;
  for (const std::string &segment : segments)
    resolved += (resolved.empty() ? "" : "/") + segment;
  return resolved;
}

std::string targetFor(const std::string &sourcePart, const std::string &partName) {
  const auto slash = sourcePart.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1);
  if (!folder.empty() && partName.starts_with(folder))
    return partName.substr(folder.size());
  return folder.empty() ? partName : "/" + partName;
}

} // namespace host::word::docx
