/*
 * Gathers the ids that other stories hold into used_, then walks the main story, dropping repeated
 * paragraph ids and giving drawings and bookmarks the next free numbers. What the story ends up
 * with is recorded in given_, which clashesWith compares with ids that become known later. Ids to
 * avoid have to be added before the subtrees they matter for, and subtrees have to come in
 * document order, because a bookmark's end finds its new number through its start.
 */
#include "host/word/docx/unique_ids.h"

#include "host/word/docx/element_walk.h"
#include "host/word/docx/kept_comment_text.h"

#include <algorithm>
#include <charconv>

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

// A missing attribute reads as -1, which the counters, starting at 0 and 1 and only rising, do not
// reach.
long long idOf(const pugi::xml_node &node, const char *attribute) {
  return node.attribute(attribute).as_llong(-1);
}

template <typename Set> bool sharesAny(const Set &some, const Set &others) {
  return std::any_of(some.begin(), some.end(),
                     [&](const auto &item) { return others.count(item) != 0; });
}

} // namespace

void StoryIds::addContentOf(pugi::xml_node root) {
  forEachElement(root, [&](pugi::xml_node node) {
    const std::string_view name = node.name();
    if (const pugi::xml_attribute paragraph = node.attribute("w14:paraId"))
      paragraphs.insert(paragraph.value());
    if (name == "wp:docPr")
      drawings.insert(idOf(node, "id"));
    else if (name == "w:bookmarkStart")
      bookmarks.insert(idOf(node, "w:id"));
  });
}

bool StoryIds::holdsParagraph(std::string_view id) const {
  if (paragraphs.count(std::string(id)))
    return true;
  // The range is tested by number, then by spelling, so other text for the same number is no
  // match. With a range of 16 to 20, hex 12 (18) lies inside and hex 14 (20) just outside.
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number, 16);
  return error == std::errc() && end == id.data() + id.size() && number >= numberedFrom &&
         number < numberedTo && hexId(number) == id;
}

StoryIdRenumbering::StoryIdRenumbering(Package &package, const std::string &rewrittenPart,
                                       const std::set<std::string> &replaced) {
  for (const std::string &part : package.partNames()) {
    const std::string &type = package.contentTypes().typeOf(part);
    if (part != rewrittenPart && !replaced.count(part) &&
        (isKeptStory(type) || type.ends_with("comments+xml")))
      used_.addContentOf(package.xml(part));
  }
}

void StoryIdRenumbering::avoid(const StoryIds &ids) {
  used_.paragraphs.insert(ids.paragraphs.begin(), ids.paragraphs.end());
  // The range is spelled out because keepsParagraphId looks only in the set.
  for (std::uint32_t number = ids.numberedFrom; number < ids.numberedTo; ++number)
    used_.paragraphs.insert(hexId(number));
  used_.drawings.insert(ids.drawings.begin(), ids.drawings.end());
  used_.bookmarks.insert(ids.bookmarks.begin(), ids.bookmarks.end());
}

void StoryIdRenumbering::renumber(pugi::xml_node root) {
  forEachElement(root, [&](pugi::xml_node node) { renumberElement(node); });
}

void StoryIdRenumbering::renumberElement(pugi::xml_node node) {
  const std::string_view name = node.name();
  if (const pugi::xml_attribute paragraph = node.attribute("w14:paraId"))
    if (!keepsParagraphId(paragraph.value()))
      node.remove_attribute(paragraph);
  // Fallback content takes no new numbers: a drawing keeps its id, and a bookmark start follows
  // the number last given for its old id, if there is one.
  if ((name == "wp:docPr" || name == "w:bookmarkStart") && inFallback(node)) {
    if (name == "w:bookmarkStart")
      if (auto found = bookmarkIds_.find(idOf(node, "w:id")); found != bookmarkIds_.end())
        node.attribute("w:id").set_value(found->second);
  } else if (name == "wp:docPr") {
    // With 1, 2 and 4 in use, the drawings get 3, 5, 6 and so on.
    while (used_.drawings.count(nextDrawing_))
      ++nextDrawing_;
    given_.drawings.insert(nextDrawing_);
    node.attribute("id").set_value(nextDrawing_++);
  } else if (name == "w:bookmarkStart") {
    while (used_.bookmarks.count(nextBookmark_))
      ++nextBookmark_;
    given_.bookmarks.insert(nextBookmark_);
    // The old id has to be read before the next line overwrites it. A later start with the same
    // old id replaces the entry, so ends after it follow the newer bookmark.
    bookmarkIds_[idOf(node, "w:id")] = nextBookmark_;
    node.attribute("w:id").set_value(nextBookmark_++);
  } else if (name == "w:bookmarkEnd") {
    auto found = bookmarkIds_.find(idOf(node, "w:id"));
    if (found != bookmarkIds_.end())
      node.attribute("w:id").set_value(found->second);
  }
}

// Asking also records the id: a second call with the same one returns false, which is how repeats
// in the story are dropped.
bool StoryIdRenumbering::keepsParagraphId(std::string_view id) {
  return !used_.paragraphs.count(std::string(id)) &&
         given_.paragraphs.insert(std::string(id)).second;
}

// Paragraph ids go through holdsParagraph, since `ids` may hold some of them only as a number
// range.
bool StoryIdRenumbering::clashesWith(const StoryIds &ids) const {
  return std::any_of(given_.paragraphs.begin(), given_.paragraphs.end(),
                     [&](const std::string &id) { return ids.holdsParagraph(id); }) ||
         sharesAny(ids.drawings, given_.drawings) || sharesAny(ids.bookmarks, given_.bookmarks);
}

void makeStoryIdsUnique(Package &package, const std::string &rewrittenPart,
                        const std::set<std::string> &written, const StoryIds &writtenIds) {
  // The constructor skips the parts in `written`, so their ids are known only through
  // `writtenIds`, which must be added before renumbering starts.
  StoryIdRenumbering renumbering(package, rewrittenPart, written);
  renumbering.avoid(writtenIds);
  renumbering.renumber(package.xml(rewrittenPart));
}

} // namespace host::word::docx
