/*
 * Checks QX_TQuickSort by filling a QX_TUnboundedSequence from a vector, sorting it in place and
 * comparing the items copied back with a known order or with std::sort. The sorter is given a
 * less-than function that returns an int. The one for ints also counts its calls in a global,
 * which tests reset before the sort they measure. The last test builds the most unbalanced input
 * and sorts it on a thread with little stack.
 */
#include "kivo/foundation/qx/qx_quick_sort.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Shared by the tests and by the sorting thread without a lock, so a test may read it only after
// that thread has been joined.
int comparisons = 0;

int intLess(const int &a, const int &b) {
  ++comparisons;
  return a < b;
}

int textLess(const std::string &a, const std::string &b) { return a < b; }

template <class T> QX_TUnboundedSequence<T> sequenceOf(const std::vector<T> &items) {
  QX_TUnboundedSequence<T> sequence;
  for (const T &item : items)
    sequence.Append(item);
  return sequence;
}

template <class T> std::vector<T> itemsOf(const QX_TSequence<T> &sequence) {
  std::vector<T> items;
  for (std::uint32_t i = 0; i < sequence.Length(); ++i)
    items.push_back(sequence[i]);
  return items;
}

TEST(QxQuickSort, SortsSmallSequences) {
  const std::vector<std::vector<int>> cases = {
      {2, 1}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {3, 3, 3}, {2, 9, 2, 9, 1}, {-1, 0, -5, 7, 0},
  };
  // One sorter serves all the cases, so nothing left over from one sort may affect the next.
  QX_TQuickSort<int> sort(intLess);
  for (const std::vector<int> &items : cases) {
    QX_TUnboundedSequence<int> sequence = sequenceOf(items);
    sort.Sort(sequence);
    std::vector<int> expected = items;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(itemsOf(sequence), expected);
  }

  QX_TUnboundedSequence<std::string> fruit = sequenceOf<std::string>({"pear", "apple", "fig"});
  QX_TQuickSort<std::string>(textLess).Sort(fruit);
  EXPECT_EQ(itemsOf(fruit), (std::vector<std::string>{"apple", "fig", "pear"}));
}

TEST(QxQuickSort, FewerThanTwoItemsAreNotCompared) {
  QX_TQuickSort<int> sort(intLess);
  comparisons = 0;
  QX_TUnboundedSequence<int> empty;
  sort.Sort(empty);
  QX_TUnboundedSequence<int> one = sequenceOf<int>({4});
  sort.Sort(one);
  EXPECT_EQ(comparisons, 0);
  EXPECT_EQ(itemsOf(one), std::vector<int>{4});
}

struct Keyed {
  int key;
  char tag;
  bool operator==(const Keyed &other) const { return key == other.key && tag == other.tag; }
};

int keyLess(const Keyed &a, const Keyed &b) { return a.key < b.key; }

TEST(QxQuickSort, EqualItemsMayTradePlaces) {
  // The pivot is taken from the first of two items and ends in the second place.
  QX_TUnboundedSequence<Keyed> pair = sequenceOf<Keyed>({{1, 'a'}, {1, 'b'}});
  QX_TQuickSort<Keyed> sort(keyLess);
  sort.Sort(pair);
  EXPECT_EQ(pair[0].tag, 'b');
  EXPECT_EQ(pair[1].tag, 'a');

  // This order puts the greater tag first, which the pair already satisfies. Had the sorter kept
  // keyLess, the two equal keys would trade places again and 'a' would lead.
  sort.SetIsLessThan([](const Keyed &a, const Keyed &b) { return int(a.tag > b.tag); });
  sort.Sort(pair);
  EXPECT_EQ(pair[0].tag, 'b');
}

TEST(QxQuickSort, RandomSequencesComeOutAsAPermutationInOrder) {
  // The fixed seed makes each run use the same sequences, so a failing round can be repeated.
  std::mt19937 random(20261212);
  QX_TQuickSort<int> sort(intLess);
  for (int round = 0; round < 40; ++round) {
    std::vector<int> items(random() % 300);
    // At most 50 different values, and sometimes just one, for up to 299 items, so duplicates are
    // frequent.
    const int spread = 1 + int(random() % 50);
    for (int &item : items)
      item = int(random() % spread);
    QX_TUnboundedSequence<int> sequence = sequenceOf(items);
    sort.Sort(sequence);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(itemsOf(sequence), items) << "round " << round;
  }
}

// Items arranged so that every middle pivot is the largest of its range: the partitions are as
// unbalanced as they can be.
std::vector<int> worstCaseFor(std::uint32_t count) {
  // label[p] is the original index of the item now at place p. Each round gives the middle item
  // the largest value left, then replays the moves that bring it to the end of the range. For
  // count 3, index 1 gets 2, the labels become 2, 0, 1, index 2 gets 1 and index 0 gets 0: the
  // result is {0, 2, 1}. count must be at least 1, because count - 1 would wrap.
  std::vector<std::uint32_t> label(count);
  for (std::uint32_t i = 0; i < count; ++i)
    label[i] = i;
  std::vector<int> value(count);
  for (std::uint32_t hi = count - 1; hi > 0; --hi) {
    const std::uint32_t mid = hi / 2;
    const std::uint32_t pivot = label[mid];
    value[pivot] = int(hi);
    label[mid] = label[0];
    label[0] = label[hi];
    label[hi] = pivot;
  }
  value[label[0]] = 0;
  return value;
}

struct SortJob {
  std::vector<int> items;
  std::vector<int> sorted;
};

// Has the signature pthread_create asks for. The job belongs to the test, which joins the thread
// before job goes out of scope, and the result travels back through it.
void *runSort(void *argument) {
  auto *job = static_cast<SortJob *>(argument);
  QX_TUnboundedSequence<int> sequence = sequenceOf(job->items);
  QX_TQuickSort<int>(intLess).Sort(sequence);
  job->sorted = itemsOf(sequence);
  return nullptr;
}

TEST(QxQuickSort, UnbalancedPartitionsDoNotDeepenTheStack) {
  SortJob job{worstCaseFor(4000), {}};
  comparisons = 0;
  // A thread with a small stack: one frame per partition would not fit in it.
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 96 * 1024);
  pthread_t thread;
  // ASSERT and not EXPECT: if no thread was created, the test must leave before joining an unset
  // handle.
  ASSERT_EQ(pthread_create(&thread, &attributes, runSort, &job), 0);
  // The join has to come before job.sorted and comparisons are read, as the other thread writes
  // both.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);

  std::vector<int> expected(4000);
  for (int i = 0; i < 4000; ++i)
    expected[i] = i;
  EXPECT_EQ(job.sorted, expected);
  // The input really is the unbalanced case.
  EXPECT_GT(comparisons, 4000 * 4000 / 4);
}

} // namespace
