// Object ids and remote-report locators come from documents: random and mutated texts through the
// facade's password masking and its rewriting of a locator's login. Nothing may crash; a masked
// text keeps no value after "password=" but the mask, masks again to itself, and a login put in
// and blanked again gives the blanked text.
#include "kivo/domains/talq/talq_credentials.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace {

using kivo_fuzz::mutateText;
using kivo_fuzz::randomText;
using kivo_fuzz::rounds;

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Every value after "password=" is empty or the mask.
bool onlyMasked(const std::string &text) {
  const std::string folded = lowered(text);
  for (std::size_t at = folded.find("password="); at != std::string::npos;
       at = folded.find("password=", at + 1)) {
    const std::size_t start = at + 9;
    const std::size_t end = std::min(folded.find_first_of(";|", start), folded.size());
    const std::string value = text.substr(start, end - start);
    if (!value.empty() && value.rfind("****", 0) != 0)
      return false;
  }
  return true;
}

TEST(LocatorMaskingFuzz, MaskedTextsKeepNoPasswordAndLoginsRoundTrip) {
  const std::vector<std::string> seeds = {
      "Fennmark|Name=sales;UserName=ann;Password=s3cret|Customer|Name=Acme",
      "Holmex|Path=/a/plan.talq;UserName=;Password=****|Requirement|Id=4",
      "Holmex:Requirement:Login|Person:Ann,UserName=ann,Password=x;y|z",
      "PASSWORD=a;password=b|Password=|",
  };
  const std::string alphabet = "|;=,%*PasswordUserNme:ab\x01\xC3\xA9 ";
  std::mt19937 random(kivo_fuzz::seed(3817));
  for (int round = 0, count = rounds(4000); round < count; ++round) {
    const std::string text =
        round % 2 ? randomText(random, alphabet, 60)
                  : mutateText(random, seeds[static_cast<std::size_t>(round) % seeds.size()],
                               alphabet);
    const KivoString masked = maskLocatorText(KivoString(text));
    ASSERT_TRUE(onlyMasked(masked.str())) << text << " -> " << masked;
    ASSERT_EQ(maskLocatorText(masked), masked) << text;

    const KivoString user(randomText(random, alphabet, 8));
    const KivoString password(randomText(random, alphabet, 8));
    const KivoString filled = fillLocatorCredentials(KivoString(text), user, password);
    ASSERT_EQ(blankLocatorCredentials(filled), blankLocatorCredentials(KivoString(text))) << text;
  }
}

} // namespace
