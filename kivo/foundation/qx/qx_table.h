// The QX hash table: items bound to values in a fixed number of buckets, each bucket a pair of
// lists that keep an item and its value at the same position. The table map stores in it.
#pragma once

#include "kivo/foundation/qx/qx_core.h"
#include "kivo/foundation/qx/qx_unbounded.h"

#include <cstdint>

template <class Item, class Value, std::uint32_t Buckets> class QX_TTable {
public:
  using HashFunction = std::uint32_t (*)(const Item &);

  explicit QX_TTable(HashFunction hash) : hash(hash) {}
  QX_TTable(const QX_TTable &other) { *this = other; }
  ~QX_TTable() { Clear(); }

  void SetHashFunction(HashFunction function) { hash = function; }

  // Binding an item that is already bound keeps its value and answers false.
  bool Bind(const Item &item, const Value &value) {
    const std::uint32_t bucket = BucketOf(item);
    if (itemBuckets[bucket].Location(item, 0) >= 0)
      return false;
    itemBuckets[bucket].Insert(item);
    valueBuckets[bucket].Insert(value);
    ++count;
    return true;
  }

  bool Rebind(const Item &item, const Value &value) {
    const std::uint32_t bucket = BucketOf(item);
    const int at = itemBuckets[bucket].Location(item, 0);
    if (at < 0)
      return false;
    valueBuckets[bucket].Replace(static_cast<std::uint32_t>(at), value);
    return true;
  }

  bool Unbind(const Item &item) {
    const std::uint32_t bucket = BucketOf(item);
    const int at = itemBuckets[bucket].Location(item, 0);
    if (at < 0)
      return false;
    itemBuckets[bucket].Remove(static_cast<std::uint32_t>(at));
    valueBuckets[bucket].Remove(static_cast<std::uint32_t>(at));
    --count;
    return true;
  }

  bool IsBound(const Item &item) const {
    return itemBuckets[BucketOf(item)].Location(item, 0) >= 0;
  }

  const Value *ValueOf(const Item &item) const {
    const std::uint32_t bucket = BucketOf(item);
    const int at = itemBuckets[bucket].Location(item, 0);
    return at < 0 ? nullptr : &valueBuckets[bucket][static_cast<std::uint32_t>(at)];
  }
  Value *ValueOf(const Item &item) {
    return const_cast<Value *>(static_cast<const QX_TTable &>(*this).ValueOf(item));
  }

  std::uint32_t Extent() const { return count; }
  bool IsEmpty() const { return count == 0; }

  void Clear() {
    for (std::uint32_t bucket = 0; bucket < Buckets; ++bucket) {
      itemBuckets[bucket].Clear();
      valueBuckets[bucket].Clear();
    }
    count = 0;
  }

  const QX_TUnbounded<Item> &ItemBucket(std::uint32_t bucket) const {
    return itemBuckets[CheckedBucket(bucket, "QX_TTable::ItemBucket")];
  }
  const QX_TUnbounded<Value> &ValueBucket(std::uint32_t bucket) const {
    return valueBuckets[CheckedBucket(bucket, "QX_TTable::ValueBucket")];
  }
  QX_TUnbounded<Value> &ValueBucket(std::uint32_t bucket) {
    return valueBuckets[CheckedBucket(bucket, "QX_TTable::ValueBucket")];
  }

  // Keeps the order inside each bucket: items are appended in the other table's order. The
  // other's hash function comes along, so each item lands in the same bucket.
  QX_TTable &operator=(const QX_TTable &other) {
    if (&other == this)
      return *this;
    Clear();
    hash = other.hash;
    for (std::uint32_t from = 0; from < Buckets; ++from) {
      const std::uint32_t length = other.itemBuckets[from].Length();
      for (std::uint32_t position = 0; position < length; ++position) {
        const Item &item = other.itemBuckets[from][position];
        const std::uint32_t to = BucketOf(item);
        itemBuckets[to].Append(item);
        valueBuckets[to].Append(other.valueBuckets[from][position]);
      }
    }
    count = other.count;
    return *this;
  }

private:
  std::uint32_t BucketOf(const Item &item) const {
    if (!hash)
      QX_IsNull("QX_TTable", QX_ErrorMessage[QX_ObjectIsNull]).Abort();
    return hash(item) % Buckets;
  }

  static std::uint32_t CheckedBucket(std::uint32_t bucket, const char *who) {
    if (bucket >= Buckets)
      QX_RangeError(who, QX_ErrorMessage[QX_OutOfRange]).Abort();
    return bucket;
  }

  QX_TUnbounded<Item> itemBuckets[Buckets];
  QX_TUnbounded<Value> valueBuckets[Buckets];
  std::uint32_t count = 0;
  HashFunction hash = nullptr;
};
