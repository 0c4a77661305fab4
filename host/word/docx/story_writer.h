// Writes the model's main story and comments back as WordprocessingML: the main part's body is
// rebuilt (its final section properties kept) and held as deflated text, the comments part and its companion
// parts are rebuilt with ids that agree, pictures get media parts, and relationships and media
// nothing refers to any more are dropped. Ids of bookmarks, drawings and comments come out unique.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"
#include "host/word/docx/style_sheet.h"
#include "host/word/docx/unique_ids.h"

#include <set>
#include <string>

namespace host::word::docx {

// What the rest of the save needs of the main story, which the main part holds as text.
struct WrittenStory {
  // Its ids, renumbered as it was written out.
  StoryIdRenumbering ids;
  // The relationship ids its XML refers to.
  std::set<std::string> references;
};

WrittenStory writeStories(Package &package, const StyleSheet &styles, const DocxContent &content);

} // namespace host::word::docx
