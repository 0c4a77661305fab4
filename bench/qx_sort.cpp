// Sorting 10^5 random items held in an unbounded sequence: the walking cursor must keep the
// partition loop's indexed accesses at one link each.
#include "kivo/foundation/qx/qx_quick_sort.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

int isLess(const int &a, const int &b) { return a < b; }

void SortUnboundedSequence(benchmark::State &state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  std::mt19937 random(42);
  QX_TQuickSort<int> sort(isLess);
  for (auto _ : state) {
    state.PauseTiming();
    QX_TUnboundedSequence<int> sequence;
    for (std::uint32_t i = 0; i < count; ++i)
      sequence.Append(static_cast<int>(random()));
    state.ResumeTiming();
    sort.Sort(sequence);
    benchmark::DoNotOptimize(sequence.First());
    state.PauseTiming();
    sequence.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(SortUnboundedSequence)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
