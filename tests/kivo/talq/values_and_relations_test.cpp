// Reading repository objects through the facade: attribute values (dates with their display
// form), one and many related objects with filters and class fallback, and showing an object
// in its viewer.
#include "talq_facade_fixture.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_object.h"

#include "host/win32/shell.h"

#include <filesystem>
#include <fstream>

namespace talq_facade_test {
namespace {

// Opens the artifacts that the tests read, each through the facade with connect arguments (mode
// 1), so a test names only the requirement it wants.
class ValuesTest : public TalqFacadeTest {
protected:
  KivoTALQFacade &facade() { return KivoTALQFacade::instance(); }

  // A failed open is recorded with EXPECT because ASSERT cannot be used in a function that returns
  // a value. The null artifact then goes on to the caller.
  ComPtr<TALQArtifact> requirement(const std::string &name) {
    KivoStatus status;
    KivoString locator;
    ComPtr<TALQArtifact> artifact = facade().openArtifact(
        1, holmexClass("Requirement"), planArguments("Requirement", name), locator, status);
    EXPECT_TRUE(artifact) << name << ": " << status.getMessage();
    return artifact;
  }

  // The project is identified by its file alone, so the name argument stays empty.
  ComPtr<TALQArtifact> project() {
    KivoStatus status;
    KivoString locator;
    ComPtr<TALQArtifact> artifact = facade().openArtifact(
        1, holmexClass("Project"), planArguments("Project", ""), locator, status);
    EXPECT_TRUE(artifact) << status.getMessage();
    return artifact;
  }

  // The list argument chooses between the unary and the n-ary relationships of the class. An
  // unknown name shows up in the status, not in the returned reference.
  const KivoRelationship &relationship(const std::string &className, const std::string &name,
                                       KivoRelationshipList list) {
    KivoStatus status;
    const KivoRelationship &found =
        holmexClass(className).findRelationship(KivoString(name), status, list);
    EXPECT_TRUE(status.isOk()) << name;
    return found;
  }

  // attach adopts the reference that getInterface hands out, so it is released here once. Without
  // it the count would stay one too high for each object named.
  static std::string nameOfObject(const KivoObject &object) {
    ComPtr<IUnknown> unknown = ComPtr<IUnknown>::attach(object.getInterface());
    return nameOf(unknown.as<TALQArtifact>().get());
  }
};

// The attributes are all asked for as STRING, whatever the repository holds, so the number 1 comes
// back as "1.000000" and a date as month/day/year text with a 12-hour clock.
TEST_F(ValuesTest, AttributesReadAsTextsAndDatesShowTheirFixedForm) {
  const ComPtr<TALQArtifact> login = requirement("Login");
  const KivoClass requirementClass = holmexClass("Requirement");
  struct Row {
    const char *attribute;
    const char *text;
    const char *shown;
  };
  // Text and display form differ only for Due, where "5/31/2001 2:05:00 PM" is shown with the year
  // first, a 24-hour clock and the weekday.
  const Row rows[] = {
      {"Status", "open", "open"},
      {"Priority", "1.000000", "1.000000"},
      {"Due", "5/31/2001 2:05:00 PM", "2001-05-31 14:05:00 Thursday"},
      {"Document", "docs/login.txt", "docs/login.txt"},
  };
  for (const Row &row : rows) {
    KivoStatus status;
    KivoAttributeValue value;
    facade().getAttributeValue(login.get(), KivoAttribute(row.attribute, STRING, requirementClass),
                               value, status);
    // Stops at the first failed read, since the two comparisons below mean nothing without a
    // value.
    ASSERT_TRUE(status.isOk()) << row.attribute << ": " << status.getMessage();
    EXPECT_EQ(value.getText(), KivoString(row.text)) << row.attribute;
    EXPECT_EQ(value.getDisplayValue().getText(), KivoString(row.shown)) << row.attribute;
  }

  // An unset value is the empty text; a member of the artifact's own type is found there.
  KivoStatus status;
  KivoAttributeValue value;
  facade().getAttributeValue(requirement("Backup").get(),
                             KivoAttribute("Status", STRING, requirementClass), value, status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(value.getText(), KivoString(""));
  // The attribute is built with the class Requirement although Level belongs to SafetyRequirement,
  // so the read must go by the artifact's real type and not by the attribute's class.
  facade().getAttributeValue(requirement("Audit").get(),
                             KivoAttribute("Level", STRING, requirementClass), value, status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(value.getText(), KivoString("SIL2"));

  // No such member anywhere: the repository's refusal, with the operation's message.
  facade().getAttributeValue(login.get(), KivoAttribute("Colour", STRING, requirementClass),
                             value, status);
  // Code 63 marks a refusal by the repository. The message is compared as a prefix (rfind from
  // position 0), which leaves open what follows the quoted member name.
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(status.getMessage().str().rfind(
                "Repository error: The attribute of the repository object could not be read. The "
                "collection holds no item named \"Colour\".",
                0),
            0u)
      << status.getMessage();
}

// Covers the found and the missing owner. The object id is compared only up to "Id=", because the
// number is given when the repository is written; the password must appear there as asterisks.
TEST_F(ValuesTest, AUnaryRelationshipGivesExactlyOneObject) {
  KivoStatus status;
  KivoObject owner;
  facade().getUnaryRelatedObject(requirement("Login").get(),
                                 relationship("Requirement", "Owner", KivoRelationshipList::Unary),
                                 owner, status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(owner.getClass(status), holmexClass("Person"));
  EXPECT_EQ(nameOfObject(owner), "Ann");
  // Made from the artifact alone, the object gives the artifact's id.
  EXPECT_EQ(owner.getObjectId().str().rfind("Holmex|Path=" + planFile() +
                                                ";UserName=;Password=****|Person|Id=",
                                            0),
            0u);

  // Audit is a requirement too, so the relationship itself is valid, yet nothing single is related
  // by it. That gives code 54, distinct from the 63 of a repository refusal, and leaves the object
  // undefined.
  KivoObject none;
  facade().getUnaryRelatedObject(requirement("Audit").get(),
                                 relationship("Requirement", "Owner", KivoRelationshipList::Unary),
                                 none, status);
  EXPECT_EQ(status.getCode(), 54);
  EXPECT_EQ(status.getMessage(), KivoString("The Audit has no object related by Owner."));
  EXPECT_TRUE(none.isUndefined());
}

// Runs the same relationship with and without a filter, then through a second domain that lacks
// one class, and last with a filter that cannot be parsed.
TEST_F(ValuesTest, AnNaryRelationshipGivesEveryObjectWithItsNearestClass) {
  const ComPtr<TALQArtifact> plan = project();
  const KivoRelationship &requirements =
      relationship("Project", "Requirements", KivoRelationshipList::Nary);
  struct Row {
    const char *filter;
    std::vector<std::string> names;
  };
  // Names are compared in order as well as by content. Backup has no Status, so the second filter
  // drops it and keeps Login alone.
  const Row rows[] = {
      {"", {"Login", "Backup", "Audit"}},
      {"and(term(Status,0,\"open\"))", {"Login"}},
  };
  for (const Row &row : rows) {
    KivoStatus status;
    QX_TUnboundedSequence<KivoObject> objects;
    facade().getNaryRelatedObjects(plan.get(), requirements, row.filter, "", objects, status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < objects.Length(); ++i)
      names.push_back(nameOfObject(objects[i]));
    EXPECT_EQ(names, row.names) << row.filter;
  }

  KivoStatus status;
  QX_TUnboundedSequence<KivoObject> objects;
  facade().getNaryRelatedObjects(plan.get(), requirements, "", "", objects, status);
  // Guards the index below: Audit is the third name in the unfiltered order checked above.
  ASSERT_EQ(objects.Length(), 3u);
  EXPECT_EQ(objects[2].getClass(status), holmexClass("SafetyRequirement"));

  // A domain without a class for the type takes the class of the nearest base type.
  new TestRepositoryDomain(status, "Lesser", plan.get(), {"SafetyRequirement"});
  // The domain is looked up by its name, so the one above must be constructed first.
  const KivoDomain lesser("Lesser", status);
  const KivoClass lesserProject(lesser, "Project", status);
  const KivoRelationship &lesserRequirements =
      lesserProject.findRelationship("Requirements", status, KivoRelationshipList::Nary);
  ASSERT_TRUE(status.isOk());
  // A new sequence, so that the count of 3 cannot include objects from the earlier call.
  QX_TUnboundedSequence<KivoObject> lesserObjects;
  facade().getNaryRelatedObjects(plan.get(), lesserRequirements, "", "", lesserObjects, status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(lesserObjects.Length(), 3u);
  // Audit again: "Lesser" omits SafetyRequirement, so the object gets Requirement, the base type's
  // class.
  EXPECT_EQ(lesserObjects[2].getClass(status), KivoClass(lesser, "Requirement", status));

  // A filter the repository cannot read fails with the operation's message.
  QX_TUnboundedSequence<KivoObject> failed;
  facade().getNaryRelatedObjects(plan.get(), requirements, "and(", "", failed, status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(failed.Length(), 0u);
}

// The lookup returns its result through the last argument, and the filter found there can be
// written and read back.
TEST_F(ValuesTest, ARelationshipsFilterIsFoundByItsExactName) {
  const ComPtr<TALQArtifact> plan = project();
  ComPtr<TALQFilter> filter;
  findRelationshipFilter(plan.get(), "Requirements", filter);
  ASSERT_TRUE(filter);
  checkTALQ(filter->put_Text(Bstr(u"and(term(Status,0,\"open\"))").get()), filter.get());
  Bstr text;
  checkTALQ(filter->get_Text(text.put()), filter.get());
  EXPECT_EQ(text.utf8(), "and(term(Status,0,\"open\"))");

  // The second reference keeps the first filter alive, so equal addresses below really mean the
  // same object. The lower-case name finds nothing and must leave the argument as it was.
  const ComPtr<TALQFilter> kept = filter;
  findRelationshipFilter(plan.get(), "requirements", filter);
  EXPECT_EQ(filter.get(), kept.get());
}

TEST_F(ValuesTest, AnObjectIsShownByItsViewerWhenItHasOne) {
  // The document is named relative to the folder of the project file, so it has to be written
  // there before Login can be shown.
  std::filesystem::create_directories(dataFolder() + "/Holmex/docs");
  std::ofstream(dataFolder() + "/Holmex/docs/login.txt") << "the login requirement";
  // The list of shell calls is not tied to the facade, so it is emptied to make the count of one
  // below refer to this display only.
  host::win32::clearShellOpenCalls();
  KivoStatus status;
  facade().display(requirement("Login").get(), status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(host::win32::shellOpenCalls().size(), 1u);
  EXPECT_EQ(host::win32::shellOpenCalls()[0].file, dataFolder() + "/Holmex/docs/login.txt");

  // The viewer declines a document that is not there.
  facade().display(requirement("Backup").get(), status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(status.getMessage(),
            KivoString("The repository object cannot be shown: its viewer declined to open it."));

  // No viewer, or no artifact, is no failure.
  KivoStatus quiet;
  // Ann is a Person and is shown through KivoObject::display, while the null artifact goes
  // straight to the facade. A fresh status is used since the other one still holds 63.
  KivoObject ann;
  facade().getUnaryRelatedObject(requirement("Login").get(),
                                 relationship("Requirement", "Owner", KivoRelationshipList::Unary),
                                 ann, quiet);
  EXPECT_TRUE(ann.display().isOk());
  facade().display(nullptr, quiet);
  EXPECT_TRUE(quiet.isOk());
}

} // namespace
} // namespace talq_facade_test
