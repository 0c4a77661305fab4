// The stack: the abstract QX_TStack and the list-backed QX_TUnboundedStack, whose top is the
// list's first item.
#pragma once

#include "kivo/foundation/qx/qx_collection.h"
#include "kivo/foundation/qx/qx_unbounded_collection.h"

#include <cstdint>

// Hands items out in the reverse of the order they came in, because Push, Top and Pop all work on
// the front of one list. The abstract class supplies a copy and an equality that accept any two
// stack classes, while the list-backed class compares its storage directly with another of its own
// type.
template <class T> class QX_TStack : public QX_TCollection<T> {
public:
  virtual QX_TStack &operator=(const QX_TStack &other) {
    QX_GenericAssign(*this, other);
    return *this;
  }
  virtual bool operator==(const QX_TStack &other) const { return QX_GenericIsEqual(*this, other); }
  virtual void Push(const T &item) = 0;
  virtual void Pop() = 0;
  virtual std::uint32_t Depth() const = 0;
  virtual const T &Top() const = 0;
  virtual T &Top() = 0;

protected:
  QX_TStack() = default;
  QX_TStack(const QX_TStack &) = default;
};

template <class T> class QX_TUnboundedStack : public QX_TUnboundedCollection<T, QX_TStack<T>> {
  using Base = QX_TUnboundedCollection<T, QX_TStack<T>>;
  using Base::storage;

public:
  QX_TUnboundedStack() = default;
  QX_TUnboundedStack(const QX_TUnboundedStack &) = default;
  QX_TUnboundedStack &operator=(const QX_TUnboundedStack &) = default;
  using Base::operator=;
  bool operator==(const QX_TUnboundedStack &other) const { return storage == other.storage; }
  using Base::operator==;

  // Goes to the front so that index 0 stays the top: pushing 1, 2, 3 leaves the list 3, 2, 1, and
  // one Pop makes 2 the top.
  void Push(const T &item) override { storage.Insert(item); }
  void Pop() override { storage.Remove(0); }
  std::uint32_t Depth() const override { return storage.Length(); }
  const T &Top() const override { return storage.First(); }
  T &Top() override { return storage.First(); }
};
