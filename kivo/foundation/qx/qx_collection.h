// What every QX collection (sequence, stack, queue) answers, the copy and equality each offers
// across its implementations, and the iterator that walks any of them. All of it reads the other
// collection only through Cardinality and ItemAt.
#pragma once

#include <cstdint>
#include <utility>

template <class T> class QX_TCollection {
public:
  virtual ~QX_TCollection() = default;

  virtual void Clear() = 0;
  virtual bool IsEmpty() const = 0;
  virtual void Purge() = 0;
  virtual void Add(const T &item) = 0;
  virtual std::uint32_t Cardinality() const = 0;
  virtual const T *ItemAt(std::uint32_t index) const = 0;
  virtual T *ItemAt(std::uint32_t index) = 0;
  // Hooks around the generic copy and equality; nothing here is shared between threads.
  virtual void Lock() const {}
  virtual void Unlock() const {}

protected:
  QX_TCollection() = default;
  QX_TCollection(const QX_TCollection &) = default;
  QX_TCollection &operator=(const QX_TCollection &) = default;
};

// Between Lock and Unlock of the other collection.

template <class Collection> void QX_GenericAssign(Collection &to, const Collection &from) {
  if (&from == &to)
    return;
  from.Lock();
  to.Purge();
  const std::uint32_t count = from.Cardinality();
  for (std::uint32_t index = 0; index < count; ++index)
    to.Add(*from.ItemAt(index));
  from.Unlock();
}

template <class Collection> bool QX_GenericIsEqual(const Collection &a, const Collection &b) {
  if (&a == &b)
    return true;
  b.Lock();
  bool equal = a.Cardinality() == b.Cardinality();
  for (std::uint32_t index = 0; equal && index < a.Cardinality(); ++index)
    equal = *a.ItemAt(index) == *b.ItemAt(index);
  b.Unlock();
  return equal;
}

// Walks any collection that answers Cardinality and ItemAt; index -1 marks a collection that was
// empty when the walk began.
template <class T, class Collection = QX_TCollection<T>> class QX_TSequenceIterator {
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
