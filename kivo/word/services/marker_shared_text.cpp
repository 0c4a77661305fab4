#include "kivo/word/services/marker_shared_text.h"

#include <cstring>
#include <new>
#include <utility>

KivoMarkerSharedText::KivoMarkerSharedText(std::string_view text) {
  void *memory = ::operator new(sizeof(Block) + text.size() + 1);
  block_ = new (memory) Block{{1}, static_cast<std::uint32_t>(text.size())};
  char *bytes = reinterpret_cast<char *>(block_ + 1);
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
}

KivoMarkerSharedText::KivoMarkerSharedText(const KivoMarkerSharedText &other) noexcept
    : block_(other.block_) {
  if (block_)
    block_->holders.fetch_add(1, std::memory_order_relaxed);
}

KivoMarkerSharedText &KivoMarkerSharedText::operator=(const KivoMarkerSharedText &other) noexcept {
  if (block_ != other.block_) {
    release();
    block_ = other.block_;
    if (block_)
      block_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  return *this;
}

KivoMarkerSharedText::KivoMarkerSharedText(KivoMarkerSharedText &&other) noexcept
    : block_(std::exchange(other.block_, nullptr)) {}

KivoMarkerSharedText &KivoMarkerSharedText::operator=(KivoMarkerSharedText &&other) noexcept {
  if (this != &other) {
    release();
    block_ = std::exchange(other.block_, nullptr);
  }
  return *this;
}

void KivoMarkerSharedText::release() noexcept {
  if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block_->~Block();
    ::operator delete(block_);
  }
  block_ = nullptr;
}
