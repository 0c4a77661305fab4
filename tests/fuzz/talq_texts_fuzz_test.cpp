// Locator texts, filter texts and image requests reach the repository layer from templates:
// random and mutated texts through their readers. Nothing may crash; a text is read or refused
// with a StoreError; what is read writes back to a text that reads the same.
#include "fuzz_rounds.h"
#include "host/talq/filter_query.h"
#include "host/talq/image_request.h"
#include "host/talq/locator_text.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace host::talq;

// Feeds a reader generated texts: one in four is random over the given alphabet, the others are a
// randomly chosen seed text with mutations. Each test brings its own seed texts, alphabet, seed
// number and a callback that reads the text and checks the result. A StoreError out of the
// callback counts as a refusal and ends the checks for that text alone, while an exception of an
// unrelated type is not caught here and fails the test. The seed list must not be empty, since its
// size is used as a modulus.
template <class Read>
void fuzz(const std::vector<std::string> &seeds, const std::string &alphabet, unsigned seed,
          Read read) {
  std::mt19937 random(kivo_fuzz::seed(seed));
  for (int i = 0; i < kivo_fuzz::rounds(20000); ++i) {
    const std::string text =
        i % 4 == 0 ? kivo_fuzz::randomText(random, alphabet, 60)
                   : kivo_fuzz::mutateText(random, seeds[random() % seeds.size()], alphabet);
    try {
      read(text);
    } catch (const StoreError &) {
    }
  }
}

TEST(TalqTextsFuzz, LocatorTexts) {
  fuzz({"Holmex|Path=/a/b.talq;UserName=ann;Password=x|Requirement|Id=12",
        "QMV||Server|Name=al%7Cpha", "Fennmark|Name=sales|FMDatabase|"},
       "HQ|=;%7Cabc/.0129AFxz ", 37, [](const std::string &text) {
         const LocatorText locator = parseLocatorText(text);
         // The parsed fields are compared rather than the texts, so the writer is free to spell
         // the same locator differently from the input.
         const LocatorText again = parseLocatorText(formatLocatorText(locator));
         EXPECT_EQ(again.source, locator.source);
         EXPECT_EQ(again.type, locator.type);
         EXPECT_EQ(again.containerArguments, locator.containerArguments);
         EXPECT_EQ(again.ownArguments, locator.ownArguments);
       });
}

TEST(TalqTextsFuzz, FilterTexts) {
  fuzz({"and(or(term(Status,0,\"done\"),and(term(Priority,4,\"2\"))),term(,12,\"Req\"))", "or()",
        "and(term(Owner.Email,10,\"a\\\"b, c\\\\d\"))"},
       "andortem(),\"\\0123456789.SPx", 41, [](const std::string &text) {
         const FilterNode filter = parseFilterText(text);
         // The callback answers "number" whatever it is asked, so the outcome depends on the
         // filter text alone. A filter that compiles must give some SQL, even a group without
         // terms such as the seed "or()".
         const SqlCondition condition = compileFilter(
             filter, [](const std::string &) { return std::string("number"); }, 3);
         EXPECT_FALSE(condition.sql.empty());
       });
}

TEST(TalqTextsFuzz, ImageRequests) {
  fuzz({"Default()|File(Path='/tmp/a\\'b.wmf')|Format(Height='492' UnitsPerInch='1000' "
        "Width='984')",
        "File(Path='x')"},
       "DefaultFilePath()|='\\ ,xyz019", 43, [](const std::string &text) {
         const PropertyGroups groups = parsePropertyText(text);
         EXPECT_EQ(parsePropertyText(formatPropertyText(groups)), groups);
       });
}

} // namespace
