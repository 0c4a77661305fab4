// What the reader takes out of a package and the writer puts back: the main story as a rich
// fragment (the model's own form for moving content with its anchors), the final paragraph
// mark's formatting, tracked changes, properties, the attached template and custom XML parts.
#pragma once

#include "host/word/docx/story_text_view.h"
#include "host/word/model/custom_xml_part.h"
#include "host/word/model/document_properties.h"
#include "host/word/model/formats.h"
#include "host/word/model/fragment.h"
#include "host/word/model/records.h"
#include "host/word/model/story_tables.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace host::word::docx {

struct RevisionCopy {
  RevisionKind kind = RevisionKind::Insert;
  TextRange range;
  std::u16string author;
  OleDate date = 0;
  bool operator==(const RevisionCopy &) const = default;
};

struct DocxContent {
  // The main story without its final paragraph mark, which every document has.
  Fragment body;
  // Set when the body's text and runs stay where they lie, for a writer: the body fragment then
  // holds neither, and this reads them a stretch at a time.
  StoryTextRead readBody;
  Position bodyLength = 0;
  // Set when the body's tables stay where they lie too: the body fragment then holds none.
  StoryTables *bodyTables = nullptr;
  CharFormat finalMarkFormat;
  ParagraphFormat finalParagraph;
  // Bookmarks that take in the final paragraph mark, which the body fragment cannot hold.
  std::vector<Fragment::BookmarkCopy> finalBookmarks;
  // Wrappers that take in the final paragraph mark, for the same reason; outer before inner.
  std::vector<Fragment::WrapperCopy> finalWrappers;
  std::vector<RevisionCopy> revisions;
  DocumentProperties properties;
  std::string attachedTemplate;
  std::vector<CustomXmlPart> customXmlParts;
  // The body's comments as the writer takes them (the reader leaves them in the body): where
  // each sits, and its copy, asked for as it is written, so that a document being saved never
  // holds the copies of all its comments at once.
  std::vector<Fragment::CommentAnchor> commentAnchors;
  std::function<Fragment::CommentCopy(std::size_t)> commentCopy;
};

} // namespace host::word::docx
