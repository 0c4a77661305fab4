// Units of text without layout, in either story: words as the selection moves by them,
// lines between line delimiters, paragraphs, and the story's end for an insertion point.
//
// A word is a run of letters and digits, or a run of other non-blank characters, together
// with the blanks that follow it; each special character (paragraph, cell and row marks, line
// and page breaks, comment marks, field characters, pictures and other objects) is a word of
// its own. Blanks never join a paragraph mark or a break: after one they make a word of their
// own.
#pragma once

#include "host/word/model/document.h"

namespace host::word {

Position storyLength(const Document &document, StoryKind story);
// The last place an insertion point can stand: before the story's final paragraph mark.
Position lastInsertionPoint(const Document &document, StoryKind story);

// The start of the next word after `position` (the end of the word holding it), and the start
// of the word that holds `position - 1`.
Position nextWordStart(const Document &document, StoryKind story, Position position);
Position previousWordStart(const Document &document, StoryKind story, Position position);

// Bounds of the line or paragraph holding `position`, with its ending character.
TextRange lineAt(const Document &document, StoryKind story, Position position);
TextRange paragraphAt(const Document &document, StoryKind story, Position position);

} // namespace host::word
