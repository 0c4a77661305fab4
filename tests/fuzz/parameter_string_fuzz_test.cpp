// Random parameter strings through the parser: every text is either read or refused with code 2
// or 3, never anything else, and what a read bag writes reads back to the same text. Bags built
// with random values write texts that read back to the same values.
#include "kivo/foundation/platform/property_bag.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

TEST(ParameterStringFuzz, EveryTextIsReadOrRefusedWithItsCode) {
  std::mt19937 random(kivo_fuzz::seed(1142));
  const std::string alphabet = "AbX_19()|=,' \\\t-\xE9";
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const std::string text = randomText(random, alphabet, 30);
    try {
      KivoPropertyBag bag(text.c_str());
      bag.toText();
      const std::string written = bag.cachedText();
      KivoPropertyBag again(written.c_str());
      again.toText();
      ASSERT_EQ(std::string(again.cachedText()), written) << text;
    } catch (int code) {
      ASSERT_TRUE(code == 2 || code == 3) << text << " threw " << code;
    }
  }
}

TEST(ParameterStringFuzz, WrittenValuesReadBack) {
  std::mt19937 random(kivo_fuzz::seed(2142));
  // Whole UTF-8 characters, so every value has a COM form.
  const char *const pieces[] = {"a", "1", " ", "'", "\\", "(",
                                ")", "|", "=", ",", "\t", "\xC3\xA9"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 16);
  for (int round = 0, count = rounds(2000); round < count; ++round) {
    KivoPropertyBag bag;
    bag.addGroup("G", true);
    std::string value;
    for (int i = length(random); i > 0; --i)
      value += pieces[pick(random)];
    bag.setProperty("Key", host::com::Bstr::fromUtf8(value).get());
    bag.toText();
    KivoPropertyBag again(bag.cachedText());
    host::com::Bstr read;
    again.getProperty("G", "Key", read);
    ASSERT_EQ(read.utf8(), value);
  }
}

} // namespace
