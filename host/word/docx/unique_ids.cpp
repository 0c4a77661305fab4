#include "host/word/docx/unique_ids.h"

#include "host/word/docx/element_walk.h"

#include <map>
#include <set>

namespace host::word::docx {

namespace {

bool isKeptStory(const std::string &contentType) {
  for (const char *kind : {"header+xml", "footer+xml", "footnotes+xml", "endnotes+xml"})
    if (contentType.ends_with(kind))
      return true;
  return false;
}

// Inside the fallback of a markup-compatibility choice, ids repeat those of the choice: the two
// are renderings of one thing.
bool inFallback(pugi::xml_node node) {
  for (; node; node = node.parent())
    if (std::string_view(node.name()) == "mc:Fallback")
      return true;
  return false;
}

long long idOf(const pugi::xml_node &node, const char *attribute) {
  return node.attribute(attribute).as_llong(-1);
}

} // namespace

void makeStoryIdsUnique(Package &package, const std::string &rewrittenPart) {
  std::set<long long> usedDrawings, usedBookmarks;
  std::set<std::string> usedParagraphs;
  for (const std::string &part : package.partNames()) {
    const std::string &type = package.contentTypes().typeOf(part);
    if (part == rewrittenPart || !(isKeptStory(type) || type.ends_with("comments+xml")))
      continue;
    forEachElement(package.xml(part), [&](pugi::xml_node node) {
      const std::string_view name = node.name();
      if (const pugi::xml_attribute paragraph = node.attribute("w14:paraId"))
        usedParagraphs.insert(paragraph.value());
      if (name == "wp:docPr")
        usedDrawings.insert(idOf(node, "id"));
      else if (name == "w:bookmarkStart")
        usedBookmarks.insert(idOf(node, "w:id"));
    });
  }
  long long nextDrawing = 1, nextBookmark = 0;
  std::map<long long, long long> bookmarkIds;
  forEachElement(package.xml(rewrittenPart), [&](pugi::xml_node node) {
    const std::string_view name = node.name();
    if (const pugi::xml_attribute paragraph = node.attribute("w14:paraId"))
      if (!usedParagraphs.insert(paragraph.value()).second)
        node.remove_attribute(paragraph);
    if ((name == "wp:docPr" || name == "w:bookmarkStart") && inFallback(node)) {
      if (name == "w:bookmarkStart")
        if (auto found = bookmarkIds.find(idOf(node, "w:id")); found != bookmarkIds.end())
          node.attribute("w:id").set_value(found->second);
    } else if (name == "wp:docPr") {
      while (usedDrawings.count(nextDrawing))
        ++nextDrawing;
      node.attribute("id").set_value(nextDrawing++);
    } else if (name == "w:bookmarkStart") {
      while (usedBookmarks.count(nextBookmark))
        ++nextBookmark;
      bookmarkIds[idOf(node, "w:id")] = nextBookmark;
      node.attribute("w:id").set_value(nextBookmark++);
    } else if (name == "w:bookmarkEnd") {
      auto found = bookmarkIds.find(idOf(node, "w:id"));
      if (found != bookmarkIds.end())
        node.attribute("w:id").set_value(found->second);
    }
  });
}

} // namespace host::word::docx
