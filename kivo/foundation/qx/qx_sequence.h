// The indexed sequence: the abstract QX_TSequence and its list-backed QX_TUnboundedSequence.
#pragma once

#include "kivo/foundation/qx/qx_collection.h"
#include "kivo/foundation/qx/qx_unbounded_collection.h"

#include <cstdint>
#include <utility>

// Gives indexed access to a row of items behind an interface that algorithms can use without
// knowing the class; the quick sort needs only operator[] and Length from it. The abstract class
// also supplies a copy and an equality that accept any two sequence classes. The list-backed class
// forwards its operations to its storage and adds moves and direct list comparison for operands of
// its own type.
template <class T> class QX_TSequence : public QX_TCollection<T> {
public:
  virtual QX_TSequence &operator=(const QX_TSequence &other) {
    QX_GenericAssign(*this, other);
    return *this;
  }
  virtual bool operator==(const QX_TSequence &other) const {
    return QX_GenericIsEqual(*this, other);
  }
  virtual const T &operator[](std::uint32_t index) const = 0;
  // Must refer to the stored item itself: the quick sort swaps items by assigning through this
  // reference.
  virtual T &operator[](std::uint32_t index) = 0;
  virtual void Insert(const T &item, std::uint32_t before) = 0;
  virtual void Insert(const T &item) = 0;
  virtual void Append(const T &item, std::uint32_t after) = 0;
  virtual void Append(const T &item) = 0;
  virtual void Remove(std::uint32_t at) = 0;
  virtual void Replace(std::uint32_t at, const T &item) = 0;
  virtual std::uint32_t Length() const = 0;
  virtual const T &First() const = 0;
  virtual T &First() = 0;
  virtual const T &Last() const = 0;
  virtual T &Last() = 0;
  virtual int Location(const T &item) const = 0;

protected:
  QX_TSequence() = default;
  QX_TSequence(const QX_TSequence &) = default;
};

template <class T>
class QX_TUnboundedSequence : public QX_TUnboundedCollection<T, QX_TSequence<T>> {
  using Base = QX_TUnboundedCollection<T, QX_TSequence<T>>;
  using Base::storage;

public:
  QX_TUnboundedSequence() = default;
  QX_TUnboundedSequence(const QX_TUnboundedSequence &) = default;
  QX_TUnboundedSequence &operator=(const QX_TUnboundedSequence &) = default;
  // The copy operations declared above suppress the implicit moves, so without this line and the
  // next a temporary sequence would be copied instead.
  QX_TUnboundedSequence(QX_TUnboundedSequence &&) noexcept = default;
  QX_TUnboundedSequence &operator=(QX_TUnboundedSequence &&) noexcept = default;
  using Base::operator=;
  bool operator==(const QX_TUnboundedSequence &other) const { return storage == other.storage; }
  using Base::operator==;

  const T &operator[](std::uint32_t index) const override { return storage[index]; }
  T &operator[](std::uint32_t index) override { return storage[index]; }
  void Insert(const T &item, std::uint32_t before) override { storage.Insert(item, before); }
  void Insert(const T &item) override { storage.Insert(item); }
  void Append(const T &item, std::uint32_t after) override { storage.Append(item, after); }
  void Append(const T &item) override { storage.Append(item); }
  // Not part of the abstract interface: a call through a QX_TSequence reference reaches the const
  // overload even for a temporary, and only a call on this class moves the item in.
  void Append(T &&item) { storage.Append(std::move(item)); }
  void Remove(std::uint32_t at) override { storage.Remove(at); }
  void Replace(std::uint32_t at, const T &item) override { storage.Replace(at, item); }
  std::uint32_t Length() const override { return storage.Length(); }
  const T &First() const override { return storage.First(); }
  T &First() override { return storage.First(); }
  const T &Last() const override { return storage.Last(); }
  T &Last() override { return storage.Last(); }
  // Searches from index 0; a negative result means the item is absent, so test it before using it
  // as an index.
  int Location(const T &item) const override { return storage.Location(item, 0); }
};
