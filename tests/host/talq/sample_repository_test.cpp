// The sample repository in examples/ read through the session as a template would read it.
#include "talq_fixture.h"

#include "sample_repository.h"

namespace talq_test {
namespace {

TEST_F(TalqTest, TheSampleRepositoryAnswersAsATemplateAsksIt) {
  writeSampleRepository(dataFolder());
  ComPtr<TALQArtifact> project = open("Holmex|Path=sample.talq|Project|");
  EXPECT_EQ(nameOf(project.get()), "Sample");
  EXPECT_EQ(related(project.get(), "Requirements", "and(term(Status,0,\"open\"))"),
            (std::vector<std::string>{"Login", "Audit trail"}));
  ComPtr<TALQArtifact> audit = open("Holmex|Path=sample.talq|SafetyRequirement|Name=Audit trail");
  EXPECT_EQ(related(audit.get(), "Owner"), std::vector<std::string>{"Ann"});
  EXPECT_EQ(related(audit.get(), "Tests"), std::vector<std::string>{"Audit trail test"});
  Variant due;
  check(audit->GetValue(attribute(audit.get(), "Due").get(), due.put()), audit.get());
  EXPECT_EQ(due.vt, VT_DATE);
  Bstr answer;
  // The path is given without an extension. GetImage adds ".bmp" to it, both in the answer and in
  // the name of the file it writes, so the bare path is kept here for the two comparisons below.
  const std::string picture = (home_.path() / "audit").string();
  check(
      audit->GetImage(nullptr, Bstr::fromUtf8("File(Path='" + picture + "')").get(), answer.put()),
      audit.get());
  EXPECT_EQ(answer.utf8(), "File(Path='" + picture +
                               ".bmp')|Format(Height='400' UnitsPerInch='1000' Width='800')");
  // A bitmap file begins with the letters BM, so this shows that picture data was really written
  // and not merely described in the answer.
  EXPECT_EQ(kivo_test::readFile(picture + ".bmp").substr(0, 2), "BM");
}

} // namespace
} // namespace talq_test
