/*
 * Checks a linked sequence, and the stack and queue that go with it, for order, copying, moving,
 * equality, iteration and the reports given when an empty collection is read. The sequence keeps a
 * cursor on the node last visited; reads, insertions and removals move it, and Location looks
 * there first, so an answer can depend on the calls before it. Several tests use Location to see
 * where the cursor stands. Others compare the sequence with a vector model, with a second class
 * behind the same abstract interface, or use an item type that counts its live objects.
 */
#include "kivo/foundation/qx/qx_queue.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/foundation/qx/qx_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string joined(const QX_TSequence<std::string> &sequence) {
  std::string out;
  for (std::uint32_t i = 0; i < sequence.Length(); ++i)
    out += (i ? "," : "") + sequence[i];
  return out;
}

QX_TUnboundedSequence<std::string> sequenceOf(std::initializer_list<const char *> items) {
  QX_TUnboundedSequence<std::string> sequence;
  for (const char *item : items)
    sequence.Append(item);
  return sequence;
}

// A second sequence class, so the generic copy and equality are seen to work across classes.
template <class T> class VectorSequence : public QX_TSequence<T> {
public:
  using QX_TSequence<T>::operator=;
  const T &operator[](std::uint32_t index) const override { return items[index]; }
  T &operator[](std::uint32_t index) override { return items[index]; }
  void Clear() override { items.clear(); }
  void Insert(const T &item, std::uint32_t before) override {
    items.insert(items.begin() + before, item);
  }
  void Insert(const T &item) override { items.insert(items.begin(), item); }
  // The item goes behind position after, hence the + 1, while Insert puts it in front of position
  // before.
  void Append(const T &item, std::uint32_t after) override {
    items.insert(items.begin() + after + 1, item);
  }
  void Append(const T &item) override { items.push_back(item); }
  void Remove(std::uint32_t at) override { items.erase(items.begin() + at); }
  void Replace(std::uint32_t at, const T &item) override { items[at] = item; }
  std::uint32_t Length() const override { return std::uint32_t(items.size()); }
  bool IsEmpty() const override { return items.empty(); }
  const T &First() const override { return items.front(); }
  T &First() override { return items.front(); }
  const T &Last() const override { return items.back(); }
  T &Last() override { return items.back(); }
  // This class has no cursor, so the first equal item from the front is the answer.
  int Location(const T &item) const override {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == item)
        return int(i);
    return -1;
  }
  void Purge() override { items.clear(); }
  void Add(const T &item) override { items.push_back(item); }
  std::uint32_t Cardinality() const override { return Length(); }
  // The pointer leads into the vector, so an insertion or removal can leave it dangling; index has
  // to be below Length().
  const T *ItemAt(std::uint32_t index) const override { return &items[index]; }
  T *ItemAt(std::uint32_t index) override { return &items[index]; }
  // Locking is const because readers lock too, which is why the counter is mutable. A count of 0
  // afterwards means that each Lock met its Unlock.
  void Lock() const override { ++locks; }
  void Unlock() const override { --locks; }

  std::vector<T> items;
  mutable int locks = 0;
};

TEST(QxSequence, InsertAppendAndRemoveAtEveryPlace) {
  QX_TUnboundedSequence<std::string> sequence;
  sequence.Insert("b", 0);
  // The list holds one item here, so position 1 equals its length, and the item goes to the end.
  sequence.Append("d", 1);
  sequence.Insert("a", 0);
  sequence.Insert("c", 2);
  sequence.Append("e", 3);
  sequence.Append("f");
  sequence.Insert("_");
  EXPECT_EQ(joined(sequence), "_,a,b,c,d,e,f");
  EXPECT_EQ(sequence.First(), "_");
  EXPECT_EQ(sequence.Last(), "f");

  // Positions are those at the time of each call: 0 drops "_", 5 then drops "f", the last of six,
  // and 2 drops "c", so a first, a last and an inner node are unlinked.
  sequence.Remove(0);
  sequence.Remove(5);
  sequence.Remove(2);
  sequence.Replace(1, "B");
  EXPECT_EQ(joined(sequence), "a,B,d,e");
  EXPECT_EQ(sequence.Last(), "e");
  EXPECT_EQ(*sequence.ItemAt(2), "d");

  // Position 3 is the last item, so the end of the list has to move along, which Last() shows.
  sequence.Append("x", 3);
  EXPECT_EQ(sequence.Last(), "x");
  // Emptying the list from its end and appending again would fail if an end still pointed to a
  // removed node.
  while (!sequence.IsEmpty())
    sequence.Remove(sequence.Length() - 1);
  EXPECT_EQ(sequence.Length(), 0u);
  sequence.Append("again");
  EXPECT_EQ(joined(sequence), "again");
}

TEST(QxSequence, LocationPrefersTheCursorItem) {
  // The cursor is the node last visited; its item wins over an equal one earlier in the list.
  QX_TUnboundedSequence<std::string> sequence = sequenceOf({"x", "a", "x", "b"});
  // The cursor is not on an "x" yet, so the search runs from the front and finds 0. Reading index
  // 2 then moves it to the second "x".
  EXPECT_EQ(sequence.Location("x"), 0);
  (void)sequence[2];
  EXPECT_EQ(sequence.Location("x"), 2);
  EXPECT_EQ(sequence.Location("b"), 3);
  EXPECT_EQ(sequence.Location("missing"), -1);
  // A failed search leaves the cursor where it was.
  EXPECT_EQ(sequence.Location("b"), 3);

  // Remove leaves the cursor on the item that followed the removed one.
  QX_TUnboundedSequence<std::string> three = sequenceOf({"x", "y", "x"});
  (void)three[2];
  (void)three[1];
  (void)three[0];
  // The reads above end on index 0, itself an "x"; the answer 1 shows that Remove moved the
  // cursor.
  three.Remove(1);
  EXPECT_EQ(three.Location("x"), 1);

  // Removing the last item leaves the cursor on the new last item.
  QX_TUnboundedSequence<std::string> tail = sequenceOf({"x", "x", "y"});
  tail.Remove(2);
  EXPECT_EQ(tail.Location("x"), 1);

  // An insertion puts the cursor on the new item.
  QX_TUnboundedSequence<std::string> inserted = sequenceOf({"x", "a"});
  inserted.Insert("x", 1);
  EXPECT_EQ(inserted.Location("x"), 1);
  // The list is x, x, a before this call and x, x, a, x after it; 3 is the new item, although 0
  // and 1 hold equal ones.
  inserted.Append("x", 2);
  EXPECT_EQ(inserted.Location("x"), 3);
}

TEST(QxSequence, IndexedAccessFromAnyPlaceReachesTheRightItem) {
  QX_TUnboundedSequence<int> sequence;
  for (int i = 0; i < 100; ++i)
    sequence.Append(i);
  // The order mixes both ends, close neighbours and long jumps, so a walk is tried from whichever
  // place it may start.
  const std::vector<std::uint32_t> order = {0, 99, 50, 49, 51, 3, 97, 25, 75, 74, 1, 98};
  for (std::uint32_t index : order)
    EXPECT_EQ(sequence[index], int(index));
  // The test comes before the decrement, so the unsigned index runs from 99 down to 0 and stops
  // without wrapping.
  for (std::uint32_t index = 100; index-- > 0;)
    EXPECT_EQ(*sequence.ItemAt(index), int(index));
}

// Random operations against a vector and a model of the cursor: every item, every Location
// answer (which shows where the cursor is) and every length must agree.
TEST(QxSequence, RandomOperationsAgreeWithAModel) {
  // The fixed seed repeats the same operations on each run, so a reported round and step can be
  // reached again.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    QX_TUnboundedSequence<int> sequence;
    std::vector<int> model;
    // The index where the list's cursor should stand, or -1 for none.
    int cursor = -1;
    for (int step = 0; step < 400; ++step) {
      const auto count = std::uint32_t(model.size());
      // On an empty list this stays 0, which the positioned Insert accepts; the cases that need an
      // existing item leave early.
      const std::uint32_t at = count ? random() % count : 0;
      // With only six values equal items are frequent, and only among equal items does the cursor
      // change what Location answers.
      const int value = int(random() % 6);
      switch (random() % 8) {
      case 0:
        sequence.Insert(value);
        model.insert(model.begin(), value);
        cursor = 0;
        break;
      case 1:
        sequence.Insert(value, at);
        model.insert(model.begin() + at, value);
        cursor = int(at);
        break;
      case 2:
        sequence.Append(value);
        model.push_back(value);
        cursor = int(count);
        break;
      case 3:
        if (count == 0)
          break;
        sequence.Append(value, at);
        model.insert(model.begin() + at + 1, value);
        cursor = int(at) + 1;
        break;
      case 4:
        if (count == 0)
          break;
        sequence.Remove(at);
        model.erase(model.begin() + at);
        // The item after the removed one moves into position at. When the last of five goes, at is
        // 4 and the new last index 3, so the smaller is taken.
        cursor = model.empty() ? -1 : std::min(int(at), int(model.size()) - 1);
        break;
      case 5:
        if (count == 0)
          break;
        sequence.Replace(at, value);
        model[at] = value;
        cursor = int(at);
        break;
      case 6:
        if (count == 0)
          break;
        ASSERT_EQ(sequence[at], model[at]);
        cursor = int(at);
        break;
      default: {
        int expected = -1;
        // The item under the cursor is tried first, then the list from the front. A hit moves the
        // cursor, a miss leaves it.
        if (cursor >= 0 && model[cursor] == value) {
          expected = cursor;
        } else {
          const auto found = std::find(model.begin(), model.end(), value);
          if (found != model.end())
            expected = cursor = int(found - model.begin());
        }
        ASSERT_EQ(sequence.Location(value), expected) << "round " << round << " step " << step;
      }
      }
      ASSERT_EQ(sequence.Length(), model.size());
    }
    // 7919 is prime and larger than the at most 400 items a round can build up, so the products
    // modulo the size reach each index exactly once, in a jumping order. An empty model skips the
    // loop and with it the division by zero.
    for (std::uint32_t i = 0; i < model.size(); ++i)
      ASSERT_EQ(sequence[(i * 7919u) % model.size()], model[(i * 7919u) % model.size()]);
  }
}

TEST(QxSequence, CopiesAreDeepAndEqualityIsByItems) {
  QX_TUnboundedSequence<std::string> source = sequenceOf({"a", "b", "c"});
  QX_TUnboundedSequence<std::string> copy(source);
  copy.Replace(0, "z");
  copy.Append("d");
  EXPECT_EQ(joined(source), "a,b,c");
  EXPECT_EQ(joined(copy), "z,b,c,d");
  EXPECT_FALSE(copy == source);

  copy = source;
  EXPECT_TRUE(copy == source);
  // Self-assignment must not clear the items before they are read.
  copy = copy;
  EXPECT_EQ(joined(copy), "a,b,c");

  VectorSequence<std::string> other;
  // The base type selects the generic assignment and equality, which have to work through the
  // virtual methods since the two classes differ.
  const QX_TSequence<std::string> &asSequence = source;
  other = asSequence;
  EXPECT_EQ(other.items, (std::vector<std::string>{"a", "b", "c"}));
  // Whatever locks the copy took on its target have been given back.
  EXPECT_EQ(other.locks, 0);
  const QX_TSequence<std::string> &otherAsSequence = other;
  EXPECT_TRUE(asSequence == otherAsSequence);
  other.items[1] = "B";
  EXPECT_FALSE(asSequence == otherAsSequence);
  other.items.pop_back();
  EXPECT_FALSE(otherAsSequence == asSequence);

  QX_TSequence<std::string> &target = copy;
  other.items = {"q"};
  target = otherAsSequence;
  EXPECT_EQ(joined(copy), "q");
}

// An item whose copying can be made to fail: copiesLeft is the number of copies still allowed, and
// alive counts the objects in existence, so 0 at the end means that none leaked.
struct Fragile {
  static inline int copiesLeft = 1000;
  static inline int alive = 0;
  int value;
  explicit Fragile(int value) : value(value) { ++alive; }
  Fragile(const Fragile &other) : value(other.value) {
    // The throw comes before alive is raised, because the destructor does not run for an object
    // whose constructor threw.
    if (--copiesLeft < 0)
      throw std::runtime_error("copy refused");
    ++alive;
  }
  // Assignment creates no object and uses up no allowed copy.
  Fragile &operator=(const Fragile &) = default;
  ~Fragile() { --alive; }
  bool operator==(const Fragile &other) const { return value == other.value; }
};

TEST(QxSequence, AFailedCopyLeavesTheListUnchangedAndLeaksNothing) {
  {
    // The enclosing block destroys the list before alive is checked.
    QX_TUnboundedSequence<Fragile> sequence;
    sequence.Append(Fragile(1));
    sequence.Append(Fragile(2));
    // From here the next copy takes the counter to -1 and throws. Fragile(3) itself is built from
    // an int and does not count as a copy.
    Fragile::copiesLeft = 0;
    EXPECT_THROW(sequence.Insert(Fragile(3), 1), std::runtime_error);
    EXPECT_THROW(sequence.Append(Fragile(3)), std::runtime_error);
    // The counter is static and shared between tests, so the allowance is restored for what
    // follows.
    Fragile::copiesLeft = 1000;
    ASSERT_EQ(sequence.Length(), 2u);
    EXPECT_EQ(sequence[0].value, 1);
    EXPECT_EQ(sequence[1].value, 2);
    EXPECT_EQ(sequence.Last().value, 2);
  }
  EXPECT_EQ(Fragile::alive, 0);
}

// A list handed back by value is taken over node by node: no item is copied, and the list left
// behind is empty and usable.
TEST(QxSequence, MovesTakeTheNodesOverAndLeaveAnEmptyList) {
  {
    QX_TUnboundedSequence<Fragile> source;
    for (int i = 1; i <= 3; ++i)
      source.Append(Fragile(i));
    EXPECT_EQ(source[1].value, 2); // the cursor now stands inside the list
    QX_TUnboundedSequence<Fragile> target;
    target.Append(Fragile(9)); // dropped by the assignment below
    // With no copies allowed, a move that copied even one item would throw.
    Fragile::copiesLeft = 0;
    QX_TUnboundedSequence<Fragile> taken(std::move(source));
    target = std::move(taken);
    Fragile::copiesLeft = 1000;
    ASSERT_EQ(target.Length(), 3u);
    for (std::uint32_t i : {2u, 0u, 1u})
      EXPECT_EQ(target[i].value, static_cast<int>(i) + 1);
    // C++ in general leaves the state of a moved-from object to its class; here both sources are
    // held to being empty.
    EXPECT_EQ(taken.Length(), 0u);
    EXPECT_EQ(source.Length(), 0u);
    source.Append(Fragile(4));
    EXPECT_EQ(source.First().value, 4);
    EXPECT_EQ(source.Last().value, 4);
  }
  EXPECT_EQ(Fragile::alive, 0);
}

TEST(QxSequence, IteratorWalksAnyCollection) {
  QX_TUnboundedSequence<std::string> empty;
  QX_TSequenceIterator<std::string> none(empty);
  EXPECT_TRUE(none.IsDone());
  // Past the end the iterator gives a null pointer, so IsDone() or the pointer has to be checked
  // before it is followed.
  EXPECT_EQ(none.CurrentItem(), nullptr);

  QX_TUnboundedSequence<std::string> sequence = sequenceOf({"a", "b"});
  std::string seen;
  for (QX_TSequenceIterator<std::string> it(sequence); !it.IsDone(); it.Next())
    seen += *it.CurrentItem();
  EXPECT_EQ(seen, "ab");

  QX_TUnboundedStack<int> stack;
  stack.Push(1);
  stack.Push(2);
  // A stack is walked from the top down, so 2, pushed last, comes first. Next() tells whether an
  // item is there after the step.
  QX_TSequenceIterator<int> walk(stack);
  EXPECT_EQ(*walk.CurrentItem(), 2);
  EXPECT_TRUE(walk.Next());
  EXPECT_EQ(*walk.CurrentItem(), 1);
  EXPECT_FALSE(walk.Next());
  EXPECT_EQ(walk.CurrentItem(), nullptr);
}

TEST(QxStack, TopIsTheLastPushedAndCopiesKeepTheOrder) {
  QX_TUnboundedStack<std::string> stack;
  stack.Push("a");
  stack.Push("b");
  stack.Push("c");
  EXPECT_EQ(stack.Top(), "c");
  // ItemAt counts from the top, so index 2 of three is the item pushed first.
  EXPECT_EQ(*stack.ItemAt(2), "a");
  EXPECT_EQ(stack.Depth(), 3u);

  QX_TUnboundedStack<std::string> copy;
  copy.Push("old");
  const QX_TStack<std::string> &generic = stack;
  // Pushing the items in the order they are walked would turn the stack over; the copy must keep
  // "c" on top and drop "old".
  copy = generic;
  EXPECT_EQ(copy.Top(), "c");
  EXPECT_EQ(*copy.ItemAt(2), "a");
  // The cast selects the generic comparison; the later copy == stack compares the concrete class.
  EXPECT_TRUE(static_cast<const QX_TStack<std::string> &>(copy) == generic);

  copy.Pop();
  EXPECT_EQ(copy.Top(), "b");
  EXPECT_EQ(stack.Top(), "c");
  EXPECT_FALSE(copy == stack);
  copy.Pop();
  copy.Pop();
  EXPECT_TRUE(copy.IsEmpty());
  copy.Push("x");
  EXPECT_EQ(copy.Cardinality(), 1u);
}

TEST(QxQueue, FirstInFirstOut) {
  QX_TUnboundedQueue<float> queue;
  queue.Append(1.5f);
  // Add puts an item at the back, just as Append does.
  queue.Add(2.5f);
  queue.Append(3.5f);
  EXPECT_EQ(queue.Front(), 1.5f);
  queue.Pop();
  EXPECT_EQ(queue.Front(), 2.5f);
  // Positions count from the front, and after the Pop 2.5 is at 0. These values are exact in a
  // float, so comparing with == is sound.
  EXPECT_EQ(queue.Location(3.5f), 1);
  queue.Remove(1);
  EXPECT_EQ(queue.Length(), 1u);

  QX_TUnboundedQueue<float> copy(queue);
  EXPECT_TRUE(copy == queue);
  copy.Purge();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(queue.Front(), 2.5f);
}

// Googletest runs suites whose names end in DeathTest before the others.
TEST(QxCollectionsDeathTest, ReadingAnEmptyCollectionStopsWithARangeReport) {
  QX_TUnboundedSequence<int> empty;
  // The statement runs in a child process that must die, and the pattern is matched against its
  // standard error, hence the escaped brackets.
  EXPECT_DEATH((void)empty[0], "EXCEPTION: Range_Error \\(who: QX_TUnbounded::operator\\[\\], "
                               "what: index is out of range\\)");
  QX_TUnboundedStack<int> stack;
  // The report names First and not Top, so the text expected here depends on how the stack reads
  // its top item.
  EXPECT_DEATH((void)stack.Top(),
               "EXCEPTION: Underflow \\(who: QX_TUnbounded::First, what: object is empty\\)");
}

} // namespace
