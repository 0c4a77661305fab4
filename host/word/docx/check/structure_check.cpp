/*
 * Checks that a package's parts, relationships, content types and cross-referenced ids agree with
 * each other, and answers one readable message per problem, so an empty list means none was found.
 * Coverage of the parts comes first; then the ids of the story parts are gathered into one shared
 * StoryIds, and only when that is complete are bookmarks paired and comments matched with their
 * marks. The comments' last paragraph ids finally serve as keys into the companion parts. Problems
 * do not stop the run, but a DocxError does and becomes the answer itself.
 */
#include "host/word/docx/check/structure_check.h"

#include "host/word/docx/docx_error.h"

#include <map>
#include <set>

namespace host::word::docx {

namespace {

using Problems = std::vector<std::string>;

// Compares the package's three listings: relationships must lead to existing parts, parts must
// have a content type and be pointed to by some relationship, and content type overrides must name
// something present.
void checkCoverage(Package &package, Problems &problems) {
  std::set<std::string> reached;
  auto follow = [&](const std::string &source) {
    const Relationships *relationships = package.findRelationships(source);
    if (!relationships)
      return;
    for (const Relationship &item : relationships->all()) {
      // An external target lies outside the package, so there is no part to look for.
      if (item.external)
        continue;
      // Targets are resolved against the part that holds the relationship; the message quotes the
      // target as written.
      const std::string target = resolveTarget(source, item.target);
      if (target.empty() || !package.hasPart(target))
        problems.push_back("relationship " + item.id + " of " +
                           (source.empty() ? std::string("the package") : source) +
                           " points to missing part " + item.target);
      else
        reached.insert(target);
    }
  };
  // The empty source stands for the package's own relationships, which belong to no part.
  follow("");
  for (const std::string &part : package.partNames()) {
    follow(part);
    if (package.contentTypes().typeOf(part).empty())
      problems.push_back("part " + part + " has no content type");
  }
  // Needs its own pass: a part may be pointed to by one that comes later in the list, so `reached`
  // is complete only after the loop above.
  for (const std::string &part : package.partNames())
    if (!reached.count(part))
      problems.push_back("part " + part + " is not reached by any relationship");
  // An override may also name a relationships part. That is accepted when the package has
  // relationships for its source, which relationshipsSource fills in before the right side of the
  // && reads it.
  for (const auto &[part, type] : package.contentTypes().overrides()) {
    std::string source;
    const bool relationshipsPart =
        relationshipsSource(part, source) && package.findRelationships(source);
    if (!package.hasPart(part) && !relationshipsPart)
      problems.push_back("content type override names missing part " + part);
  }
}

// Both ends of the type must match, so a main document, header or comments type passes, while one
// ending in "styles+xml" does not.
bool isStoryPart(const std::string &contentType) {
  static const char *const kStories[] = {"document.main+xml", "template.main+xml", "header+xml",
                                         "footer+xml",        "footnotes+xml",     "endnotes+xml",
                                         "comments+xml"};
  for (const char *suffix : kStories)
    if (contentType.starts_with(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.") &&
        contentType.ends_with(suffix))
      return true;
  return false;
}

// Visits every element below `root` without recursion. The fallback of a markup-compatibility
// choice is another rendering of the same content: its ids repeat the choice's by design, so
// it is not visited.
template <typename Visit> void forEachElement(pugi::xml_node root, Visit visit) {
  // Visits a parent before its children and siblings in order, thus in document order, which the
  // search for a comment's last paragraph relies on. `root` itself is not visited.
  for (pugi::xml_node node = root.first_child(); node;) {
    const bool fallback = std::string_view(node.name()) == "mc:Fallback";
    if (node.type() == pugi::node_element && !fallback)
      visit(node);
    if (node.first_child() && !fallback) {
      node = node.first_child();
      continue;
    }
    // Climbs to the nearest ancestor that has a next sibling. For a root holding a and c, with b
    // inside a, the walk leaves b, climbs to a and goes on to c; arriving at `root` ends it.
    while (node && node != root && !node.next_sibling())
      node = node.parent();
    if (!node || node == root)
      break;
    node = node.next_sibling();
  }
}

// One instance is filled by all story parts in turn, so an id repeated in two parts, say in the
// body and a header, is caught like one repeated within a part.
struct StoryIds {
  std::map<std::string, std::string> bookmarkStarts; // id -> part
  std::set<std::string> bookmarkNames;
  std::set<std::string> bookmarkEnds;
  std::map<std::string, std::string> drawings;
  // Comment id to its number of reference marks: a comment should have exactly one, so both
  // absence and a count above 1 are reported.
  std::map<std::string, int> commentReferences;
  std::set<std::string> commentMarkers; // ids used by range starts and ends
  std::set<std::string> paragraphs;     // paragraph and row ids, unique across the stories
};

void collectStoryIds(Package &package, const std::string &part, StoryIds &ids, Problems &problems) {
  pugi::xml_document &document = package.xml(part);
  forEachElement(document, [&](pugi::xml_node node) {
    const std::string_view name = node.name();
    // Tested on every element whatever its name, because rows carry this id as well as paragraphs.
    if (const pugi::xml_attribute paragraph = node.attribute("w14:paraId"))
      if (!ids.paragraphs.insert(paragraph.value()).second)
        problems.push_back(std::string("paragraph id ") + paragraph.value() + " is used twice (" +
                           part + ")");
    // Drawing objects keep their id in a plain attribute, the other elements read here in "w:id".
    // A missing attribute reads as an empty string.
    const std::string id = node.attribute(name == "wp:docPr" ? "id" : "w:id").value();
    if (name == "w:bookmarkStart") {
      // On a duplicate, emplace keeps the first entry, so a later message about a missing end
      // names the part where the id was first seen.
      if (!ids.bookmarkStarts.emplace(id, part).second)
        problems.push_back("bookmark id " + id + " is used twice (" + part + ")");
      const std::string bookmark = node.attribute("w:name").value();
      if (!ids.bookmarkNames.insert(bookmark).second)
        problems.push_back("bookmark name \"" + bookmark + "\" is used twice (" + part + ")");
    } else if (name == "w:bookmarkEnd") {
      if (!ids.bookmarkEnds.insert(id).second)
        problems.push_back("bookmark end id " + id + " is used twice (" + part + ")");
    } else if (name == "wp:docPr") {
      if (!ids.drawings.emplace(id, part).second)
        problems.push_back("drawing object id " + id + " is used twice (" + part + ")");
    } else if (name == "w:commentReference") {
      // Counted rather than reported here, since the comments part may not have been met yet.
      ++ids.commentReferences[id];
    } else if (name == "w:commentRangeStart" || name == "w:commentRangeEnd") {
      ids.commentMarkers.insert(id);
    }
  });
}

// The paraId of the last paragraph of each comment: the companion parts key on it.
std::map<std::string, std::string> checkComments(Package &package, const std::string &part,
                                                 const StoryIds &ids, Problems &problems) {
  // A comment whose last paragraph has no id gets no entry, so no companion entry can match it.
  std::map<std::string, std::string> lastParagraphs; // comment id -> paraId
  std::set<std::string> commentIds;
  for (pugi::xml_node comment : package.xml(part).document_element().children("w:comment")) {
    const std::string id = comment.attribute("w:id").value();
    if (!commentIds.insert(id).second)
      problems.push_back("comment id " + id + " is used twice (" + part + ")");
    // The last paragraph in document order: comment text may end in a table or a content
    // control.
    pugi::xml_node last;
    // Each paragraph met overwrites the one before, leaving the last when the walk ends.
    forEachElement(comment, [&](pugi::xml_node node) {
      if (std::string_view(node.name()) == "w:p")
        last = node;
    });
    if (last && last.attribute("w14:paraId"))
      lastParagraphs[id] = last.attribute("w14:paraId").value();
    auto references = ids.commentReferences.find(id);
    if (references == ids.commentReferences.end())
      problems.push_back("comment " + id + " has no reference mark");
    else if (references->second > 1)
      problems.push_back("comment " + id + " has " + std::to_string(references->second) +
                         " reference marks");
  }
  // The opposite direction: marks in the text whose id matches no comment.
  for (const auto &[id, count] : ids.commentReferences)
    if (!commentIds.count(id))
      problems.push_back("comment reference " + id + " names no comment");
  for (const std::string &id : ids.commentMarkers)
    if (!commentIds.count(id))
      problems.push_back("comment range " + id + " names no comment");
  return lastParagraphs;
}

// The companions do not use comment ids. Two of them name a comment by the id of its last
// paragraph; the third names it by a durable id that the second one assigns.
void checkCompanions(Package &package, const std::map<std::string, std::string> &lastParagraphs,
                     Problems &problems) {
  std::set<std::string> paraIds;
  for (const auto &[id, paraId] : lastParagraphs)
    if (!paraIds.insert(paraId).second)
      problems.push_back("comment paragraph id " + paraId + " is used twice");
  const std::string main = package.mainPart();
  // An empty name means the main part has no such companion; its block is then skipped without a
  // problem.
  auto companion = [&](const char *type) { return package.relatedPart(main, type); };
  // Filled from the comment ids part and read by the extensible part's check, so those two blocks
  // must stay in this order. With no comment ids part it stays empty, and each durable id the
  // extensible part names is reported.
  std::set<std::string> durableIds;
  if (const std::string part = companion(reltype::kCommentsExtended); !part.empty()) {
    std::set<std::string> seen;
    for (pugi::xml_node entry : package.xml(part).document_element().children("w15:commentEx")) {
      const std::string paraId = entry.attribute("w15:paraId").value();
      if (!paraIds.count(paraId))
        problems.push_back(part + " names paragraph " + paraId + " that ends no comment");
      if (!seen.insert(paraId).second)
        problems.push_back(part + " names paragraph " + paraId + " twice");
      // The parent attribute is optional; when present it must also be the last paragraph of some
      // comment.
      const std::string parent = entry.attribute("w15:paraIdParent").value();
      if (!parent.empty() && !paraIds.count(parent))
        problems.push_back(part + " names parent paragraph " + parent + " that ends no comment");
    }
  }
  if (const std::string part = companion(reltype::kCommentsIds); !part.empty()) {
    for (pugi::xml_node entry : package.xml(part).document_element().children("w16cid:commentId")) {
      const std::string paraId = entry.attribute("w16cid:paraId").value();
      if (!paraIds.count(paraId))
        problems.push_back(part + " names paragraph " + paraId + " that ends no comment");
      const std::string durable = entry.attribute("w16cid:durableId").value();
      if (!durableIds.insert(durable).second)
        problems.push_back(part + " uses durable id " + durable + " twice");
    }
  }
  if (const std::string part = companion(reltype::kCommentsExtensible); !part.empty()) {
    for (pugi::xml_node entry :
         package.xml(part).document_element().children("w16cex:commentExtensible")) {
      const std::string durable = entry.attribute("w16cex:durableId").value();
      if (!durableIds.count(durable))
        problems.push_back(part + " names durable id " + durable + " unknown to the comment ids");
    }
  }
}

Problems checkParts(Package &package);

} // namespace

std::vector<std::string> checkStructure(Package &package) {
  try {
    return checkParts(package);
  } catch (const DocxError &error) {
    // The error's text replaces the whole list, including problems gathered before the throw.
    return {error.what()};
  }
}

std::vector<std::string> checkStructure(const std::filesystem::path &path) {
  try {
    Package package = Package::open(path);
    return checkStructure(package);
  } catch (const DocxError &error) {
    // Reached when opening fails; the overload called above already turns its own DocxError into a
    // message.
    return {error.what()};
  }
}

namespace {

Problems checkParts(Package &package) {
  Problems problems;
  checkCoverage(package, problems);
  StoryIds ids;
  std::string commentsPart;
  for (const std::string &part : package.partNames()) {
    const std::string type = package.contentTypes().typeOf(part);
    if (!isStoryPart(type))
      continue;
    collectStoryIds(package, part, ids, problems);
    // Remembered for later, because comments can be matched only once the marks of all stories are
    // collected.
    if (type == contenttype::kComments)
      commentsPart = part;
  }
  // Pairs starts and ends by id once every story is read, so their order in the text plays no
  // part.
  for (const auto &[id, part] : ids.bookmarkStarts)
    if (!ids.bookmarkEnds.count(id))
      problems.push_back("bookmark " + id + " has no end (" + part + ")");
  for (const std::string &id : ids.bookmarkEnds)
    if (!ids.bookmarkStarts.count(id))
      problems.push_back("bookmark end " + id + " has no start");
  // Without a comments part there is nothing to match, but any reference or range mark left in the
  // stories is then reported as one problem.
  if (commentsPart.empty()) {
    if (!ids.commentReferences.empty() || !ids.commentMarkers.empty())
      problems.push_back("comment marks in the document but no comments part");
    return problems;
  }
  // The inner call finishes first, so the problems of the comments precede those of their
  // companions.
  checkCompanions(package, checkComments(package, commentsPart, ids, problems), problems);
  return problems;
}

} // namespace

} // namespace host::word::docx
