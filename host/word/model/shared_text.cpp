/*
 * Allocates, counts and frees the blocks behind shared texts; an empty text has no block.
 */
#include "host/word/model/shared_text.h"

namespace host::word {

SharedText::SharedText(std::u16string_view text)
    : block_(text.empty() ? nullptr : new Block(text)) {}

const std::u16string &SharedText::noText() {
  static const std::u16string none;
  return none;
}

void SharedText::release() noexcept {
  // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
  if (block_ && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete block_;
  block_ = nullptr;
}

SharedText TextPool::intern(std::u16string_view text) {
  if (text.empty())
    return {};
  if (auto found = texts_.find(text); found != texts_.end())
    return *found;
  return *texts_.emplace(text).first;
}

} // namespace host::word
