/*
 * Gives each test a registered session server and a fresh session, along with helpers that turn
 * COM objects into strings and ids that are easy to compare. A test typically writes a repository
 * into the temporary data folder, opens an artifact by its locator text, and then finds members by
 * name to read values or follow relationships. COM calls mostly go through check, so a failure
 * surfaces as a ComError carrying the object's own description. The server has to be registered
 * before a session can be created, and SetUp keeps that order.
 */
#include "talq_fixture.h"

#include "host/win32/com_registration.h"

#include <cstdlib>

namespace talq_test {

std::string text(BSTR value) { return utf8FromUtf16(bstrView(value)); }

// Asks the object for one named interface after another and uses the first it supports. An object
// with none of them records a test failure and yields an empty name, so a test on a further named
// interface needs a branch here.
std::string nameOf(IUnknown *object) {
  // Every named interface has get_Name in the same place after IDispatch; ask the ones tests use.
  Bstr name;
  if (auto artifact = ComPtr<IUnknown>(object).as<TALQArtifact>())
    check(artifact->get_Name(name.put()), artifact.get());
  else if (auto type = ComPtr<IUnknown>(object).as<TALQArtifactType>())
    check(type->get_Name(name.put()), type.get());
  else if (auto source = ComPtr<IUnknown>(object).as<TALQDataSourceType>())
    check(source->get_Name(name.put()), source.get());
  else if (auto attribute = ComPtr<IUnknown>(object).as<TALQAttributeMember>())
    check(attribute->get_Name(name.put()), attribute.get());
  else if (auto member = ComPtr<IUnknown>(object).as<TALQRelationshipMember>())
    check(member->get_Name(name.put()), member.get());
  else if (auto argument = ComPtr<IUnknown>(object).as<TALQLocatorArgument>())
    check(argument->get_Name(name.put()), argument.get());
  else if (auto format = ComPtr<IUnknown>(object).as<TALQImageFormat>())
    check(format->get_Name(name.put()), format.get());
  else
    ADD_FAILURE() << "no named interface";
  return name.utf8();
}

std::string locatorText(TALQLocator *locator, LONG mode) {
  Bstr value;
  check(locator->GetText(mode, value.put()), locator);
  return value.utf8();
}

// COM requires an object to return the same pointer whenever it is asked for IUnknown, whereas its
// other interface pointers may differ, so this is the pointer to compare. The reference taken here
// is released on return: use the result for comparison alone, and while something else holds the
// object.
IUnknown *identity(IUnknown *object) {
  ComPtr<IUnknown> unknown;
  object->QueryInterface(IID_IUnknown, unknown.putVoid());
  return unknown.get();
}

void TalqTest::SetUp() {
  // The last argument makes setenv replace a value inherited from outside, which would otherwise
  // send the tests to some other data folder.
  setenv("TALQ_DATA", dataFolder().c_str(), 1);
  host::win32::installComClassRegistry();
  ASSERT_EQ(DllRegisterServer(), S_OK);
  session_ = newSession();
}

void TalqTest::TearDown() {
  // The session is released here, while the temporary folder still exists. The folder belongs to
  // home_, which goes later with the fixture object.
  session_.reset();
  unsetenv("TALQ_DATA");
}

// A failed creation is recorded as a test failure and an empty pointer is returned, so the test
// itself carries on.
ComPtr<TALQSession> TalqTest::newSession() {
  ComPtr<TALQSession> session;
  EXPECT_EQ(createInstance(kSessionProgId, session), S_OK);
  return session;
}

// Project "Plan" with
//   Requirement Login (Priority 1, Due 2001-05-31 14:05:00, Approved, Status "open",
//     Owner Ann, Tests: LoginTest), Backup (Priority 2.5, Status "done", Owner Bob),
//   SafetyRequirement Audit (a Requirement; Priority 3, Status "open", Level "SIL2"),
//   Person Ann and Bob, TestCase LoginTest,
// the project's Requirements in the order Login, Backup, Audit.
Plan TalqTest::writePlan(const std::string &file) {
  Plan plan;
  StoreBuilder store = StoreBuilder::create(holmexFile(file), "Holmex", "Plan");
  // The container's type and the container artifact come with the new store, so they are fetched
  // and not added.
  plan.project = store.containerType();
  plan.person = store.addType("Person");
  plan.testCase = store.addType("TestCase");
  plan.requirement = store.addType("Requirement", std::nullopt, "Document");
  // Takes the id of its base type, so Requirement has to be added first.
  plan.safetyRequirement = store.addType("SafetyRequirement", plan.requirement);
  store.addAttribute(plan.project, "Title", "text");
  store.addRelationship(plan.project, "Requirements", kNaryRelationship, plan.requirement);
  store.addRelationship(plan.project, "People", kNaryRelationship, plan.person);
  store.addAttribute(plan.person, "Email", "text");
  store.addAttribute(plan.requirement, "Status", "text");
  store.addAttribute(plan.requirement, "Priority", "number");
  store.addAttribute(plan.requirement, "Due", "date");
  store.addAttribute(plan.requirement, "Approved", "boolean");
  store.addAttribute(plan.requirement, "Document", "text");
  store.addRelationship(plan.requirement, "Owner", kUnaryRelationship, plan.person);
  store.addRelationship(plan.requirement, "Tests", kNaryRelationship, plan.testCase);
  store.addImageFormat(plan.requirement, "WMF");
  store.addImageFormat(plan.requirement, "BMP");
  store.addAttribute(plan.safetyRequirement, "Level", "text");

  const std::int64_t top = store.container();
  store.setText(top, "Title", "The plan");
  plan.ann = store.addArtifact(plan.person, "Ann");
  store.setText(plan.ann, "Email", "ann@example.org");
  plan.bob = store.addArtifact(plan.person, "Bob");
  plan.loginTest = store.addArtifact(plan.testCase, "LoginTest");
  plan.login = store.addArtifact(plan.requirement, "Login");
  store.setText(plan.login, "Status", "open");
  store.setNumber(plan.login, "Priority", 1);
  store.setDate(plan.login, "Due", "2001-05-31 14:05:00");
  store.setBoolean(plan.login, "Approved", true);
  store.setText(plan.login, "Document", "docs/login.txt");
  plan.backup = store.addArtifact(plan.requirement, "Backup");
  store.setText(plan.backup, "Status", "done");
  store.setNumber(plan.backup, "Priority", 2.5);
  store.setBoolean(plan.backup, "Approved", false);
  // Status and Priority are declared by Requirement and inherited here, while Level is the type's
  // own. Due, Approved and Owner are left without a value.
  plan.audit = store.addArtifact(plan.safetyRequirement, "Audit");
  store.setText(plan.audit, "Status", "open");
  store.setNumber(plan.audit, "Priority", 3);
  store.setText(plan.audit, "Level", "SIL2");
  // Audit goes into a relationship whose target type is Requirement, since an artifact of a
  // derived type counts as one of its base type.
  for (std::int64_t requirement : {plan.login, plan.backup, plan.audit})
    store.relate(top, "Requirements", requirement);
  store.relate(top, "People", plan.ann);
  store.relate(top, "People", plan.bob);
  store.relate(plan.login, "Owner", plan.ann);
  store.relate(plan.backup, "Owner", plan.bob);
  store.relate(plan.login, "Tests", plan.loginTest);
  // The length is given because the data contains a zero byte: 3 letters, the zero and 5 more
  // letters make 9. Built from the literal alone, the string would end after "WMF".
  store.addImage(plan.login, "WMF", std::string("WMF\0bytes", 9), 2000, 1000);
  store.addImage(plan.login, "BMP", "BMbytes", 500, 250);
  return plan;
}

ComPtr<TALQArtifact> TalqTest::open(const std::string &locator) {
  ComPtr<TALQArtifact> artifact;
  // A failure code leaves this line as an exception from check. S_FALSE passes through check, so
  // the comparison with S_OK is what catches a locator that names no artifact, and the pointer
  // returned is then empty.
  EXPECT_EQ(check(session_->Open(Bstr::fromUtf8(locator).get(), artifact.put()), session_.get()),
            S_OK)
      << locator;
  return artifact;
}

// The reverse of open: it expects the exception and returns it, so that the caller can compare
// code and description.
ComError TalqTest::openFailure(const std::string &locator) {
  ComPtr<TALQArtifact> artifact;
  try {
    check(session_->Open(Bstr::fromUtf8(locator).get(), artifact.put()), session_.get());
  } catch (const ComError &error) {
    EXPECT_FALSE(artifact);
    return error;
  }
  ADD_FAILURE() << "opened " << locator;
  // When the locator opens after all, an error with the code S_OK is returned, so the caller's
  // comparison with a failure code fails as well.
  return ComError(S_OK);
}

// The file name is fixed, so this works for a plan written under the default name of writePlan.
ComPtr<TALQArtifact> TalqTest::openPlanArtifact(std::int64_t id, const std::string &type) {
  return open("Holmex|Path=plan.talq|" + type + "|Id=" + std::to_string(id));
}

// Members are declared by a type or one of its base types.
ComPtr<TALQAttributeMember> TalqTest::attribute(TALQArtifact *artifact, const std::string &name) {
  ComPtr<TALQArtifactType> type;
  check(artifact->get_ArtifactType(type.put()), artifact);
  while (type) {
    ComPtr<TALQAttributeMembers> members;
    check(type->get_AttributeMembers(members.put()), type.get());
    ComPtr<TALQAttributeMember> member;
    // A type that does not declare the name refuses it, which is expected on the way up. The code
    // is therefore tested directly and not raised through check.
    if (SUCCEEDED(members->get_Item(Variant::fromUtf8(name), member.put())))
      return member;
    ComPtr<TALQArtifactType> base;
    check(type->get_ParentType(base.put()), type.get());
    // A type without a base leaves the pointer empty, which ends the loop. For Due on the artifact
    // Audit, the first round fails on SafetyRequirement and the second finds it on Requirement.
    type = base;
  }
  ADD_FAILURE() << "no attribute " << name;
  return {};
}

// Climbs the base types as attribute does, but compares the names of the listed members one by
// one. Owner of Audit is thus found on Requirement, after SafetyRequirement has offered nothing of
// that name.
ComPtr<TALQRelationshipMember> TalqTest::relationship(TALQArtifact *artifact,
                                                      const std::string &name) {
  ComPtr<TALQArtifactType> type;
  check(artifact->get_ArtifactType(type.put()), artifact);
  while (type) {
    ComPtr<TALQRelationshipMembers> members;
    check(type->GetRelationshipMembers(0, members.put()), type.get());
    LONG count = 0;
    check(members->get_Count(&count), members.get());
    for (LONG at = 0; at < count; ++at) {
      ComPtr<TALQRelationshipMember> member;
      check(members->get_Item(Variant(at), member.put()), members.get());
      if (nameOf(member.get()) == name)
        return member;
    }
    ComPtr<TALQArtifactType> base;
    check(type->get_ParentType(base.put()), type.get());
    type = base;
  }
  ADD_FAILURE() << "no relationship " << name;
  return {};
}

// Finds the relationship by name, applies the filter if there is one, and collects the names in
// the order the enumerator delivers them. Expected lists must therefore be in that order too.
std::vector<std::string> TalqTest::related(TALQArtifact *artifact,
                                           const std::string &relationshipName,
                                           const std::string &filterText) {
  ComPtr<TALQRelationshipMember> member = relationship(artifact, relationshipName);
  // Stays empty when there is no filter text, and the null pointer then passed to
  // GetRelatedArtifacts selects all related artifacts.
  ComPtr<TALQFilter> filter;
  if (!filterText.empty()) {
    // The filter object comes from the relationship member and receives its text before the query.
    // With and(term(Status,0,"open")) on a project's Requirements, those whose Status is open
    // remain.
    check(member->get_Filter(filter.put()), member.get());
    check(filter->put_Text(Bstr::fromUtf8(filterText).get()), filter.get());
  }
  ComPtr<TALQArtifactCollection> collection;
  check(artifact->GetRelatedArtifacts(member.get(), filter.get(), 0, collection.put()), artifact);
  ComPtr<TALQArtifactEnumerator> enumerator;
  check(collection->GetEnumerator(enumerator.put()), collection.get());
  std::vector<std::string> names;
  VARIANT_BOOL more = VARIANT_FALSE;
  // HasNext is asked before every Next, so an empty collection gives an empty vector. The loop
  // ends when the flag is false or the code is not S_OK, and a failure leaves it as an exception.
  while (check(enumerator->HasNext(&more), enumerator.get()) == S_OK && more != VARIANT_FALSE) {
    ComPtr<TALQArtifact> next;
    check(enumerator->Next(next.put()), enumerator.get());
    names.push_back(nameOf(next.get()));
  }
  return names;
}

} // namespace talq_test
