// What the list-backed sequence, stack and queue share: their items live in one QX_TUnbounded,
// which answers the slots every collection interface has.
#pragma once

#include "kivo/foundation/qx/qx_unbounded.h"

#include <cstdint>
#include <utility>

template <class T, class Interface> class QX_TUnboundedCollection : public Interface {
public:
  Interface &operator=(const Interface &other) override { return Interface::operator=(other); }
  bool operator==(const Interface &other) const override { return Interface::operator==(other); }

  void Clear() override { storage.Clear(); }
  bool IsEmpty() const override { return storage.Length() == 0; }
  void Purge() override { storage.Clear(); }
  // At the end: the generic copy adds the other collection's items from index 0 on (a stack's
  // top first), which rebuilds the same order.
  void Add(const T &item) override { storage.Append(item); }
  std::uint32_t Cardinality() const override { return storage.Length(); }
  const T *ItemAt(std::uint32_t index) const override { return &storage[index]; }
  T *ItemAt(std::uint32_t index) override { return &storage[index]; }

protected:
  QX_TUnboundedCollection() = default;
  QX_TUnboundedCollection(const QX_TUnboundedCollection &other)
      : Interface(), storage(other.storage) {}
  QX_TUnboundedCollection &operator=(const QX_TUnboundedCollection &other) {
    storage = other.storage;
    return *this;
  }
  QX_TUnboundedCollection(QX_TUnboundedCollection &&other) noexcept
      : Interface(), storage(std::move(other.storage)) {}
  QX_TUnboundedCollection &operator=(QX_TUnboundedCollection &&other) noexcept {
    storage = std::move(other.storage);
    return *this;
  }

  QX_TUnbounded<T> storage;
};
