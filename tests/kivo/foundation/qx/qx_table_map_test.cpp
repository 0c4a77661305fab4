/*
 * Checks a hash map with a fixed number of buckets, mostly through a hash that makes an item's
 * bucket the number modulo 5. The cases bind, rebind and unbind items, then read the map back by
 * bucket length, by position in a bucket and by a full walk. A walk runs through the buckets from
 * 0 upwards, newest item first within each, so the expected lists follow from the order of the
 * binds. Copying may keep or reverse that order, and equality does not depend on it.
 */
#include "kivo/foundation/qx/qx_table_map.h"
#include "kivo/foundation/text_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Small buckets and a hash that is the number itself, so tests choose where items land.
using SmallMap = QX_TTableMap<int, std::string, 5>;

std::uint32_t identity(const int &item) { return static_cast<std::uint32_t>(item); }

// The items in iteration order, as "item=value".
using AnyMap = QX_TMap<int, std::string>;

// The reference parameters make the compiler pick the AnyMap comparison even when two SmallMap
// objects are passed.
bool sameItems(const AnyMap &a, const AnyMap &b) { return a == b; }

std::vector<std::string> walk(const QX_TMap<int, std::string> &map) {
  std::vector<std::string> seen;
  QX_TMapIterator<int, std::string> it(map);
  // A new iterator already stands on the first item, so IsDone is asked before the first read. On
  // an empty map the body never runs, and the null CurrentItem is not dereferenced.
  for (bool more = !it.IsDone(); more; more = it.Next())
    seen.push_back(std::to_string(*it.CurrentItem()) + "=" + *it.CurrentValue());
  return seen;
}

TEST(QxTableMap, BindRebindUnbind) {
  SmallMap map(identity);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_TRUE(map.Bind(1, "one"));
  EXPECT_FALSE(map.Bind(1, "uno")) << "a second bind is refused";
  EXPECT_EQ(*map.ValueOf(1), "one");
  EXPECT_TRUE(map.Rebind(1, "uno"));
  EXPECT_EQ(*map.ValueOf(1), "uno");
  EXPECT_FALSE(map.Rebind(2, "two"));
  EXPECT_FALSE(map.IsBound(2));
  EXPECT_EQ(map.ValueOf(2), nullptr);

  // 3, 8 and 13 share bucket 3; each keeps its own value.
  map.Bind(3, "three");
  map.Bind(8, "eight");
  map.Bind(13, "thirteen");
  EXPECT_EQ(map.Extent(), 4u);
  EXPECT_EQ(map.BucketLength(3), 3u);
  EXPECT_EQ(*map.ValueOf(8), "eight");
  EXPECT_EQ(*map.ValueOf(3), "three");
  EXPECT_EQ(*map.ItemAt(3, 0), 13) << "a new item goes to the front of its bucket";

  // The bucket holds 13, 8, 3 in that order, so 8 leaves from the middle and both neighbours must
  // stay reachable.
  EXPECT_TRUE(map.Unbind(8));
  EXPECT_FALSE(map.Unbind(8));
  EXPECT_EQ(map.Extent(), 3u);
  EXPECT_EQ(*map.ValueOf(13), "thirteen");
  EXPECT_EQ(*map.ValueOf(3), "three");

  EXPECT_TRUE(map.Unbind(1));
  EXPECT_EQ(map.BucketLength(1), 0u) << "the last item leaves its bucket empty";
  map.Clear();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.IsBound(3));
}

TEST(QxTableMap, IteratorSkipsEmptyBucketsUpToTheLast) {
  SmallMap map(identity);
  EXPECT_TRUE(walk(map).empty());
  QX_TMapIterator<int, std::string> done(map);
  EXPECT_TRUE(done.IsDone());
  EXPECT_EQ(done.CurrentItem(), nullptr);

  // 4 and 9 both land in bucket 4, the last of five, so the walk has to cross four empty buckets
  // first.
  map.Bind(4, "a");
  map.Bind(9, "b");
  EXPECT_EQ(walk(map), (std::vector<std::string>{"9=b", "4=a"}));

  map.Bind(0, "z");
  map.Bind(2, "c");
  EXPECT_EQ(walk(map), (std::vector<std::string>{"0=z", "2=c", "9=b", "4=a"}));
}

TEST(QxTableMap, CopiesKeepOrReverseBucketOrderAndCompareEqual) {
  SmallMap map(identity);
  for (int item : {1, 6, 11, 2})
    map.Bind(item, std::to_string(item * 10));
  const std::vector<std::string> original = walk(map);
  ASSERT_EQ(original, (std::vector<std::string>{"11=110", "6=60", "1=10", "2=20"}));

  SmallMap same(nullptr);
  same = map;
  EXPECT_EQ(walk(same), original);
  EXPECT_TRUE(same == map);

  SmallMap generic(identity);
  // The casts select the assignment of the base type. Its result is that of binding the items in
  // walk order: 11, 6 and 1 each go to the front, which leaves 1, 6, 11.
  static_cast<AnyMap &>(generic) = static_cast<const AnyMap &>(map);
  EXPECT_EQ(walk(generic), (std::vector<std::string>{"1=10", "6=60", "11=110", "2=20"}));
  EXPECT_TRUE(generic == map);
  EXPECT_TRUE(sameItems(generic, map));

  // The same-type equality compares values; the generic one only items.
  generic.Rebind(6, "sixty");
  EXPECT_FALSE(generic == map);
  EXPECT_TRUE(sameItems(generic, map));
  generic.Unbind(6);
  EXPECT_FALSE(sameItems(generic, map));

  const SmallMap copied(map);
  EXPECT_EQ(walk(copied), original);
}

TEST(QxTableMap, TextKeysHashWithTheTextHash) {
  QX_TTableMap<KivoString, KivoString, 31> settings(hashString);
  settings.Bind("GenSuffix", "Gen");
  settings.Bind("RptSuffix", "Rpt");
  const std::uint32_t bucket = hashString("RptSuffix") % 31;
  // This must hold before ItemAt reads position 0. A length of 1 also shows that the two keys fall
  // in different buckets.
  ASSERT_EQ(settings.BucketLength(bucket), 1u);
  EXPECT_EQ(*settings.ItemAt(bucket, 0), KivoString("RptSuffix"));
  EXPECT_EQ(*settings.ValueOf("GenSuffix"), KivoString("Gen"));
}

} // namespace
