// The records of the generation benchmark's delimited file, shared by the benchmark and the test
// of its report: record i (counted from 1) holds its number, a word and a number with two
// decimals.
#pragma once

#include <array>
#include <cstdio>
#include <ostream>
#include <string>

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

// The file: its header line, then one "number,word,amount" line a record.
inline void writeBenchRecords(std::ostream &out, long count) {
  out << "#FIELD_DELIMITER ,\n";
  for (long i = 1; i <= count; ++i) {
    const BenchRecord record = benchRecord(i);
    out << record.number << ',' << record.word << ',' << record.amount << '\n';
  }
}

} // namespace kivo_bench
