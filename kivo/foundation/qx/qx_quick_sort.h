// Sorting of any QX sequence in place with a caller's ordering function. The string utilities
// sort the pieces of a separated text with it, the domain model a domain's classes.
#pragma once

#include "kivo/foundation/qx/qx_sequence.h"

#include <cstdint>

template <class T> class QX_TSort {
public:
  // Nonzero when the first item orders before the second.
  using IsLessThanFunction = int (*)(const T &, const T &);

  explicit QX_TSort(IsLessThanFunction isLessThan) : isLessThan(isLessThan) {}
  virtual ~QX_TSort() = default;

  virtual void SetIsLessThan(IsLessThanFunction function) { isLessThan = function; }
  virtual void Sort(QX_TSequence<T> &sequence) = 0;

protected:
  IsLessThanFunction isLessThan;
};

// Not stable: equal items may change their order.
template <class T> class QX_TQuickSort : public QX_TSort<T> {
public:
  using QX_TSort<T>::QX_TSort;

  // Reads and writes only through the sequence's operator[] and Length, so any sequence class
  // can be sorted; on the unbounded sequence neighbouring accesses cost one link each.
  void Sort(QX_TSequence<T> &sequence) override { SortRange(sequence, 0, sequence.Length() - 1); }

private:
  // Unsigned bounds: an empty range is lo == hi + 1, which also covers the empty sequence
  // (hi wraps to the largest value).
  void SortRange(QX_TSequence<T> &sequence, std::uint32_t lo, std::uint32_t hi) {
    while (lo != hi && lo != hi + 1) {
      const std::uint32_t j = Partition(sequence, lo, hi);
      // The smaller part is sorted by recursion and the larger by the loop, so the depth stays
      // logarithmic whatever the input.
      if (2 * std::uint64_t(j) > std::uint64_t(lo) + hi) {
        SortRange(sequence, j + 1, hi);
        hi = j - 1;
      } else {
        SortRange(sequence, lo, j - 1);
        lo = j + 1;
      }
    }
  }

  // The middle item is the pivot, so an already sorted sequence is the best case.
  std::uint32_t Partition(QX_TSequence<T> &item, std::uint32_t lo, std::uint32_t hi) {
    const auto less = this->isLessThan;
    const std::uint32_t mid = static_cast<std::uint32_t>((std::uint64_t(lo) + hi) / 2);
    const T pivot = item[mid];
    item[mid] = item[lo];
    std::uint32_t i = lo + 1;
    std::uint32_t j = hi;
    bool scanning = true;
    while (i <= j && scanning) {
      if (less(pivot, item[i])) {
        scanning = false;
        for (; j >= i && !scanning; --j) {
          if (less(item[j], pivot)) {
            const T held = item[i];
            item[i] = item[j];
            item[j] = held;
            scanning = true;
          }
        }
        if (scanning)
          ++i;
        else
          j = i - 1;
      } else {
        ++i;
      }
    }
    item[lo] = item[j];
    item[j] = pivot;
    return j;
  }
};
