// The indexed sequence: the abstract QX_TSequence, its list-backed QX_TUnboundedSequence, and the
// iterator that walks any sequence (or stack, or queue) through its virtual interface.
#pragma once

#include "kivo/foundation/qx/qx_generic.h"
#include "kivo/foundation/qx/qx_unbounded.h"

#include <cstdint>
#include <utility>

template <class T> class QX_TSequence {
public:
  virtual ~QX_TSequence() = default;

  virtual QX_TSequence &operator=(const QX_TSequence &other) {
    QX_GenericAssign(*this, other);
    return *this;
  }
  virtual bool operator==(const QX_TSequence &other) const {
    return QX_GenericIsEqual(*this, other);
  }
  virtual const T &operator[](std::uint32_t index) const = 0;
  virtual T &operator[](std::uint32_t index) = 0;
  virtual void Clear() = 0;
  virtual void Insert(const T &item, std::uint32_t before) = 0;
  virtual void Insert(const T &item) = 0;
  virtual void Append(const T &item, std::uint32_t after) = 0;
  virtual void Append(const T &item) = 0;
  virtual void Remove(std::uint32_t at) = 0;
  virtual void Replace(std::uint32_t at, const T &item) = 0;
  virtual std::uint32_t Length() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual const T &First() const = 0;
  virtual T &First() = 0;
  virtual const T &Last() const = 0;
  virtual T &Last() = 0;
  virtual int Location(const T &item) const = 0;
  virtual void Purge() = 0;
  virtual void Add(const T &item) = 0;
  virtual std::uint32_t Cardinality() const = 0;
  virtual const T *ItemAt(std::uint32_t index) const = 0;
  virtual T *ItemAt(std::uint32_t index) = 0;
  // Hooks around the generic copy and equality; nothing here is shared between threads.
  virtual void Lock() const {}
  virtual void Unlock() const {}

protected:
  QX_TSequence() = default;
  QX_TSequence(const QX_TSequence &) = default;
};

template <class T> class QX_TUnboundedSequence : public QX_TSequence<T> {
public:
  QX_TUnboundedSequence() = default;
  QX_TUnboundedSequence(const QX_TUnboundedSequence &other)
      : QX_TSequence<T>(), storage(other.storage) {}

  QX_TUnboundedSequence &operator=(const QX_TUnboundedSequence &other) {
    storage = other.storage;
    return *this;
  }
  QX_TUnboundedSequence &operator=(const QX_TSequence<T> &other) override {
    QX_TSequence<T>::operator=(other);
    return *this;
  }
  bool operator==(const QX_TUnboundedSequence &other) const { return storage == other.storage; }
  bool operator==(const QX_TSequence<T> &other) const override {
    return QX_TSequence<T>::operator==(other);
  }

  const T &operator[](std::uint32_t index) const override { return storage[index]; }
  T &operator[](std::uint32_t index) override { return storage[index]; }
  void Clear() override { storage.Clear(); }
  void Insert(const T &item, std::uint32_t before) override { storage.Insert(item, before); }
  void Insert(const T &item) override { storage.Insert(item); }
  void Append(const T &item, std::uint32_t after) override { storage.Append(item, after); }
  void Append(const T &item) override { storage.Append(item); }
  void Remove(std::uint32_t at) override { storage.Remove(at); }
  void Replace(std::uint32_t at, const T &item) override { storage.Replace(at, item); }
  std::uint32_t Length() const override { return storage.Length(); }
  bool IsEmpty() const override { return storage.Length() == 0; }
  const T &First() const override { return storage.First(); }
  T &First() override { return storage.First(); }
  const T &Last() const override { return storage.Last(); }
  T &Last() override { return storage.Last(); }
  int Location(const T &item) const override { return storage.Location(item, 0); }
  void Purge() override { storage.Clear(); }
  void Add(const T &item) override { storage.Append(item); }
  std::uint32_t Cardinality() const override { return storage.Length(); }
  const T *ItemAt(std::uint32_t index) const override { return &storage[index]; }
  T *ItemAt(std::uint32_t index) override { return &storage[index]; }

private:
  QX_TUnbounded<T> storage;
};

// Walks any collection that answers Cardinality and ItemAt; index -1 marks a collection that was
// empty when the walk began.
template <class T, class Collection = QX_TSequence<T>> class QX_TSequenceIterator {
public:
  explicit QX_TSequenceIterator(Collection &collection)
      : collection(&collection), index(collection.Cardinality() == 0 ? -1 : 0) {}

  bool IsDone() const {
    return index < 0 || static_cast<std::uint32_t>(index) >= collection->Cardinality();
  }
  bool Next() {
    ++index;
    return !IsDone();
  }
  auto CurrentItem() const -> decltype(std::declval<Collection &>().ItemAt(0)) {
    if (IsDone())
      return nullptr;
    return collection->ItemAt(static_cast<std::uint32_t>(index));
  }

private:
  Collection *collection;
  std::int32_t index;
};
