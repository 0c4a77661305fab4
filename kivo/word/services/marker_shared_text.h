// The text of a marker record, shared by the record's copies: a REPEAT region is copied once per
// object, its texts are not. One block holds the count of holders, the length and the bytes, so
// that a text costs one allocation and a holder one pointer.
#pragma once

#include "kivo/foundation/shared_block.h"

#include <atomic>
#include <cstdint>
#include <string_view>

class KivoMarkerSharedText {
public:
  KivoMarkerSharedText() = default;
  explicit KivoMarkerSharedText(std::string_view text);

  explicit operator bool() const { return static_cast<bool>(block_); }
  // Null without a text; zero-terminated.
  const char *c_str() const {
    return block_ ? reinterpret_cast<const char *>(block_.get() + 1) : nullptr;
  }
  std::string_view view() const { return block_ ? std::string_view(c_str(), block_->length) : ""; }
  bool sharedWith(const KivoMarkerSharedText &other) const {
    return block_.get() == other.block_.get();
  }

private:
  struct Block {
    std::atomic<std::uint32_t> holders;
    std::uint32_t length;
  };

  KivoSharedBlock<Block> block_;
};
