/*
 * Merges up to three companion parts into one record per paragraph id, then deals each record out
 * to at most one comment. The extended part and the ids part are keyed by paragraph id, while the
 * extensible part knows only durable ids, so the ids part has to be read before it to supply the
 * mapping. Replies and their parents are matched by the numeric form of the paragraph id,
 * collected while the extended part is read.
 */
#include "host/word/docx/comment_extensions.h"

#include "host/win32/hex_digit.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/element_walk.h"
#include "host/word/docx/memory_budget.h"
#include "host/word/docx/relationships.h"
#include "host/word/docx/xml_part.h"

#include <string_view>

namespace host::word::docx {

namespace {

// The related part of `type` parsed into `document`; false when there is none or it does not
// parse. Its tree counts against the document's memory as any part's does.
bool parseCompanion(Package &package, const std::string &main, const char *type,
                    pugi::xml_document &document) {
  const std::string part = package.relatedPart(main, type);
  if (part.empty())
    return false;
  MemoryBudget &budget = package.memoryBudget();
  ChargedXmlTrees charged(budget);
  try {
    parseXmlPart(document, package.bytes(part), package.file(), part, package.limits());
  } catch (const DocxError &) {
    // Only a refused memory charge is passed on to the budget, with the part's name; any other
    // DocxError just makes the part count as absent.
    if (charged.refused())
      budget.refuse("part " + part);
    return false;
  }
  return true;
}

bool onValue(std::string_view value) { return value == "1" || value == "true" || value == "on"; }

} // namespace

CommentExtensionsRead::CommentExtensionsRead(Package &package, const std::string &main) {
  pugi::xml_document document;
  if (parseCompanion(package, main, reltype::kCommentsExtended, document))
    for (pugi::xml_node entry : document.document_element().children("w15:commentEx")) {
      CommentExtensions &found = byParaId_[entry.attribute("w15:paraId").value()];
      // The first entry for an id wins; a repeated one changes neither the done state nor the set
      // of parents.
      if (found.extended)
        continue;
      found.extended = true;
      found.done = onValue(entry.attribute("w15:done").value());
      // A missing or malformed parent id gives key 0, which stands for no parent and so stays out
      // of the set.
      found.parentKey = paraIdKey(entry.attribute("w15:paraIdParent").value());
      if (found.parentKey != 0)
        parents_.insert(found.parentKey);
    }
  std::map<std::string, std::string> paraIdOfDurable;
  document.reset();
  if (parseCompanion(package, main, reltype::kCommentsIds, document))
    for (pugi::xml_node entry : document.document_element().children("w16cid:commentId")) {
      const std::string paraId = entry.attribute("w16cid:paraId").value();
      CommentExtensions &found = byParaId_[paraId];
      if (found.durable)
        continue;
      found.durable = true;
      // emplace keeps the first paragraph when two claim the same durable id.
      paraIdOfDurable.emplace(entry.attribute("w16cid:durableId").value(), paraId);
    }
  document.reset();
  if (!paraIdOfDurable.empty() &&
      parseCompanion(package, main, reltype::kCommentsExtensible, document))
    for (pugi::xml_node entry : document.document_element().children("w16cex:commentExtensible")) {
      const auto paraId = paraIdOfDurable.find(entry.attribute("w16cex:durableId").value());
      if (paraId != paraIdOfDurable.end())
        byParaId_[paraId->second].extensible = true;
    }
  // An entry without a paragraph id names no comment.
  byParaId_.erase("");
}

CommentExtensions CommentExtensionsRead::take(const pugi::xml_node &comment) {
  if (byParaId_.empty())
    return {};
  // The last paragraph in document order: comment text may end in a content control.
  pugi::xml_node last;
  forEachElement(comment, [&](pugi::xml_node node) {
    if (std::string_view(node.name()) == "w:p")
      last = node;
  });
  // A paragraph without an id looks up the empty string, which the constructor erased, so it finds
  // nothing.
  const auto found = last ? byParaId_.find(last.attribute("w14:paraId").value()) : byParaId_.end();
  if (found == byParaId_.end())
    return {};
  CommentExtensions extensions = found->second;
  if (const std::uint32_t key = paraIdKey(found->first); parents_.count(key))
    extensions.threadKey = key;
  // Erased so that a second comment with the same paragraph id gets no entries.
  byParaId_.erase(found);
  return extensions;
}

std::uint32_t paraIdKey(std::string_view id) {
  // Eight digits fill the 32 bits exactly, so the shifts lose nothing: "10000001" gives
  // 0x10000001. "00000000" gives 0, like a malformed id.
  if (id.size() != 8)
    return 0;
  std::uint32_t key = 0;
  for (const char c : id) {
    const int digit = host::win32::hexDigitValue(static_cast<unsigned char>(c));
    if (digit < 0)
      return 0;
    key = key << 4 | static_cast<std::uint32_t>(digit);
  }
  return key;
}

} // namespace host::word::docx
