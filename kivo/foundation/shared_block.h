// KivoSharedBlock: holds a block that never changes once made and that copies of the holder
// share. The block counts its holders itself, so that a holder is one pointer: for the texts and
// records a generation keeps a million of.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

// Block has a member `std::atomic<std::uint32_t> holders`, is made with a count of one, and
// lives in memory from ::operator new, as blocks with their parts after them are.
template <typename Block> class KivoSharedBlock {
public:
  KivoSharedBlock() = default;
  // Takes the block over.
  explicit KivoSharedBlock(Block *made) noexcept : block_(made) {}
  KivoSharedBlock(const KivoSharedBlock &other) noexcept : block_(other.block_) { hold(); }
  KivoSharedBlock &operator=(const KivoSharedBlock &other) noexcept {
    if (block_ != other.block_) {
      reset();
      block_ = other.block_;
      hold();
    }
    return *this;
  }
  KivoSharedBlock(KivoSharedBlock &&other) noexcept
      : block_(std::exchange(other.block_, nullptr)) {}
  KivoSharedBlock &operator=(KivoSharedBlock &&other) noexcept {
    if (this != &other) {
      reset();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~KivoSharedBlock() { reset(); }

  // The last holder frees the block.
  void reset() noexcept {
    if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      block_->~Block();
      ::operator delete(block_);
    }
    block_ = nullptr;
  }

  Block *get() const { return block_; }
  Block *operator->() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }

private:
  void hold() noexcept {
    if (block_)
      block_->holders.fetch_add(1, std::memory_order_relaxed);
  }

  Block *block_ = nullptr;
};
