// The text of a marker record, shared by the record's copies: a REPEAT region is copied once per
// object, its texts are not. One block holds the count of holders, the length and the bytes, so
// that a text costs one allocation and a holder one pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

class KivoMarkerSharedText {
public:
  KivoMarkerSharedText() = default;
  explicit KivoMarkerSharedText(std::string_view text);
  KivoMarkerSharedText(const KivoMarkerSharedText &other) noexcept;
  KivoMarkerSharedText &operator=(const KivoMarkerSharedText &other) noexcept;
  KivoMarkerSharedText(KivoMarkerSharedText &&other) noexcept;
  KivoMarkerSharedText &operator=(KivoMarkerSharedText &&other) noexcept;
  ~KivoMarkerSharedText() { release(); }

  explicit operator bool() const { return block_ != nullptr; }
  // Null without a text; zero-terminated.
  const char *c_str() const {
    return block_ ? reinterpret_cast<const char *>(block_ + 1) : nullptr;
  }
  std::string_view view() const { return block_ ? std::string_view(c_str(), block_->length) : ""; }
  bool sharedWith(const KivoMarkerSharedText &other) const { return block_ == other.block_; }

private:
  struct Block {
    std::atomic<std::uint32_t> holders;
    std::uint32_t length;
  };
  void release() noexcept;

  Block *block_ = nullptr;
};
