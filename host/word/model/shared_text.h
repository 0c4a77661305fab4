// An immutable text that its copies share. A report's comments all carry one author and a few
// initials: as a pointer to one counted copy each comment holds eight bytes of each instead of
// a string of its own, and TextPool makes the texts a document is given share their copies.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace host::word {

class SharedText {
public:
  SharedText() = default; // the empty text
  SharedText(std::u16string_view text);
  SharedText(const std::u16string &text) : SharedText(std::u16string_view(text)) {}
  SharedText(const char16_t *text) : SharedText(std::u16string_view(text)) {}
  SharedText(const SharedText &other) noexcept : block_(other.block_) { retain(); }
  SharedText(SharedText &&other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SharedText &operator=(SharedText other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText() { release(); }

  const std::u16string &str() const { return block_ ? block_->text : noText(); }
  operator const std::u16string &() const { return str(); }
  operator std::u16string_view() const { return str(); }
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const SharedText &a, const SharedText &b) {
    return a.block_ == b.block_ || a.str() == b.str();
  }
  friend bool operator==(const SharedText &a, std::u16string_view b) { return a.str() == b; }
  friend bool operator==(const SharedText &a, const char16_t *b) {
    return a.str() == std::u16string_view(b);
  }

private:
  struct Block {
    explicit Block(std::u16string_view text) : text(text) {}
    std::atomic<std::size_t> references{1};
    const std::u16string text;
  };
  static const std::u16string &noText();
  void retain() const {
    if (block_)
      block_->references.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept;

  Block *block_ = nullptr;
};

static_assert(sizeof(SharedText) == sizeof(void *));

// The texts of one owner by value: equal texts given to it come back as one shared copy.
class TextPool {
public:
  SharedText intern(std::u16string_view text);

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const {
      return std::hash<std::u16string_view>{}(text);
    }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
  };
  std::unordered_set<SharedText, Hash, Equal> texts_;
};

} // namespace host::word
