// The map collection class over the QX hash table: the document map, the settings cache, the
// timing accounts and the generator's sets of objects already handled are instances of it.
#pragma once

#include "kivo/foundation/qx/qx_map.h"
#include "kivo/foundation/qx/qx_table.h"

#include <cstdint>

// Fits the hash table to the abstract map interface by forwarding to one table with a fixed number
// of buckets. Bind, Extent and IsBound share their table calls with Add, Cardinality and IsMember,
// the names through which the generic copy and equality work. Assignment and equality come in two
// forms, chosen by the operand's static type: one for any map, one for this exact class.
template <class Item, class Value, std::uint32_t Buckets>
class QX_TTableMap : public QX_TMap<Item, Value> {
public:
  using Map = QX_TMap<Item, Value>;
  using typename Map::HashFunction;

  explicit QX_TTableMap(HashFunction hash) : table(hash) {}
  QX_TTableMap(const QX_TTableMap &other) : Map(), table(other.table) {}

  QX_TTableMap &operator=(const Map &other) override {
    // Empties this map, then adds each item again under this map's own hash function and bucket
    // count, so an item may land in a different bucket than in the source.
    Map::operator=(other);
    return *this;
  }
  bool operator==(const Map &other) const override { return Map::operator==(other); }

  // Keeps each bucket's order.
  QX_TTableMap &operator=(const QX_TTableMap &other) {
    // Unlike the assignment from any map, this also takes over the other's hash function.
    table = other.table;
    return *this;
  }

  // Values are compared too, unlike the equality across map classes.
  bool operator==(const QX_TTableMap &other) const {
    if (&other == this)
      return true;
    // Items are unique within a table, so with equal counts it is enough to find each item of this
    // map in the other; no second pass the other way is needed.
    if (Extent() != other.Extent())
      return false;
    for (std::uint32_t bucket = 0; bucket < Buckets; ++bucket) {
      const QX_TUnbounded<Item> &items = table.ItemBucket(bucket);
      const QX_TUnbounded<Value> &values = table.ValueBucket(bucket);
      for (std::uint32_t position = 0; position < items.Length(); ++position) {
        // Looked up through the other's own hash function, so maps that spread their items
        // differently can still be equal.
        const Value *theirs = other.ValueOf(items[position]);
        if (!theirs || *theirs != values[position])
          return false;
      }
    }
    return true;
  }

  // Stored items are not moved, so set it while the map is empty. With 8 buckets, an item stored
  // under hash 3 stays in bucket 3, but a new function giving 13 looks in bucket 5.
  void SetHashFunction(HashFunction function) override { table.SetHashFunction(function); }
  void Clear() override { table.Clear(); }
  bool Bind(const Item &item, const Value &value) override { return table.Bind(item, value); }
  bool Rebind(const Item &item, const Value &value) override { return table.Rebind(item, value); }
  bool Unbind(const Item &item) override { return table.Unbind(item); }
  std::uint32_t Extent() const override { return table.Extent(); }
  bool IsEmpty() const override { return table.IsEmpty(); }
  bool IsBound(const Item &item) const override { return table.IsBound(item); }
  const Value *ValueOf(const Item &item) const override { return table.ValueOf(item); }
  Value *ValueOf(const Item &item) override { return table.ValueOf(item); }
  void Purge() override { table.Clear(); }
  // Drops Bind's answer: an item already bound keeps its old value.
  void Add(const Item &item, const Value &value) override { table.Bind(item, value); }
  std::uint32_t Cardinality() const override { return table.Extent(); }
  std::uint32_t NumberOfBuckets() const override { return Buckets; }
  std::uint32_t BucketLength(std::uint32_t bucket) const override {
    return table.ItemBucket(bucket).Length();
  }
  bool IsMember(const Item &item) const override { return table.IsBound(item); }
  const Item *ItemAt(std::uint32_t bucket, std::uint32_t position) const override {
    return &table.ItemBucket(bucket)[position];
  }
  const Value *ValueAt(std::uint32_t bucket, std::uint32_t position) const override {
    return &table.ValueBucket(bucket)[position];
  }
  // Lets a caller change a value in place; it is absent from the abstract map, whose ValueAt gives
  // only a const pointer.
  Value *ValueAt(std::uint32_t bucket, std::uint32_t position) {
    return &table.ValueBucket(bucket)[position];
  }

private:
  QX_TTable<Item, Value, Buckets> table;
};
