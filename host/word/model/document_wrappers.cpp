// Wrappers: kept markup around ranges of the main story.
#include "host/word/model/document.h"

#include <algorithm>

namespace host::word {

// Both ends become anchors in one tree with the wrapper as payload, so wrapperRange reads current
// positions from the tree; an empty range is accepted.
Wrapper &Document::addWrapper(WrapperLevel level, std::string xml, TextRange range,
                              std::u16string placeholder) {
  if (range.start > range.end)
    throw ModelError(ModelErrorCode::BadPosition, "range ends before it starts");
  // Both ends are checked before an id is taken or an anchor inserted.
  checkPosition(range.start, false);
  checkPosition(range.end, false);
  auto record = std::make_unique<Wrapper>();
  // The record lives on the heap, so this reference and the anchors' payloads stay valid when the
  // map takes ownership.
  Wrapper &wrapper = *record;
  wrapper.id = nextId_++;
  wrapper.level = level;
  wrapper.xml = std::move(xml);
  wrapper.placeholder = std::move(placeholder);
  wrapper.start_ = main_.wrappers.insertAt(range.start, &wrapper);
  wrapper.end_ = main_.wrappers.insertAt(range.end, &wrapper);
  wrappers_.emplace(wrapper.id, std::move(record));
  touch();
  return wrapper;
}

void Document::deleteWrapper(const Wrapper &wrapper) {
  // The anchors go first: erasing the map entry destroys the wrapper, and the caller's reference
  // with it.
  main_.wrappers.erase(wrapper.start_);
  main_.wrappers.erase(wrapper.end_);
  wrappers_.erase(wrapper.id);
}

std::vector<Wrapper *> Document::wrappers() const {
  std::vector<std::pair<TextRange, Wrapper *>> found;
  for (auto h = main_.wrappers.empty() ? nullptr : main_.wrappers.at(0); h;
       h = main_.wrappers.next(h)) {
    auto *wrapper = static_cast<Wrapper *>(AnchorTree::payload(h));
    // Each wrapper has two anchors in the tree; taking only the start lists it once.
    if (wrapper->start_ == h)
      found.emplace_back(wrapperRange(*wrapper), wrapper);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto &x, const auto &y) {
    if (x.first.start != y.first.start)
      return x.first.start < y.first.start;
    // At equal starts the longer range comes first, so 5–20 precedes 5–9; equal ranges go by lower
    // id.
    if (x.first.end != y.first.end)
      return x.first.end > y.first.end;
    return x.second->id < y.second->id;
  });
  std::vector<Wrapper *> out;
  out.reserve(found.size());
  for (const auto &[range, wrapper] : found)
    out.push_back(wrapper);
  return out;
}

TextRange Document::wrapperRange(const Wrapper &wrapper) const {
  return {main_.wrappers.positionOf(wrapper.start_), main_.wrappers.positionOf(wrapper.end_)};
}

} // namespace host::word
