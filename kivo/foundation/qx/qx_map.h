// The abstract QX map, with the copy and equality that work across map classes, and the
// iterator that walks any map bucket by bucket.
#pragma once

#include <cstdint>

template <class Item, class Value> class QX_TMap {
public:
  using HashFunction = std::uint32_t (*)(const Item &);

  virtual ~QX_TMap() = default;

  // Adds the other's items one by one; Add puts each at the front of its bucket, so the order
  // inside a bucket comes out reversed.
  virtual QX_TMap &operator=(const QX_TMap &other) {
    if (&other == this)
      return *this;
    other.Lock();
    Purge();
    for (std::uint32_t bucket = 0; bucket < other.NumberOfBuckets(); ++bucket)
      for (std::uint32_t position = 0; position < other.BucketLength(bucket); ++position)
        Add(*other.ItemAt(bucket, position), *other.ValueAt(bucket, position));
    other.Unlock();
    return *this;
  }

  // The same items; values are not compared.
  virtual bool operator==(const QX_TMap &other) const {
    if (&other == this)
      return true;
    other.Lock();
    bool equal = Cardinality() == other.Cardinality();
    for (std::uint32_t bucket = 0; equal && bucket < NumberOfBuckets(); ++bucket)
      for (std::uint32_t position = 0; equal && position < BucketLength(bucket); ++position)
        equal = other.IsMember(*ItemAt(bucket, position));
    other.Unlock();
    return equal;
  }

  virtual void SetHashFunction(HashFunction function) = 0;
  virtual void Clear() = 0;
  virtual bool Bind(const Item &item, const Value &value) = 0;
  virtual bool Rebind(const Item &item, const Value &value) = 0;
  virtual bool Unbind(const Item &item) = 0;
  virtual std::uint32_t Extent() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool IsBound(const Item &item) const = 0;
  virtual const Value *ValueOf(const Item &item) const = 0;
  virtual Value *ValueOf(const Item &item) = 0;
  virtual void Purge() = 0;
  virtual void Add(const Item &item, const Value &value) = 0;
  virtual std::uint32_t Cardinality() const = 0;
  virtual std::uint32_t NumberOfBuckets() const = 0;
  virtual std::uint32_t BucketLength(std::uint32_t bucket) const = 0;
  virtual bool IsMember(const Item &item) const = 0;
  virtual const Item *ItemAt(std::uint32_t bucket, std::uint32_t position) const = 0;
  virtual const Value *ValueAt(std::uint32_t bucket, std::uint32_t position) const = 0;
  // Hooks around the generic copy and equality; nothing here is shared between threads.
  virtual void Lock() const {}
  virtual void Unlock() const {}

protected:
  QX_TMap() = default;
  QX_TMap(const QX_TMap &) = default;
};

// Walks the items of any map in bucket order, skipping empty buckets.
template <class Item, class Value> class QX_TMapIterator {
public:
  explicit QX_TMapIterator(const QX_TMap<Item, Value> &map) : map(&map) {
    if (map.Cardinality() != 0)
      SkipEmptyBuckets(0);
  }

  bool IsDone() {
    if (bucket < 0 || static_cast<std::uint32_t>(bucket) >= map->NumberOfBuckets())
      return true;
    if (static_cast<std::uint32_t>(position) <
        map->BucketLength(static_cast<std::uint32_t>(bucket)))
      return false;
    SkipEmptyBuckets(static_cast<std::uint32_t>(bucket) + 1);
    return bucket < 0;
  }

  bool Next() {
    ++position;
    return !IsDone();
  }

  const Item *CurrentItem() {
    return IsDone() ? nullptr : map->ItemAt(Bucket(), static_cast<std::uint32_t>(position));
  }
  const Value *CurrentValue() {
    return IsDone() ? nullptr : map->ValueAt(Bucket(), static_cast<std::uint32_t>(position));
  }

private:
  std::uint32_t Bucket() const { return static_cast<std::uint32_t>(bucket); }

  // Moves to the first bucket from `from` on that holds an item, or to done.
  void SkipEmptyBuckets(std::uint32_t from) {
    bucket = -1;
    position = 0;
    for (std::uint32_t b = from; b < map->NumberOfBuckets(); ++b) {
      if (map->BucketLength(b) != 0) {
        bucket = static_cast<std::int32_t>(b);
        return;
      }
    }
  }

  const QX_TMap<Item, Value> *map;
  std::int32_t bucket = -1;
  std::int32_t position = -1;
};
