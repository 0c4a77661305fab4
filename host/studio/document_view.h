// A document as the page draws it: its blocks (paragraphs with their runs, tables of cells that
// hold blocks) with the formatting that plain HTML shows, each command marker as a mark with its
// keyword and stored text, each of a report's links to its objects as a link with the object's
// text, the depth of the regions around each run, pictures by the address the page fetches them
// at (drawn at their size in points), and the selection. Every piece carries its Word character
// position, so that the page maps a click back to the engine's position; characters a reader does
// not see (field codes, hidden text) are left out but still counted.
//
// A long document is sent in pieces: a view holds the piece of its top-level blocks (paragraphs
// and outermost tables) that holds the selection, and how many blocks there are; the page asks
// for the other pieces as they come into sight.
#pragma once

#include "host/studio/shown_pictures.h"
#include "host/word/model/document.h"

#include <nlohmann/json.hpp>

namespace host::studio {

// How many top-level blocks a piece holds, about a screen: a view's own piece starts at a
// multiple of it. The page's pieces are as long.
inline constexpr std::size_t kBlocksInPiece = 50;

// {"length", "selection": [start, end], "count": the number of top-level blocks, "from": the
//  index of the first of "blocks", "blocks": the piece that holds the selection's start}
[[nodiscard]] nlohmann::json documentView(const host::word::Document &document,
                                          host::word::TextRange selection, ShownPictures &pictures);
// The top-level blocks from index `from` up to `to` (those that exist), as a view shows them.
[[nodiscard]] nlohmann::json documentBlocks(const host::word::Document &document, std::size_t from,
                                            std::size_t to, ShownPictures &pictures);

} // namespace host::studio
