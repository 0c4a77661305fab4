// Ids that must be unique across the stories of a package (bookmarks, drawing objects): as the
// main story is rewritten, its ids are renumbered so that they collide neither with each other
// nor with those of the parts kept as they were (headers, footers, notes) or written beside it
// (comments). Paragraph ids kept from a file repeat where a paragraph was copied: a repeated
// one, or one the comments already use, is dropped (Word gives the paragraph a new one).
#pragma once

#include "host/word/docx/package.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace host::word::docx {

// The ids a story uses that the main story must not repeat.
struct StoryIds {
  std::set<std::string> paragraphs;
  // Paragraph ids given out in order: hexId(n) for every n in [numberedFrom, numberedTo).
  std::uint32_t numberedFrom = 0, numberedTo = 0;
  std::set<long long> drawings, bookmarks;
  // Notes the ids of the elements of the subtree of `root`.
  void addContentOf(pugi::xml_node root);
  bool holdsParagraph(std::string_view id) const;
};

// Renumbers the ids of the main story a subtree at a time, in document order, so that the story
// can be written out as it is made.
class StoryIdRenumbering {
public:
  // Avoids the ids of the kept stories of `package`: its headers, footers, notes and comments,
  // but for `rewrittenPart` and the `replaced` parts, which are written anew or removed.
  StoryIdRenumbering(Package &package, const std::string &rewrittenPart,
                     const std::set<std::string> &replaced = {});
  // Avoids `ids` too; only for subtrees renumbered after.
  void avoid(const StoryIds &ids);
  // Renumbers the elements of the subtree of `root`, which follows those renumbered before.
  void renumber(pugi::xml_node root);
  // The same for one element, for a walk that does more on the way.
  void renumberElement(pugi::xml_node node);
  // Whether the paragraph id `id`, met next in the story, stays: one the kept stories use or the
  // story had before is dropped.
  bool keepsParagraphId(std::string_view id);
  // True when the story renumbered so far keeps or was given an id of `ids`.
  bool clashesWith(const StoryIds &ids) const;

private:
  StoryIds used_, given_;
  long long nextDrawing_ = 1, nextBookmark_ = 0;
  std::map<long long, long long> bookmarkIds_;
};

// Renumbers the whole of `rewrittenPart` against the kept stories, of which `written` are left
// out for the ids they use, `writtenIds`.
void makeStoryIdsUnique(Package &package, const std::string &rewrittenPart,
                        const std::set<std::string> &written = {}, const StoryIds &writtenIds = {});

} // namespace host::word::docx
