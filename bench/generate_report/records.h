// The records of the generation benchmark's delimited file, shared by the benchmarks and the
// tests of their reports: record i (counted from 1) holds its number, a word and a number with
// two decimals.
#pragma once

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace kivo_bench {

struct BenchRecord {
  std::string number;
  std::string word;
  std::string amount;
};

inline BenchRecord benchRecord(long i) {
  static constexpr std::array<const char *, 16> kWords = {
      "alder", "birch", "cedar", "elm",    "fir",    "hazel",  "larch", "maple",
      "oak",   "pine",  "rowan", "spruce", "walnut", "willow", "yew",   "ash"};
  const long cents = (i * 7919) % 100000;
  char amount[32];
  std::snprintf(amount, sizeof amount, "%ld.%02ld", cents / 100, cents % 100);
  return {std::to_string(i), kWords[static_cast<std::size_t>(i) % kWords.size()], amount};
}

inline void writeBenchRecord(std::ostream &out, long i) {
  const BenchRecord record = benchRecord(i);
  out << record.number << ',' << record.word << ',' << record.amount << '\n';
}

// The file: its header line, then one "number,word,amount" line a record.
inline void writeBenchRecords(std::ostream &out, long count) {
  out << "#FIELD_DELIMITER ,\n";
  for (long i = 1; i <= count; ++i)
    writeBenchRecord(out, i);
}

// The numbers of the records after a person's data moved on by 1 % from the file of `count`
// records, as a list of customers or orders does between two runs: one record in 200 gone (the
// 100th, the 300th, ...) and as many new ones after the last.
inline std::vector<long> changedBenchRecordNumbers(long count) {
  constexpr long kEvery = 200;
  std::vector<long> numbers;
  long gone = 0;
  for (long i = 1; i <= count; ++i) {
    if (i % kEvery == kEvery / 2)
      ++gone;
    else
      numbers.push_back(i);
  }
  for (long i = count + 1; i <= count + gone; ++i)
    numbers.push_back(i);
  return numbers;
}

inline void writeChangedBenchRecords(std::ostream &out, long count) {
  out << "#FIELD_DELIMITER ,\n";
  for (const long i : changedBenchRecordNumbers(count))
    writeBenchRecord(out, i);
}

} // namespace kivo_bench
