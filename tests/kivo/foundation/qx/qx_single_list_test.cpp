/*
 * Checks a singly linked list whose copies and tails share reference-counted nodes. Tests build
 * lists of Tracked items, copy, extend, clear or walk them, and then read the node counts and the
 * record of destroyed names to see that a node lives exactly as long as some list reaches it.
 * Lists of owned pointers and the fatal reports for bad access come last.
 */
#include "kivo/foundation/qx/qx_single_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Counts how often each value is destroyed, so sharing can be seen to free every item once.
struct Tracked {
  // Shared by all Tracked objects, temporaries included, so it has to be cleared after building a
  // list and before the step under test.
  static inline std::map<std::string, int> destroyed;
  std::string name;
  explicit Tracked(std::string name) : name(std::move(name)) {}
  Tracked(const Tracked &) = default;
  ~Tracked() { ++destroyed[name]; }
};

QX_TSingleList<Tracked> listOf(std::initializer_list<const char *> names) {
  QX_TSingleList<Tracked> list;
  for (const char *name : names)
    list.Append(Tracked(name));
  // Each Append was given a temporary whose destruction has been counted. Clearing here leaves
  // just what happens to the list's own items.
  Tracked::destroyed.clear();
  return list;
}

std::string names(const QX_TSingleList<Tracked> &list) {
  std::string out;
  for (QX_TSingleListIterator<Tracked> it(list); !it.IsDone(); it.Next())
    out += it.CurrentItem()->name;
  return out;
}

TEST(QxSingleList, CopiesShareNodesAndFreeEachItemOnce) {
  QX_TSingleList<Tracked> source = listOf({"a", "b", "c"});
  QX_TSingleList<Tracked> copy(source);
  EXPECT_EQ(copy.head, source.head);
  EXPECT_EQ(source.head->referenceCount, 2);

  // Clearing one owner only lowers the count from 2 to 1. The items go when the second owner lets
  // go as well.
  source.Clear();
  EXPECT_TRUE(source.IsEmpty());
  EXPECT_EQ(copy.head->referenceCount, 1);
  EXPECT_TRUE(Tracked::destroyed.empty());
  EXPECT_EQ(names(copy), "abc");

  copy.Clear();
  EXPECT_EQ(Tracked::destroyed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
}

TEST(QxSingleList, InsertOnACopyAndSharedTails) {
  QX_TSingleList<Tracked> source = listOf({"b", "c"});
  {
    QX_TSingleList<Tracked> copy = source;
    copy.Insert(Tracked("a"));
    // Drops the count made by the temporary passed to Insert, so that the check after the scope
    // sees the node's own item alone.
    Tracked::destroyed.clear();
    EXPECT_EQ(names(copy), "abc");
    EXPECT_EQ(names(source), "bc");
    EXPECT_EQ(copy.head->next, source.head);

    QX_TSingleList<Tracked> tail = copy.Tail();
    EXPECT_EQ(tail.head, source.head);
    // Three references lead to the "b" node: source, the "a" node in front of it, and tail.
    EXPECT_EQ(source.head->referenceCount, 3);
    EXPECT_EQ(copy.ItemAt(2).name, "c");
  }
  // Leaving the scope freed only the node no other list reached.
  EXPECT_EQ(Tracked::destroyed, (std::map<std::string, int>{{"a", 1}}));
  EXPECT_EQ(source.head->referenceCount, 1);

  QX_TSingleList<Tracked> one = listOf({"x"});
  EXPECT_TRUE(one.Tail().IsEmpty());
}

TEST(QxSingleList, WalkingByHeadAndTailFreesBehindTheWalk) {
  QX_TSingleList<Tracked> list = listOf({"a", "b", "c"});
  std::string walked;
  while (!list.IsEmpty()) {
    walked += list.Head().name;
    // The tail must hold its reference before the old head is released, or the rest of the list
    // would go with it.
    list = list.Tail();
    // Names are one letter long, so the length of walked is the number of nodes passed, and as
    // many must already be destroyed.
    EXPECT_EQ(int(Tracked::destroyed.size()), int(walked.size()));
  }
  EXPECT_EQ(walked, "abc");

  // Assigning a list to itself, or to a list that shares it, keeps every node.
  QX_TSingleList<Tracked> kept = listOf({"k", "l"});
  // sharing starts at the second node of kept, so the assignment below replaces a list with one
  // that contains it.
  QX_TSingleList<Tracked> sharing = kept.Tail();
  kept = kept;
  sharing = kept;
  EXPECT_TRUE(Tracked::destroyed.empty());
  EXPECT_EQ(names(sharing), "kl");
}

struct Record {
  static inline int destroyed = 0;
  ~Record() { ++destroyed; }
};

TEST(QxSingleList, ClearAndDeleteDestroysOwnedRecordsOnce) {
  QX_TSingleList<Record *> records;
  for (int i = 0; i < 4; ++i)
    records.Insert(new Record);
  // The list holds plain pointers, so the records have to be deleted by this call and not merely
  // dropped with their nodes.
  records.ClearAndDelete();
  EXPECT_EQ(Record::destroyed, 4);
  EXPECT_TRUE(records.IsEmpty());
}

TEST(QxSingleListDeathTest, HeadOfTheEmptyListStopsWithANullReport) {
  QX_TSingleList<int> empty;
  EXPECT_DEATH((void)empty.Head(),
               "EXCEPTION: Is_Null \\(who: QX_TSingleList::Head, what: object is null\\)");
  QX_TSingleList<int> two;
  two.Insert(1);
  two.Insert(2);
  // Positions start at 0, so 2 is the first one past the end of a list of two.
  EXPECT_DEATH((void)two.ItemAt(2), "Range_Error \\(who: QX_TSingleList::ItemAt");
}

} // namespace
