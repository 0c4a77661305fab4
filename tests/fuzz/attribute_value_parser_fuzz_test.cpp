// Random argument texts through the parser of stored object arguments: it never reads past the
// text, always consumes it, and every list it writes reads back equal.
#include "kivo/domain/kivo_attribute_value.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

// Each round has two halves: an arbitrary text is consumed piece by piece, then a list of four
// values, one for each attribute type, is written and read back.
TEST(AttributeValueParserFuzz, AnyTextIsConsumedAndWrittenListsReadBack) {
  QX_TUnboundedSequence<KivoAttribute> attributes;
  attributes.Append(KivoAttribute("Name", STRING, KivoClass()));
  attributes.Append(KivoAttribute("Size", NUMBER, KivoClass()));
  attributes.Append(KivoAttribute("On", BOOLEAN, KivoClass()));
  attributes.Append(KivoAttribute("Path", FILENAME, KivoClass()));

  std::ostringstream silenced;
  std::streambuf *errors = std::cerr.rdbuf(silenced.rdbuf());
  std::mt19937 random(kivo_fuzz::seed(811));
  const std::string alphabet = "NameSizOnPth=,\\x2C0F1T. \xC3\xA9";
  std::string anyByte;
  // Starts at 1, so the 255 bytes leave out NUL.
  for (int byte = 1; byte < 256; ++byte)
    anyByte += static_cast<char>(byte);
  for (int round = 0, count = rounds(5000); round < count; ++round) {
    KivoString remaining = randomText(random, alphabet, 40);
    // The constructor takes its part off the front of the remaining text. The loop ends only
    // because each value must shorten that text, which the assertion below checks.
    for (int index = 0; !remaining.isEmpty(); ++index) {
      const int before = remaining.length();
      const KivoAttributeValue value(remaining, attributes, index, round % 2);
      ASSERT_LT(remaining.length(), before);
      if (!value.hasAttribute())
        break;
    }

    QX_TUnboundedSequence<KivoAttributeValue> written;
    written.Append(KivoAttributeValue(attributes[0], KivoString(randomText(random, anyByte, 12))));
    // Whole numbers from 0 to 96 are exact in a float, so the comparison after reading back needs
    // no tolerance.
    written.Append(KivoAttributeValue(attributes[1], static_cast<float>(round % 97)));
    written.Append(KivoAttributeValue(attributes[2], round % 2));
    written.Append(KivoAttributeValue(KivoString(randomText(random, anyByte, 12)), attributes[3]));
    KivoString image;
    // Commas go between the images and not before the first, as the reader expects a list.
    for (std::uint32_t index = 0; index < written.Length(); ++index)
      image += (index ? "," : "") + written[index].writeImage(1).str();
    // Each read removes its own part from the image, so the values must be read in the order they
    // were written, and nothing may be left after the fourth.
    for (std::uint32_t index = 0; index < written.Length(); ++index)
      ASSERT_EQ(KivoAttributeValue(image, attributes, static_cast<int>(index), 1), written[index])
          << image;
    ASSERT_TRUE(image.isEmpty());
  }
  std::cerr.rdbuf(errors);
}

} // namespace
