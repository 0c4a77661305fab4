// What changed from one view of the page to the next, so that a keystroke in a long document
// sends the paragraphs it changed, not the whole document again.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace host::studio {

// {"since": before's version, "version": after's, "changed": {the top-level entries that differ},
//  "removed": [the names of those after lacks], "document": {"changed": {the document's entries
//  other than its blocks that differ}, "head": H, "tail": T, "shift": S, "middle": [...]}}, with
// the entries of `added` besides, written as JSON text.
// The document's blocks are before's first H blocks, then "middle", then before's last T blocks
// with every position in them ("start", "end", "scope") moved by S, as text typed or deleted
// moves the paragraphs after it. "document" is there only when both views show a document.
// "middle" is written straight from after's blocks: a report of many thousand records opened
// in place of its template is all middle, and a copy of it cost as much as making the view.
[[nodiscard]] std::string viewChanges(const nlohmann::json &before, const nlohmann::json &after,
                                      const nlohmann::json &added = nlohmann::json::object());

} // namespace host::studio
