// The growable buffer QX_TDynamic (a circular array that grows a whole chunk at a time) and the
// variable-length character string QX_TVariableString over it. The wildcard search of the string
// class hands its text and pattern to the pattern matcher in these buffers.
#pragma once

#include "kivo/foundation/qx/qx_core.h"

#include <algorithm>
#include <cstdint>

template <class T> class QX_TDynamic {
public:
  explicit QX_TDynamic(std::uint32_t chunkSize) : chunkSize(chunkSize) {}
  QX_TDynamic(const QX_TDynamic &other) : chunkSize(other.chunkSize) { *this = other; }
  ~QX_TDynamic() { Release(); }

  QX_TDynamic &operator=(const QX_TDynamic &other) {
    if (&other == this)
      return *this;
    const std::uint32_t length = other.Length();
    const std::uint32_t needed = ChunksFor(length);
    if (needed != chunks)
      Adopt(Allocate(needed), needed);
    for (std::uint32_t index = 0; index < length; ++index)
      data[index] = other[index];
    first = length == 0 ? 0 : 1;
    last = length;
    return *this;
  }

  std::uint32_t Length() const {
    if (first == 0)
      return 0;
    return first <= last ? last - first + 1 : capacity + last - first + 1;
  }

  std::uint32_t Capacity() const { return capacity; }
  std::uint32_t Chunks() const { return chunks; }
  std::uint32_t ChunkSize() const { return chunkSize; }

  T &operator[](std::uint32_t index) { return data[Place(index)]; }
  const T &operator[](std::uint32_t index) const { return data[Place(index)]; }

  void Append(const T &item) {
    const std::uint32_t length = Length();
    if (length == capacity) {
      const std::uint32_t grown = length / chunkSize + 1;
      T *fresh = Allocate(grown);
      CopyInto(fresh, length);
      Adopt(fresh, grown);
      first = length == 0 ? 0 : 1;
      last = length;
    }
    if (length == 0) {
      first = last = 1;
    } else {
      last = last == capacity ? 1 : last + 1;
    }
    data[last - 1] = item;
  }

  // Reallocates only when the chunk count changes; the first keepLength items survive when keep
  // is set, and the buffer's length becomes keepLength.
  void Resize(std::uint32_t keepLength, std::uint32_t newLength, int keep) {
    const std::uint32_t needed = ChunksFor(newLength);
    if (needed == chunks)
      return;
    T *fresh = Allocate(needed);
    const std::uint32_t kept = std::min(keepLength, needed * chunkSize);
    if (keep)
      CopyInto(fresh, std::min(kept, Length()));
    Adopt(fresh, needed);
    first = (newLength == 0 || kept == 0) ? 0 : 1;
    last = newLength == 0 ? 0 : kept;
  }

private:
  std::uint32_t ChunksFor(std::uint32_t length) const {
    return length == 0 ? 0 : (length - 1) / chunkSize + 1;
  }

  T *Allocate(std::uint32_t count) const {
    return count == 0 ? nullptr : new T[std::size_t(count) * chunkSize]();
  }

  void CopyInto(T *fresh, std::uint32_t count) const {
    for (std::uint32_t index = 0; index < count; ++index)
      fresh[index] = (*this)[index];
  }

  void Adopt(T *fresh, std::uint32_t freshChunks) {
    delete[] data;
    data = fresh;
    chunks = freshChunks;
    capacity = freshChunks * chunkSize;
  }

  void Release() {
    Adopt(nullptr, 0);
    first = last = 0;
  }

  // Array index of item index; items wrap from the end of the array back to its start.
  std::uint32_t Place(std::uint32_t index) const {
    if (index >= Length())
      QX_RangeError("QX_TDynamic::operator[]", QX_ErrorMessage[QX_OutOfRange]).Abort();
    std::uint32_t place = first + index - 1;
    if (last < first && place >= capacity)
      place -= capacity;
    return place;
  }

  T *data = nullptr;
  std::uint32_t capacity = 0;
  std::uint32_t chunks = 0;
  std::uint32_t chunkSize;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

// Characters without a terminating zero, grown 32 at a time.
class QX_TVariableString : public QX_TDynamic<char> {
public:
  explicit QX_TVariableString(const char *text) : QX_TDynamic<char>(32) {
    for (const char *at = text ? text : ""; *at; ++at)
      Append(*at);
  }
};
