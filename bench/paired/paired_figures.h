// Figures of paired runs, as the whole-process benchmarks print them: every side of a comparison
// runs once a round, the order turning each round so that no side always runs first (after the
// other's files are cached, or as the machine's load rises), and each figure is the median of its
// runs, printed with the load average the runs met.
#pragma once

#include "bench/paired/child_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kivo_bench {

// The sizes to run and the rounds of each, as the paired benchmarks take them: sizes as plain
// arguments (`defaultSizes` without any), and `--rounds R` (at least 1; 3 without it).
struct SizesAndRounds {
  std::vector<long> sizes;
  int rounds = 3;
};

inline SizesAndRounds readSizesAndRounds(int argc, char **argv, std::vector<long> defaultSizes) {
  SizesAndRounds read;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
      read.rounds = std::max(1, std::atoi(argv[++i]));
    else
      read.sizes.push_back(std::atol(argv[i]));
  }
  if (read.sizes.empty())
    read.sizes = std::move(defaultSizes);
  return read;
}

inline std::optional<double> median(std::vector<double> values) {
  if (values.empty())
    return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The runs of one side that did what they were asked; failed runs are told where they happen.
class Figure {
public:
  // `inner` is what the child measured itself (its seconds after its start-up), when it does.
  void add(const ChildRun &run, std::optional<double> inner = std::nullopt) {
    runs_.push_back(run);
    if (inner)
      inner_.push_back(*inner);
  }
  [[nodiscard]] std::size_t count() const { return runs_.size(); }
  [[nodiscard]] std::optional<double> seconds() const { return of(&ChildRun::seconds); }
  [[nodiscard]] std::optional<double> cpuSeconds() const { return of(&ChildRun::cpuSeconds); }
  [[nodiscard]] std::optional<double> peakMiB() const { return of(&ChildRun::peakMiB); }
  [[nodiscard]] std::optional<double> innerSeconds() const { return median(inner_); }
  // "11.2-14.0": the least and the most load average the runs began at.
  [[nodiscard]] std::string loadRange() const {
    if (runs_.empty())
      return "-";
    const auto [least, most] =
        std::minmax_element(runs_.begin(), runs_.end(),
                            [](const ChildRun &a, const ChildRun &b) { return a.load < b.load; });
    char text[32];
    std::snprintf(text, sizeof text, "%.1f-%.1f", least->load, most->load);
    return text;
  }

private:
  [[nodiscard]] std::optional<double> of(double ChildRun::*field) const {
    std::vector<double> values;
    for (const ChildRun &run : runs_)
      values.push_back(run.*field);
    return median(values);
  }
  std::vector<ChildRun> runs_;
  std::vector<double> inner_;
};

// Runs each side `rounds` times: round r begins with side r (modulo their number) and goes on in
// order, so that every side runs first as often as the others (two sides alternate).
inline void runPaired(const std::vector<std::function<void()>> &sides, int rounds) {
  for (int round = 0; round < rounds; ++round)
    for (std::size_t i = 0; i < sides.size(); ++i)
      sides[(static_cast<std::size_t>(round) + i) % sides.size()]();
}

inline std::string cell(const std::optional<double> &value, const char *format) {
  if (!value)
    return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

inline std::optional<double> ratio(const std::optional<double> &a, const std::optional<double> &b) {
  if (!a || !b || *b <= 0)
    return std::nullopt;
  return *a / *b;
}

} // namespace kivo_bench
