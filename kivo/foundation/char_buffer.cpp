/*
 * Keeps one heap text that is either null or zero-terminated, and holds those two states apart in
 * comparison and copying. Text taken from outside goes through assign, while resize and the length
 * constructor make zeroed room for a caller to fill through data(). Reading stops at the first
 * zero byte, whatever room lies behind it.
 */
#include "kivo/foundation/char_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

char toLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

KivoCharBuffer::KivoCharBuffer() { assign("", 0); }

KivoCharBuffer::KivoCharBuffer(const char *text) {
  if (text != nullptr)
    assign(text, std::strlen(text));
}

KivoCharBuffer::KivoCharBuffer(const std::string &text) { assign(text.c_str(), text.size()); }

KivoCharBuffer::KivoCharBuffer(const KivoString &text) { assign(text.c_str(), text.str().size()); }

// A negative length counts as 0 and leaves one zero byte; make_unique zeroes the array, so the
// text reads as empty.
KivoCharBuffer::KivoCharBuffer(int length) {
  std::size_t size = static_cast<std::size_t>(std::max(length, 0)) + 1;
  text_ = std::make_unique<char[]>(size);
}

// Copies only up to the first zero: a buffer with room for 100 that holds "abc" gives a copy of 4
// bytes.
KivoCharBuffer::KivoCharBuffer(const KivoCharBuffer &other) {
  if (!other.isNull())
    assign(other.text_.get(), std::strlen(other.text_.get()));
}

KivoCharBuffer &KivoCharBuffer::operator=(const KivoCharBuffer &other) {
  if (this == &other)
    return *this;
  if (other.isNull())
    text_.reset();
  else
    assign(other.text_.get(), std::strlen(other.text_.get()));
  return *this;
}

KivoCharBuffer::~KivoCharBuffer() = default;

void KivoCharBuffer::assign(const char *text, std::size_t length) {
  // The copy is complete before text_ lets go of the old array, since text may point into that
  // array.
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), text, length);
  copy[length] = '\0';
  text_ = std::move(copy);
}

bool KivoCharBuffer::resize(int length) {
  if (length < 1)
    return false;
  text_ = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
  return true;
}

bool KivoCharBuffer::operator==(const KivoCharBuffer &other) const {
  if (isNull() || other.isNull())
    return isNull() && other.isNull();
  return std::strcmp(text_.get(), other.text_.get()) == 0;
}

bool KivoCharBuffer::equalsNoCase(const KivoCharBuffer &other) const {
  if (isNull() || other.isNull())
    return isNull() && other.isNull();
  std::string_view left = text_.get(), right = other.text_.get();
  // Comparing both ends makes "ab" and "ABC" differ; bytes that are not ASCII letters must match
  // exactly.
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [](char a, char b) { return toLowerAscii(a) == toLowerAscii(b); });
}

const char *KivoCharBuffer::getText() const { return isNull() ? "" : text_.get(); }

int KivoCharBuffer::length() const {
  return isNull() ? 0 : static_cast<int>(std::strlen(text_.get()));
}

void KivoCharBuffer::toString(KivoString &out) const {
  out.clear();
  if (!isNull())
    out = text_.get();
}

void KivoCharBuffer::clear() { assign("", 0); }
