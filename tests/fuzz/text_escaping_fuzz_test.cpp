// Random texts through the escaping: decoding any text stays within its length and never reads
// past it, and every escaped text decodes back to what was escaped.
#include "kivo/foundation/text_escaping.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

TEST(TextEscapingFuzz, DecodingAnyTextIsSafeAndEscapingRoundTrips) {
  std::mt19937 random(kivo_fuzz::seed(5104));
  const std::string escapeAlphabet = "\\\\\\xx0179aFgZ \t\x82\xFF";
  std::string anyByte;
  for (int byte = 0; byte < 256; ++byte)
    anyByte += static_cast<char>(byte);
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const std::string text = randomText(random, escapeAlphabet, 24);
    const KivoString decoded = unescape(text);
    ASSERT_LE(decoded.length(), static_cast<int>(text.size())) << text;
    ASSERT_EQ(std::string(unescapeString(text.c_str()).getText()),
              decoded.str().substr(0, decoded.str().find('\0')))
        << text;

    const std::string plain = randomText(random, anyByte, 24);
    ASSERT_EQ(unescape(escapeArgumentString(plain)).str(), plain);
    const std::string noZero = plain.substr(0, plain.find('\0'));
    ASSERT_STREQ(unescapeString(escapeNonAlphanumeric(noZero.c_str()).getText()).getText(),
                 noZero.c_str());
  }
}

} // namespace
