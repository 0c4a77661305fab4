// Random element images through their parser: every image either gives the decimal position
// written after its last '@' or is refused with status 59; nothing else is read from it.
#include "kivo/word/elements/element_image.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

TEST(ElementImageFuzz, PositionOrRefusal) {
  std::mt19937 random(kivo_fuzz::seed(2117));
  const std::string alphabet = "@/\\:.09-+ aZ\xC3\xA9";
  for (int round = 0, count = rounds(5000); round < count; ++round) {
    const std::string name = randomText(random, alphabet, 24);
    const std::string tail = randomText(random, round % 2 ? "0123456789" : alphabet.substr(1), 11);
    const KivoString image(name + "@" + tail);
    KivoStatus status;
    int documentId = -1;
    int position = -1;
    parseElementImage(status, image, documentId, position);
    ASSERT_EQ(documentId, 0) << "no document is registered";
    const bool digits = !tail.empty() && tail.size() <= 9 &&
                        tail.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
      ASSERT_TRUE(status.isOk()) << image;
      ASSERT_EQ(position, std::stoi(tail)) << image;
    } else {
      ASSERT_EQ(status.getCode(), 59) << image;
      ASSERT_EQ(position, 0) << image;
    }
  }
}

} // namespace
