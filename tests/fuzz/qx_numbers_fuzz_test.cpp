// Random number texts through the QX conversions, which read key fields of delimited files:
// no input may step outside the text or overflow, and every integer image reads back.
#include "kivo/foundation/qx/qx_functions.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

TEST(QxNumbersFuzz, ConversionsTakeAnyTextAndImagesReadBack) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  std::string bytes;
  for (int c = 1; c < 256; ++c)
    bytes += char(c);
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const int base = 2 + int(random() % 15);
    const std::string noise = kivo_fuzz::randomText(random, "+- .0123456789abcdefXYZ", 24);
    const std::string any = kivo_fuzz::randomText(random, bytes, 40);
    for (const std::string &text : {noise, any}) {
      QX_IntValue(text.c_str(), base);
      QX_FloatValue(text.c_str(), base);
    }
    const int value = int(random());
    ASSERT_EQ(QX_IntValue(QX_Image(value, base, int(random() % 2)).c_str(), base), value)
        << value << " in base " << base;
    const float real = float(int(random() % 2000001) - 1000000) / 64.0f;
    ASSERT_FLOAT_EQ(QX_FloatValue(QX_Image(real, 10, 6, 0).c_str(), 10), real) << real;
  }
}

} // namespace
