// The queue: the abstract QX_TQueue and the list-backed QX_TUnboundedQueue, whose front is the
// list's first item.
#pragma once

#include "kivo/foundation/qx/qx_generic.h"
#include "kivo/foundation/qx/qx_unbounded.h"

#include <cstdint>

template <class T> class QX_TQueue {
public:
  virtual ~QX_TQueue() = default;

  virtual QX_TQueue &operator=(const QX_TQueue &other) {
    QX_GenericAssign(*this, other);
    return *this;
  }
  virtual bool operator==(const QX_TQueue &other) const { return QX_GenericIsEqual(*this, other); }
  virtual void Clear() = 0;
  virtual void Append(const T &item) = 0;
  virtual void Pop() = 0;
  virtual void Remove(std::uint32_t at) = 0;
  virtual std::uint32_t Length() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual const T &Front() const = 0;
  virtual T &Front() = 0;
  virtual int Location(const T &item) const = 0;
  virtual void Purge() = 0;
  virtual void Add(const T &item) = 0;
  virtual std::uint32_t Cardinality() const = 0;
  virtual const T *ItemAt(std::uint32_t index) const = 0;
  virtual T *ItemAt(std::uint32_t index) = 0;
  virtual void Lock() const {}
  virtual void Unlock() const {}

protected:
  QX_TQueue() = default;
  QX_TQueue(const QX_TQueue &) = default;
};

template <class T> class QX_TUnboundedQueue : public QX_TQueue<T> {
public:
  QX_TUnboundedQueue() = default;
  QX_TUnboundedQueue(const QX_TUnboundedQueue &other) : QX_TQueue<T>(), storage(other.storage) {}

  QX_TUnboundedQueue &operator=(const QX_TUnboundedQueue &other) {
    storage = other.storage;
    return *this;
  }
  QX_TUnboundedQueue &operator=(const QX_TQueue<T> &other) override {
    QX_TQueue<T>::operator=(other);
    return *this;
  }
  bool operator==(const QX_TUnboundedQueue &other) const { return storage == other.storage; }
  bool operator==(const QX_TQueue<T> &other) const override {
    return QX_TQueue<T>::operator==(other);
  }

  void Clear() override { storage.Clear(); }
  void Append(const T &item) override { storage.Append(item); }
  void Pop() override { storage.Remove(0); }
  void Remove(std::uint32_t at) override { storage.Remove(at); }
  std::uint32_t Length() const override { return storage.Length(); }
  bool IsEmpty() const override { return storage.Length() == 0; }
  const T &Front() const override { return storage.First(); }
  T &Front() override { return storage.First(); }
  int Location(const T &item) const override { return storage.Location(item, 0); }
  void Purge() override { storage.Clear(); }
  void Add(const T &item) override { storage.Append(item); }
  std::uint32_t Cardinality() const override { return storage.Length(); }
  const T *ItemAt(std::uint32_t index) const override { return &storage[index]; }
  T *ItemAt(std::uint32_t index) override { return &storage[index]; }

private:
  QX_TUnbounded<T> storage;
};
