// The stack: the abstract QX_TStack and the list-backed QX_TUnboundedStack, whose top is the
// list's first item.
#pragma once

#include "kivo/foundation/qx/qx_generic.h"
#include "kivo/foundation/qx/qx_unbounded.h"

#include <cstdint>

template <class T> class QX_TStack {
public:
  virtual ~QX_TStack() = default;

  virtual QX_TStack &operator=(const QX_TStack &other) {
    QX_GenericAssign(*this, other);
    return *this;
  }
  virtual bool operator==(const QX_TStack &other) const { return QX_GenericIsEqual(*this, other); }
  virtual void Clear() = 0;
  virtual void Push(const T &item) = 0;
  virtual void Pop() = 0;
  virtual std::uint32_t Depth() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual const T &Top() const = 0;
  virtual T &Top() = 0;
  virtual void Purge() = 0;
  virtual void Add(const T &item) = 0;
  virtual std::uint32_t Cardinality() const = 0;
  virtual const T *ItemAt(std::uint32_t index) const = 0;
  virtual T *ItemAt(std::uint32_t index) = 0;
  virtual void Lock() const {}
  virtual void Unlock() const {}

protected:
  QX_TStack() = default;
  QX_TStack(const QX_TStack &) = default;
};

template <class T> class QX_TUnboundedStack : public QX_TStack<T> {
public:
  QX_TUnboundedStack() = default;
  QX_TUnboundedStack(const QX_TUnboundedStack &other) : QX_TStack<T>(), storage(other.storage) {}

  QX_TUnboundedStack &operator=(const QX_TUnboundedStack &other) {
    storage = other.storage;
    return *this;
  }
  QX_TUnboundedStack &operator=(const QX_TStack<T> &other) override {
    QX_TStack<T>::operator=(other);
    return *this;
  }
  bool operator==(const QX_TUnboundedStack &other) const { return storage == other.storage; }
  bool operator==(const QX_TStack<T> &other) const override {
    return QX_TStack<T>::operator==(other);
  }

  void Clear() override { storage.Clear(); }
  void Push(const T &item) override { storage.Insert(item); }
  void Pop() override { storage.Remove(0); }
  std::uint32_t Depth() const override { return storage.Length(); }
  bool IsEmpty() const override { return storage.Length() == 0; }
  const T &Top() const override { return storage.First(); }
  T &Top() override { return storage.First(); }
  void Purge() override { storage.Clear(); }
  // Adds below the items already there: the generic copy adds from the top down and so rebuilds
  // the same order.
  void Add(const T &item) override { storage.Append(item); }
  std::uint32_t Cardinality() const override { return storage.Length(); }
  const T *ItemAt(std::uint32_t index) const override { return &storage[index]; }
  T *ItemAt(std::uint32_t index) override { return &storage[index]; }

private:
  QX_TUnbounded<T> storage;
};
