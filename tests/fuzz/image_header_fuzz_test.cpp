// Bounded random mutation of image headers: every result is nothing or a finite positive size;
// no read leaves the bytes. Raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "fuzz_rounds.h"
#include "host/word/model/image_header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using kivo_fuzz::rounds;

using Bytes = std::vector<std::uint8_t>;

Bytes withPrefix(std::initializer_list<std::uint8_t> prefix, std::size_t size) {
  Bytes b(prefix);
  b.resize(size, 0x20);
  return b;
}

TEST(ImageHeaderFuzz, MutatedHeadersNeverReadOutsideOrGiveNonsense) {
  const Bytes seeds[] = {
      withPrefix({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
                 60),
      withPrefix({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, 40),
      withPrefix({'G', 'I', 'F', '8', '9', 'a'}, 12),
      withPrefix({'B', 'M'}, 60),
      withPrefix({0xD7, 0xCD, 0xC6, 0x9A}, 24),
      withPrefix({1, 0, 0, 0}, 48),
  };
  std::mt19937 random(kivo_fuzz::seed(7));
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    Bytes b = seeds[random() % std::size(seeds)];
    if (b.size() >= 48 && b[0] == 1)
      b[40] = ' ', b[41] = 'E', b[42] = 'M', b[43] = 'F';
    for (int n = random() % 8; n >= 0; --n)
      b[random() % b.size()] = static_cast<std::uint8_t>(random());
    b.resize(random() % (b.size() + 1));
    // A copy of exactly the right size lets the sanitizer see any read past the end.
    auto header = host::word::readImageHeader(Bytes(b));
    if (header) {
      EXPECT_TRUE(std::isfinite(header->widthPoints) && header->widthPoints > 0);
      EXPECT_TRUE(std::isfinite(header->heightPoints) && header->heightPoints > 0);
    }
  }
}

} // namespace
