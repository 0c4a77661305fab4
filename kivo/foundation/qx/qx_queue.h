// The queue: the abstract QX_TQueue and the list-backed QX_TUnboundedQueue, whose front is the
// list's first item.
#pragma once

#include "kivo/foundation/qx/qx_collection.h"
#include "kivo/foundation/qx/qx_unbounded_collection.h"

#include <cstdint>

// Hands items out in the order they came in: Append adds at the end of a list, while Front and Pop
// both work on index 0. The abstract class supplies a copy and an equality that accept any two
// queue classes, and the list-backed class forwards its operations to its storage. Pop returns
// nothing, so read Front before calling it.
template <class T> class QX_TQueue : public QX_TCollection<T> {
public:
  virtual QX_TQueue &operator=(const QX_TQueue &other) {
    QX_GenericAssign(*this, other);
    return *this;
  }
  virtual bool operator==(const QX_TQueue &other) const { return QX_GenericIsEqual(*this, other); }
  virtual void Append(const T &item) = 0;
  virtual void Pop() = 0;
  virtual void Remove(std::uint32_t at) = 0;
  virtual std::uint32_t Length() const = 0;
  virtual const T &Front() const = 0;
  virtual T &Front() = 0;
  virtual int Location(const T &item) const = 0;

protected:
  QX_TQueue() = default;
  QX_TQueue(const QX_TQueue &) = default;
};

template <class T> class QX_TUnboundedQueue : public QX_TUnboundedCollection<T, QX_TQueue<T>> {
  using Base = QX_TUnboundedCollection<T, QX_TQueue<T>>;
  using Base::storage;

public:
  QX_TUnboundedQueue() = default;
  QX_TUnboundedQueue(const QX_TUnboundedQueue &) = default;
  QX_TUnboundedQueue &operator=(const QX_TUnboundedQueue &) = default;
  using Base::operator=;
  // Picked when both sides are known as this class, so the two lists are compared directly.
  // Declaring it hides the base's overloads, which the using line below brings back.
  bool operator==(const QX_TUnboundedQueue &other) const { return storage == other.storage; }
  using Base::operator==;

  void Append(const T &item) override { storage.Append(item); }
  void Pop() override { storage.Remove(0); }
  void Remove(std::uint32_t at) override { storage.Remove(at); }
  std::uint32_t Length() const override { return storage.Length(); }
  const T &Front() const override { return storage.First(); }
  T &Front() override { return storage.First(); }
  // Negative when the item is absent, hence the signed result.
  int Location(const T &item) const override { return storage.Location(item, 0); }
};
