#include "host/studio/view_changes.h"

#include "host/studio/page_json.h"

#include <algorithm>
#include <cstdint>

namespace host::studio {

using nlohmann::json;

namespace {

bool isMovedNumber(const json &before, const json &after, std::int64_t shift) {
  return before.is_number_integer() && after.is_number_integer() &&
         after.get<std::int64_t>() == before.get<std::int64_t>() + shift;
}

// Whether `after` is `before` with every position in it ("start", "end", the two of "scope")
// moved by `shift`.
bool equalMoved(const json &before, const json &after, std::int64_t shift) {
  if (shift == 0)
    return before == after;
  if (before.type() != after.type() || before.size() != after.size())
    return false;
  if (before.is_array()) {
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!equalMoved(before[i], after[i], shift))
        return false;
    return true;
  }
  if (!before.is_object())
    return before == after;
  for (auto entry = before.begin(); entry != before.end(); ++entry) {
    const auto other = after.find(entry.key());
    if (other == after.end())
      return false;
    const json &value = entry.value();
    bool same = false;
    if (entry.key() == "start" || entry.key() == "end")
      same = isMovedNumber(value, *other, shift);
    else if (entry.key() == "scope")
      same = value.is_array() && other->is_array() &&
             std::equal(value.begin(), value.end(), other->begin(), other->end(),
                        [shift](const json &a, const json &b) { return isMovedNumber(a, b, shift); });
    else
      same = equalMoved(value, *other, shift);
    if (!same)
      return false;
  }
  return true;
}

// The entries of `after` that differ from `before`'s, leaving out `skipped`; the names of those
// `after` lacks go into `removed`.
json changedEntries(const json &before, const json &after, const char *skipped, json *removed) {
  json changed = json::object();
  for (auto entry = after.begin(); entry != after.end(); ++entry) {
    if (entry.key() == skipped)
      continue;
    const auto old = before.find(entry.key());
    if (old == before.end() || *old != entry.value())
      changed[entry.key()] = entry.value();
  }
  if (removed != nullptr)
    for (auto entry = before.begin(); entry != before.end(); ++entry)
      if (entry.key() != skipped && !after.contains(entry.key()))
        removed->push_back(entry.key());
  return changed;
}

// The document's changes, but for "middle": the blocks of `now` from `from` to `to`.
struct DocumentChanges {
  json entries;
  const json *now = nullptr;
  std::size_t from = 0;
  std::size_t to = 0;
};

DocumentChanges documentChanges(const json &before, const json &after) {
  static const json kNoBlocks = json::array();
  const json &old = before.contains("blocks") ? before["blocks"] : kNoBlocks;
  const json &now = after.contains("blocks") ? after["blocks"] : kNoBlocks;
  const std::int64_t shift = after.value("length", std::int64_t{0}) - before.value("length", std::int64_t{0});
  std::size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head])
    ++head;
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         equalMoved(old[old.size() - 1 - tail], now[now.size() - 1 - tail], shift))
    ++tail;
  // Entries a document view lacks are never removed from it: it always has the same ones.
  return {{{"changed", changedEntries(before, after, "blocks", nullptr)},
           {"head", head},
           {"tail", tail},
           {"shift", shift},
           {"middle", json::array()}},
          &now,
          head,
          now.size() - tail};
}

// An object as dump() writes it (its entries in the order of their names, no spaces), but for
// the entry named `spliced`, whose value `writeSpliced` writes in its place.
template <typename WriteSpliced>
void writeObject(std::string &text, const json &object, const char *spliced,
                 WriteSpliced writeSpliced) {
  text += '{';
  for (auto entry = object.begin(); entry != object.end(); ++entry) {
    if (entry != object.begin())
      text += ',';
    text += pageJson(entry.key());
    text += ':';
    if (entry.key() == spliced)
      writeSpliced();
    else
      text += pageJson(entry.value());
  }
  text += '}';
}

// The document's entries, the blocks of "middle" taken where they are.
void writeDocument(std::string &text, const DocumentChanges &document) {
  writeObject(text, document.entries, "middle", [&] {
    text += '[';
    for (std::size_t i = document.from; i < document.to; ++i) {
      if (i != document.from)
        text += ',';
      text += pageJson((*document.now)[i]);
    }
    text += ']';
  });
}

} // namespace

std::string viewChanges(const json &before, const json &after, const json &added) {
  const bool bothShowDocuments = before.contains("document") && after.contains("document") &&
                                 before["document"].is_object() && after["document"].is_object();
  json removed = json::array();
  json changes = {{"since", before.value("version", std::uint64_t{0})},
                  {"version", after.value("version", std::uint64_t{0})},
                  {"changed", changedEntries(before, after,
                                             bothShowDocuments ? "document" : "", &removed)}};
  changes["removed"] = std::move(removed);
  changes.update(added);
  if (!bothShowDocuments)
    return pageJson(changes);
  const DocumentChanges document = documentChanges(before["document"], after["document"]);
  changes["document"] = nullptr;
  std::string text;
  writeObject(text, changes, "document", [&] { writeDocument(text, document); });
  return text;
}

} // namespace host::studio
