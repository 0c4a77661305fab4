/*
 * Stores UTF-16 text in one malloc block, as bytes or as 16-bit units, and edits it there. Added
 * characters go through insertChars, which scans them, calls widen if one does not fit a byte,
 * then resize, and copies them into the gap it opens. data_ is read through wide_, so the two must
 * change together. Positions are taken as given: callers keep them within size_.
 */
#include "host/word/model/chunk_text.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::word {

namespace {

// Every text a report pastes or saves passes through these three, so they take eight or sixteen
// characters a step where the processor allows.
bool fitsNarrow(const char16_t *chars, std::size_t count) {
  std::size_t i = 0;
  // Collects the high bytes of all the characters, so one test at the end answers for them: U+00E9
  // adds 0, U+2019 adds 0x20.
  char16_t high = 0;
#if defined(__SSE2__)
  __m128i highs = _mm_setzero_si128();
  for (; i + 8 <= count; i += 8)
    highs = _mm_or_si128(
        highs, _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i)), 8));
  // Each byte lane that compares equal to zero sets one of 16 mask bits, so 0xFFFF means that no
  // high byte was set.
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(highs, _mm_setzero_si128())) != 0xFFFF)
    return false;
#endif
  for (; i < count; ++i)
    high |= static_cast<char16_t>(chars[i] >> 8);
  return high == 0;
}

// Bytes fit by definition; this overload lets insertChars compile for both source types.
bool fitsNarrow(const unsigned char *, std::size_t) { return true; }

// Keeps only the low byte, so it may run only on text that fitsNarrow has accepted.
void copyChars(const char16_t *from, std::size_t count, unsigned char *to) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 8));
    // The pack saturates instead of cutting off, which makes no difference for values up to 0xFF.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i)
    to[i] = static_cast<unsigned char>(from[i]);
}

void copyChars(const unsigned char *from, std::size_t count, char16_t *to) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
    // Interleaving with zero puts a zero high byte after each character's byte, which is its
    // 16-bit form on a little-endian processor.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                     _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 8),
                     _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
  }
#endif
  for (; i < count; ++i)
    to[i] = from[i];
}

void copyChars(const unsigned char *from, std::size_t count, unsigned char *to) {
  std::memcpy(to, from, count);
}

void copyChars(const char16_t *from, std::size_t count, char16_t *to) {
  std::memcpy(to, from, count * sizeof(char16_t));
}

} // namespace

ChunkText::ChunkText(std::u16string_view text) { insert(0, text); }

ChunkText::~ChunkText() { std::free(data_); }

// The source is left as an empty narrow chunk, which can be filled again.
ChunkText::ChunkText(ChunkText &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      wide_(std::exchange(other.wide_, false)) {}

ChunkText &ChunkText::operator=(ChunkText &&other) noexcept {
  // Without this test a self-assignment would free the block it is about to take.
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
    // Stored only on success: when realloc fails the old block is still valid and data_ still owns
    // it.
    data_ = grown;
  } else {
    throw std::bad_alloc();
  }
  size_ = static_cast<std::uint32_t>(size);
}

// Two bytes a character from now on, with room for `room` more.
void ChunkText::widen(std::size_t room) {
  // The room covers the characters about to be inserted, so the resize that follows asks for the
  // same number of bytes. size_ stays as it is until then.
  auto *wide = static_cast<char16_t *>(std::malloc((size_ + room) * sizeof(char16_t)));
  if (!wide)
    throw std::bad_alloc();
  copyChars(static_cast<const unsigned char *>(data_), size_, wide);
  std::free(data_);
  data_ = wide;
  wide_ = true;
}

template <class Char>
void ChunkText::insertChars(std::size_t at, const Char *chars, std::size_t count) {
  if (count == 0)
    return;
  // Taken before resize changes size_. With 5 characters, 3 more at 2 give a tail of 3, which
  // moves from 2 to 5.
  const std::size_t tail = size_ - at;
  // Widening comes before resize, which works out its bytes from wide_. Either call may move the
  // block, so `chars` must not point into it.
  if (!wide_ && !fitsNarrow(chars, count))
    widen(count);
  resize(size_ + count);
  if (wide_) {
    auto *text = static_cast<char16_t *>(data_);
    std::memmove(text + at + count, text + at, tail * sizeof(char16_t));
    copyChars(chars, count, text + at);
  } else {
    auto *text = static_cast<unsigned char *>(data_);
    std::memmove(text + at + count, text + at, tail);
    copyChars(chars, count, text + at);
  }
}

void ChunkText::insert(std::size_t at, std::u16string_view text) {
  insertChars(at, text.data(), text.size());
}

void ChunkText::append(const ChunkText &more) {
  // The width of `more` only selects how it is read: a wide chunk whose characters all fit a byte
  // leaves this one narrow.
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
  // The tail moves down before the block shrinks, or resize would cut it off. Erasing 4 of 10
  // characters at 3 moves 3 characters from 7 to 3. The width stays, even if no wide character is
  // left.
  std::memmove(bytes + at * unit, bytes + (at + count) * unit, (size_ - at - count) * unit);
  resize(size_ - count);
}

ChunkText ChunkText::slice(std::size_t start, std::size_t end) const {
  // Starts narrow whatever this chunk is, and insertChars widens it only if the copied characters
  // need it.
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
  const std::size_t from = out.size();
  // Grows the string first, then widens the bytes straight into its new end without a temporary
  // string.
  out.resize(from + (end - start));
  copyChars(static_cast<const unsigned char *>(data_) + start, end - start, out.data() + from);
}

} // namespace host::word
