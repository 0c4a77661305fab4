// The characters of one chunk of a story's text rope. A report is mostly text below U+0100, so a
// chunk holds one byte a character until a character above that arrives, and two from then on.
// The block is sized to the characters it holds and resized with realloc: the allocator's block
// sizes already leave the slack that growing in place needs, where a string's doubling left up to
// half of every chunk empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::word {

class ChunkText {
public:
  ChunkText() = default;
  explicit ChunkText(std::u16string_view text);
  ~ChunkText();
  ChunkText(const ChunkText &) = delete;
  ChunkText &operator=(const ChunkText &) = delete;
  ChunkText(ChunkText &&other) noexcept;
  ChunkText &operator=(ChunkText &&other) noexcept;

  std::size_t size() const { return size_; }
  bool wide() const { return wide_; }
  char16_t operator[](std::size_t i) const {
    return wide_ ? static_cast<const char16_t *>(data_)[i]
                 : static_cast<const unsigned char *>(data_)[i];
  }

  void insert(std::size_t at, std::u16string_view text);
  void append(const ChunkText &more);
  void erase(std::size_t at, std::size_t count);
  // The characters [start, end) as a chunk of their own, narrow when they all fit.
  ChunkText slice(std::size_t start, std::size_t end) const;
  void appendTo(std::u16string &out, std::size_t start, std::size_t end) const;

private:
  template <class Char> void insertChars(std::size_t at, const Char *chars, std::size_t count);
  void resize(std::size_t size);
  void widen(std::size_t room);

  void *data_ = nullptr;
  std::uint32_t size_ = 0;
  bool wide_ = false;
};

} // namespace host::word
