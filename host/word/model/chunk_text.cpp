#include "host/word/model/chunk_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace host::word {

namespace {

constexpr char16_t kNarrowBelow = 0x100;

bool fitsNarrow(const char16_t *chars, std::size_t count) {
  return std::all_of(chars, chars + count, [](char16_t c) { return c < kNarrowBelow; });
}

bool fitsNarrow(const unsigned char *, std::size_t) { return true; }

} // namespace

ChunkText::ChunkText(std::u16string_view text) { insert(0, text); }

ChunkText::~ChunkText() { std::free(data_); }

ChunkText::ChunkText(ChunkText &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      wide_(std::exchange(other.wide_, false)) {}

ChunkText &ChunkText::operator=(ChunkText &&other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    wide_ = std::exchange(other.wide_, false);
  }
  return *this;
}

// The block holds exactly `size` characters; an empty chunk holds no block.
void ChunkText::resize(std::size_t size) {
  const std::size_t bytes = size * (wide_ ? sizeof(char16_t) : 1);
  if (bytes == 0) {
    std::free(data_);
    data_ = nullptr;
  } else if (void *grown = std::realloc(data_, bytes)) {
    data_ = grown;
  } else {
    throw std::bad_alloc();
  }
  size_ = static_cast<std::uint32_t>(size);
}

// Two bytes a character from now on, with room for `room` more.
void ChunkText::widen(std::size_t room) {
  auto *wide = static_cast<char16_t *>(std::malloc((size_ + room) * sizeof(char16_t)));
  if (!wide)
    throw std::bad_alloc();
  const auto *narrow = static_cast<const unsigned char *>(data_);
  std::copy(narrow, narrow + size_, wide);
  std::free(data_);
  data_ = wide;
  wide_ = true;
}

template <class Char>
void ChunkText::insertChars(std::size_t at, const Char *chars, std::size_t count) {
  if (count == 0)
    return;
  const std::size_t tail = size_ - at;
  if (!wide_ && !fitsNarrow(chars, count))
    widen(count);
  resize(size_ + count);
  if (wide_) {
    auto *text = static_cast<char16_t *>(data_);
    std::memmove(text + at + count, text + at, tail * sizeof(char16_t));
    std::copy(chars, chars + count, text + at);
  } else {
    auto *text = static_cast<unsigned char *>(data_);
    std::memmove(text + at + count, text + at, tail);
    std::transform(chars, chars + count, text + at,
                   [](Char c) { return static_cast<unsigned char>(c); });
  }
}

void ChunkText::insert(std::size_t at, std::u16string_view text) {
  insertChars(at, text.data(), text.size());
}

void ChunkText::append(const ChunkText &more) {
  if (more.wide_)
    insertChars(size_, static_cast<const char16_t *>(more.data_), more.size_);
  else
    insertChars(size_, static_cast<const unsigned char *>(more.data_), more.size_);
}

void ChunkText::erase(std::size_t at, std::size_t count) {
  if (count == 0)
    return;
  const std::size_t unit = wide_ ? sizeof(char16_t) : 1;
  auto *bytes = static_cast<unsigned char *>(data_);
  std::memmove(bytes + at * unit, bytes + (at + count) * unit, (size_ - at - count) * unit);
  resize(size_ - count);
}

ChunkText ChunkText::slice(std::size_t start, std::size_t end) const {
  ChunkText part;
  if (wide_)
    part.insertChars(0, static_cast<const char16_t *>(data_) + start, end - start);
  else
    part.insertChars(0, static_cast<const unsigned char *>(data_) + start, end - start);
  return part;
}

void ChunkText::appendTo(std::u16string &out, std::size_t start, std::size_t end) const {
  if (wide_) {
    out.append(static_cast<const char16_t *>(data_) + start, end - start);
    return;
  }
  const auto *text = static_cast<const unsigned char *>(data_);
  const std::size_t from = out.size();
  out.resize(from + (end - start));
  std::copy(text + start, text + end, out.begin() + static_cast<std::ptrdiff_t>(from));
}

} // namespace host::word
