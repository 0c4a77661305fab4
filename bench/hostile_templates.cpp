// Hostile template inputs: decoding long chains and balanced trees of ANDs, REPEATs nested with
// '|', and the LIKE engine on a pattern that backtracking makes exponential. Decoding must grow
// linearly with the text (chains deeper than the nesting limit are refused as soon as the limit
// is reached), and LIKE with pattern length times text length.
#include "kivo/command/expression.h"
#include "kivo/command/replicator.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/platform/regular_expression.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char *kLeaf = "==T:T";

// "A" leaf ":" "A" leaf ":" ... leaf: each AND holds the next in its right part.
std::string chainedAnds(long count) {
  std::string text;
  for (long i = 0; i < count; ++i)
    text += std::string("A") + kLeaf + ":";
  return text + kLeaf;
}

// The same number of ANDs as a balanced tree, so that nesting stays shallow.
std::string balancedAnds(long count) {
  if (count == 0)
    return kLeaf;
  const long left = (count - 1) / 2;
  return "A" + balancedAnds(left) + ":" + balancedAnds(count - 1 - left);
}

std::string nestedRepeats(long count) {
  std::string text = "R:F0:FileSys:Directory:D:FileSys:Directory:N=Contents:";
  for (long i = 1; i < count; ++i)
    text += "|F" + std::to_string(i) + ":FileSys:Directory:D:FileSys:Directory:N=Contents:";
  return text;
}

void decodeCondition(benchmark::State &state, const std::string &stored) {
  bool refused = false;
  for (auto _ : state) {
    KivoStatus status;
    KivoString text(stored);
    const GeneralPredicate condition(status, text);
    benchmark::DoNotOptimize(condition.getCondition());
    refused = status.isError();
  }
  state.counters["refused"] = refused;
  state.SetBytesProcessed(state.iterations() * static_cast<long>(stored.size()));
}

void DecodeChainedAnds(benchmark::State &state) {
  decodeCondition(state, chainedAnds(state.range(0)));
}

void DecodeBalancedAnds(benchmark::State &state) {
  decodeCondition(state, balancedAnds(state.range(0)));
}

void DecodeNestedRepeats(benchmark::State &state) {
  KivoStatus status;
  registerFileSysDomain(status);
  const std::string stored = nestedRepeats(state.range(0));
  for (auto _ : state) {
    const Replicator repeat(status, KivoString(stored));
    benchmark::DoNotOptimize(repeat.getNested());
  }
  state.counters["refused"] = status.isError();
  state.SetBytesProcessed(state.iterations() * static_cast<long>(stored.size()));
}

// a*a*a*a*a*a*b against a run of 'a' with no 'b': a backtracking matcher tries every way of
// sharing the run among the six stars at every start position.
void LikeExponentialPattern(benchmark::State &state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state)
    benchmark::DoNotOptimize(matchesPatternText(text.c_str(), "a*a*a*a*a*a*b"));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(DecodeChainedAnds)->Arg(999)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeBalancedAnds)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeNestedRepeats)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LikeExponentialPattern)->Arg(20)->Arg(60)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
