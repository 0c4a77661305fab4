// Prefix files and object links are outside input: mutated ones are read and converted without
// harm, and whatever the converter writes is a link of at most 255 characters that reads back.
#include "kivo/generation/link_converter.h"

#include "fuzz/fuzz_rounds.h"
#include "kivo/domain/object_image.h"
#include "kivo/generation/linked_report_fixture.h"
#include "support/text_mutation.h"

#include <gtest/gtest.h>

#include <random>

namespace kivo_test {
namespace {

// The converter's texts: paths, links and their separators, and bytes that end lines.
std::string mutated(const std::string &text, std::mt19937 &random) {
  static constexpr char kAlphabet[] = "/\\:=,^\n\r \t\0xA.%";
  return mutatedText(text, std::string_view(kAlphabet, sizeof kAlphabet - 1), 6, random);
}

TEST_F(LinkedReportTest, MutatedPrefixFilesAndLinksConvertSafely) {
  makeTemplate("Fuzz.docx", {{nullptr, "text"}});
  std::mt19937 random(kivo_fuzz::seed(5116));
  KivoStatus status;
  KivoLinkConverter converter(currentGenDoc(status));
  const std::string file = folderPath("prefixes.txt");
  const std::string link = this->link("data/a.txt");
  for (int round = 0; round < kivo_fuzz::rounds(400); ++round) {
    folder_.write("prefixes.txt", mutated(folderPath("data") + "\n/other\n", random));
    KivoStatus read;
    const KivoPrefixList prefixes = readPrefixList(file, read);
    for (const KivoString &line : prefixes)
      ASSERT_EQ(line.charAt(0), '/');
    const KivoPrefixList replacements(prefixes.size(), KivoString("/new"));
    const KivoString written =
        converter.convertLinks(mutated(link, random), prefixes, replacements);
    ASSERT_LE(written.length(), KivoLinkConverter::kMaximumLinkLength);
    if (!written.isEmpty()) {
      KivoDomain domain;
      KivoClass objectClass;
      QX_TUnboundedSequence<KivoAttributeValue> values;
      KivoString identifier;
      KivoStatus parsed;
      parseObjectImage(written, domain, objectClass, values, identifier, parsed);
      EXPECT_TRUE(parsed.isOk()) << written.str();
    }
  }
}

} // namespace
} // namespace kivo_test
