/*
 * Builds the surroundings that the facade tests run in: a registered session server, a Holmex plan
 * file, two Fennmark databases, and one test domain for each of the two types. The domains read
 * their classes and members from an open container through the server's interfaces. SetUp has to
 * go in order: settings and registration, then the stores, then the domains and their schema, and
 * only then the release of the session and the start of log capture. TearDown ends the capture and
 * undoes the process-wide state, so that no test sees what another left.
 */
#include "talq_facade_fixture.h"
#include "support/test_paths.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/login_prompt.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/foundation/com_text.h"

#include "host/com/class_registry.h"
#include "host/talq/store_builder.h"
#include "host/ui/message_box_script.h"
#include "host/win32/com_registration.h"
#include "host/win32/library_modules.h"

#include <algorithm>

namespace talq_facade_test {

namespace {

using RegistrationEntry = HRESULT (*)();

} // namespace

// Loads the server library and calls one of its exported registration functions by name. The
// checks are non-fatal because a fatal one needs a function without a return value. A missing
// entry gives E_FAIL, so the caller's comparison with S_OK fails as well.
HRESULT callServerEntry(const char *name) {
  std::string error;
  const host::win32::HMODULE server = host::win32::LoadLibrary(KIVO_TALQ_SERVER, &error);
  EXPECT_NE(server, nullptr) << error;
  const auto entry = reinterpret_cast<RegistrationEntry>(host::win32::GetProcAddress(server, name));
  EXPECT_NE(entry, nullptr) << name;
  return entry != nullptr ? entry() : E_FAIL;
}

namespace {

// Writes the plan that the tests read and returns the ids of the Person type and of the Login and
// Backup artifacts, for tests that address them by id.
PlanIds writePlan(const std::string &path) {
  PlanIds ids;
  StoreBuilder store = StoreBuilder::create(path, "Holmex", "Plan");
  // The container's type exists as soon as the store is created, so it is asked for rather than
  // added, and can then be given members like the others.
  const std::int64_t project = store.containerType();
  const std::int64_t person = store.addType("Person");
  const std::int64_t testCase = store.addType("TestCase");
  const std::int64_t requirement = store.addType("Requirement", std::nullopt, "Document");
  const std::int64_t safety = store.addType("SafetyRequirement", requirement);
  store.addAttribute(project, "Title", "text");
  store.addRelationship(project, "Requirements", kNaryRelationship, requirement);
  store.addAttribute(person, "Email", "text");
  store.addAttribute(requirement, "Status", "text");
  store.addAttribute(requirement, "Priority", "number");
  store.addAttribute(requirement, "Due", "date");
  store.addAttribute(requirement, "Document", "text");
  store.addRelationship(requirement, "Owner", kUnaryRelationship, person);
  store.addRelationship(requirement, "Tests", kNaryRelationship, testCase);
  // The type lists WMF before BMP, while Login gets its BMP image first, so the order of formats
  // and the order of stored images differ.
  store.addImageFormat(requirement, "WMF");
  store.addImageFormat(requirement, "BMP");
  store.addAttribute(safety, "Level", "text");

  store.setText(store.container(), "Title", "Plan");
  const std::int64_t ann = store.addArtifact(person, "Ann");
  store.setText(ann, "Email", "ann@example.org");
  const std::int64_t bob = store.addArtifact(person, "Bob");
  const std::int64_t loginTest = store.addArtifact(testCase, "LoginTest");
  const std::int64_t login = store.addArtifact(requirement, "Login");
  store.setText(login, "Status", "open");
  store.setNumber(login, "Priority", 1);
  store.setDate(login, "Due", "2001-05-31 14:05:00");
  store.relate(login, "Owner", ann);
  store.relate(login, "Tests", loginTest);
  store.setText(login, "Document", "docs/login.txt");
  store.addImage(login, "BMP", "BM-login", 2000, 1000);
  store.addImage(login, "WMF", "WMF-login", 4500, 3000);
  const std::int64_t backup = store.addArtifact(requirement, "Backup");
  store.relate(backup, "Owner", bob);
  store.setText(backup, "Document", "docs/gone.txt");
  const std::int64_t audit = store.addArtifact(safety, "Audit");
  store.setText(audit, "Level", "SIL2");
  // Audit is given two owners although Owner is declared unary, which supplies a case of more than
  // one related artifact there.
  store.relate(audit, "Owner", ann);
  store.relate(audit, "Owner", bob);
  // Audit belongs here too: its type derives from Requirement, the target type of the container's
  // relationship.
  for (const std::int64_t id : {login, backup, audit})
    store.relate(store.container(), "Requirements", id);
  ids.person = person;
  ids.login = login;
  ids.backup = backup;
  return ids;
}

// A database with a login, and one of the same kinds without, from which the domain's schema
// comes: types keep their container open, and with it the login admitted to it.
void writeSales(const std::string &folder) {
  // Both databases have the same type and artifacts and differ only in the user. Beta gets no
  // City, which leaves an artifact with an attribute that was never set.
  for (const char *name : {"sales", "catalog"}) {
    StoreBuilder store = StoreBuilder::create(folder + "/" + name + ".talq", "Fennmark", name);
    const std::int64_t customer = store.addType("Customer");
    store.addAttribute(customer, "City", "text");
    store.setText(store.addArtifact(customer, "Acme"), "City", "Leeds");
    store.addArtifact(customer, "Beta");
    if (std::string(name) == "sales")
      store.addUser("ann", kPassword);
  }
}

// Opens the artifact that a full locator text names, with the type, the arguments, the class and
// an empty last part divided by bars. The converted string is a temporary that lives until the
// call has returned.
ComPtr<TALQArtifact> openContainer(const std::string &locator) {
  TALQSessionPtr session = getTALQSession();
  EXPECT_TRUE(session);
  ComPtr<TALQArtifact> artifact;
  checkTALQ(session->Open(Bstr::fromUtf8(locator).get(), artifact.put()), session.get());
  return artifact;
}

// Copies a server collection into a vector of owning pointers. Indexes start at zero, so a count
// of 3 reads items 0, 1 and 2, and an empty collection gives an empty vector. Item appears in no
// parameter, so callers have to name both types.
template <class Collection, class Item> std::vector<ComPtr<Item>> itemsOf(Collection *collection) {
  LONG count = 0;
  checkTALQ(collection->get_Count(&count), collection);
  std::vector<ComPtr<Item>> items;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<Item> item;
    checkTALQ(collection->get_Item(Variant(i), item.put()), collection);
    items.push_back(item);
  }
  return items;
}

// Works for any interface with get_Name, which spares a copy for types, members and arguments.
template <class I> std::string named(I *object) {
  Bstr name;
  checkTALQ(object->get_Name(name.put()), object);
  return name.utf8();
}

} // namespace

// Makes the template above, which is local to this file, available to tests for artifacts.
std::string nameOf(TALQArtifact *artifact) { return named(artifact); }

// Release answers the count that remains, so the added reference cancels out: an object held twice
// goes to 3 and back, and 2 is returned. The object must not be null.
ULONG references(IUnknown *object) {
  object->AddRef();
  return object->Release();
}

void TalqFacadeTest::SetUp() {
  // The locators below give only "plan.talq" or "catalog", so the data folder has to be set before
  // anything is opened.
  talqData_ = std::make_unique<kivo_test::ScopedEnv>("TALQ_DATA", dataFolder());
  std::string error;
  resources_ = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  ASSERT_NE(resources_, nullptr) << error;
  host::win32::SetResourceHandle(resources_);
  host::win32::installComClassRegistry();
  ASSERT_EQ(callServerEntry("DllRegisterServer"), S_OK);
  plan_ = writePlan(planFile());
  writeSales(dataFolder() + "/Fennmark");
  setCurrentDocumentName(KivoString((home_.path() / "docs/Report.docx").string()));

  KivoStatus status;
  // No pointer is kept: the domains are found by name afterwards, and TearDown removes them
  // through deleteAllDomains. Fennmark is built on catalog because opening sales would ask for a
  // login.
  new TestRepositoryDomain(
      status, "Holmex", openContainer("Holmex|Path=plan.talq;UserName=;Password=|Project|").get());
  ASSERT_TRUE(status.isOk());
  new TestRepositoryDomain(
      status, "Fennmark",
      openContainer("Fennmark|Name=catalog;UserName=;Password=|FMDatabase|").get());
  ASSERT_TRUE(status.isOk());
  // The schema is read; what the test opens starts from an empty cache and a new session.
  for (const char *name : {"Holmex", "Fennmark"})
    KivoDomain(name, status).getClasses();
  // Has to follow the getClasses calls, which need the containers to read from.
  releaseTALQSession();
  host::ui::ResetMessageBoxes();
  // The log stream (standard output carries the test's own report).
  testing::internal::CaptureStderr();
  // Only one capture of the error stream can be open at a time, and it may be fetched only once,
  // so this flag records whether one is still running.
  capturing_ = true;
}

void TalqFacadeTest::TearDown() {
  // Called for its side effect of ending the capture, without which the next test could not start
  // its own. If the test has already collected the output, no second fetch happens.
  everythingWritten();
  releaseTALQSession();
  forgetCredentials();
  resetLoginScript();
  // A prompt or a schema change handler installed by a test may refer to that test's objects, so
  // neither is left in place.
  installLoginPrompt(nullptr);
  installTALQSchemaChangeHandler(nullptr);
  deleteAllDomains();
  setCurrentDocumentName(KivoString());
  host::ui::ResetMessageBoxes();
  EXPECT_EQ(callServerEntry("DllUnregisterServer"), S_OK);
  host::win32::FreeResourceLibrary(resources_);
  host::win32::SetResourceHandle(nullptr);
  talqData_.reset();
}

KivoClass TalqFacadeTest::holmexClass(const std::string &name) const {
  KivoStatus status;
  const KivoClass found(KivoDomain("Holmex", status), name, status);
  EXPECT_TRUE(status.isOk()) << name;
  return found;
}

KivoClass TalqFacadeTest::fennmarkClass(const std::string &name) const {
  KivoStatus status;
  const KivoClass found(KivoDomain("Fennmark", status), name, status);
  EXPECT_TRUE(status.isOk()) << name;
  return found;
}

// The name is used only where the key list has a second entry. Requirement takes Path and Name,
// while Project takes Path alone and ignores the name.
KivoArgumentValues TalqFacadeTest::planArguments(const std::string &className,
                                                 const std::string &name) const {
  const QX_TUnboundedSequence<KivoAttribute> &attributes =
      holmexClass(className).getConstructorAttributes();
  KivoArgumentValues values;
  values.Append(KivoAttributeValue(attributes[0], KivoString(planFile())));
  if (attributes.Length() > 1)
    values.Append(KivoAttributeValue(attributes[1], KivoString(name)));
  return values;
}

// Uses the identity list, whose second entry takes the id as decimal text, so 7 is passed as "7".
// Both entries are read without a length check, so the class must have an id argument; Project has
// only its path.
KivoArgumentValues TalqFacadeTest::planIdArguments(const std::string &className,
                                                   std::int64_t id) const {
  const QX_TUnboundedSequence<KivoAttribute> &attributes =
      holmexClass(className).getConstructAttributes();
  KivoArgumentValues values;
  values.Append(KivoAttributeValue(attributes[0], KivoString(planFile())));
  values.Append(KivoAttributeValue(attributes[1], KivoString(std::to_string(id))));
  return values;
}

// The schema comes from catalog, but the argument names sales, so opening an object with these
// values leads to the database that has a user.
KivoArgumentValues TalqFacadeTest::salesArguments(const std::string &name) const {
  const QX_TUnboundedSequence<KivoAttribute> &attributes =
      fennmarkClass("Customer").getConstructorAttributes();
  KivoArgumentValues values;
  values.Append(KivoAttributeValue(attributes[0], KivoString("sales")));
  values.Append(KivoAttributeValue(attributes[1], KivoString(name)));
  return values;
}

// Joins the log, the shown boxes and the given texts into one string that a test can search for
// something that must not appear. The first call ends the capture and keeps the log, so later
// calls repeat that log but pick up new boxes. Anything logged after the first call is not
// included.
std::string TalqFacadeTest::everythingWritten(const std::vector<KivoString> &texts) {
  if (capturing_) {
    logged_ = testing::internal::GetCapturedStderr();
    capturing_ = false;
  }
  std::string all = logged_;
  for (const auto &box : host::ui::ShownMessageBoxes())
    all += box.text + "\n" + box.caption + "\n";
  for (const KivoString &text : texts)
    all += text.str() + "\n";
  return all;
}

// A null container is allowed and gives a domain without a schema of its own. The omitted names
// are types that get no class.
TestRepositoryDomain::TestRepositoryDomain(KivoStatus &status, const KivoString &name,
                                           TALQArtifact *container,
                                           std::vector<std::string> omitted)
    : ObjectlessDomain(status, name, 1, 0, 1), container_(container), omitted_(std::move(omitted)) {
}

// Runs twice over the types: first it adds the classes with their argument lists, then the
// members. A relationship may point to a type later in the order, so all classes must exist before
// the second pass.
void TestRepositoryDomain::loadSchema() {
  // A domain without a container has only the classes a test adds.
  if (!container_)
    return;
  ComPtr<TALQArtifactTypes> types;
  checkTALQ(container_->get_ArtifactTypes(types.put()), container_.get());
  std::vector<ComPtr<TALQArtifactType>> ordered =
      itemsOf<TALQArtifactTypes, TALQArtifactType>(types.get());
  ComPtr<TALQArtifactType> containerType;
  checkTALQ(container_->get_ArtifactType(containerType.put()), container_.get());
  const std::string containerName = named(containerType.get());
  // The container's type goes first because the key arguments of other types, such as Path, belong
  // to it and look up its class. The partition is stable, so the rest keep the server's order:
  // Person, TestCase, Project becomes Project, Person, TestCase.
  std::stable_partition(ordered.begin(), ordered.end(), [&](const ComPtr<TALQArtifactType> &type) {
    return named(type.get()) == containerName;
  });

  std::map<std::string, KivoClass> classes;
  // Turns the key arguments of one locator form into attributes. The login flag is passed by
  // reference and is only ever switched on, so one variable gathers the answer over both forms.
  auto keyAttributes = [&](TALQArtifactType *type, LONG mode, bool &login) {
    ComPtr<TALQLocator> locator;
    checkTALQ(type->NewLocator(mode, locator.put()), type);
    ComPtr<TALQLocatorArguments> arguments;
    checkTALQ(locator->get_Arguments(arguments.put()), locator.get());
    QX_TUnboundedSequence<KivoAttribute> attributes;
    for (const auto &argument :
         itemsOf<TALQLocatorArguments, TALQLocatorArgument>(arguments.get())) {
      LONG kind = 0;
      checkTALQ(argument->get_Kind(&kind), argument.get());
      // Tested before the key check, because user name and password count for the flag even when
      // they are not keys and are left out of the list.
      login = login || kind == kUserNameArgument || kind == kPasswordArgument;
      VARIANT_BOOL key = VARIANT_FALSE;
      checkTALQ(argument->get_IsKey(&key), argument.get());
      if (key == VARIANT_FALSE)
        continue;
      Bstr typeName;
      checkTALQ(argument->get_TypeName(typeName.put()), argument.get());
      // An argument whose type has no class yet, or was omitted, gets the undefined class as its
      // owner.
      const auto owner = classes.find(typeName.utf8());
      attributes.Append(KivoAttribute(
          KivoString(named(argument.get())), kind == kFileArgument ? FILENAME : STRING,
          owner == classes.end() ? KivoClass::undefinedClass() : owner->second));
    }
    return attributes;
  };

  for (const auto &type : ordered) {
    const std::string name = named(type.get());
    if (std::find(omitted_.begin(), omitted_.end(), name) != omitted_.end())
      continue;
    KivoClassRecord record;
    record.name = KivoString(name);
    record.artifactType = type.as<IDispatch>();
    // The class must exist before its own key arguments can name it: add it, then its lists.
    ComPtr<TALQArtifactType> parent;
    checkTALQ(type->get_ParentType(parent.put()), type.get());
    // A base type is linked only if its class was added earlier in this loop. With an omitted base
    // type the derived class simply has no superclass.
    if (parent && classes.contains(named(parent.get())))
      record.superclasses.Append(classes[named(parent.get())]);
    KivoClass added;
    addClass(added, record);
    classes[name] = added;
    bool login = false;
    added.getBody()->connectAttributes = keyAttributes(type.get(), kKeyLocator, login);
    added.getBody()->constructAttributes = keyAttributes(type.get(), kIdentityLocator, login);
    added.setLoginArguments(login ? 1 : 0);
  }
  for (const auto &type : ordered) {
    const std::string name = named(type.get());
    // Types omitted in the first pass have no entry. Checking first matters, since the index
    // operator would insert an empty class under that name.
    if (!classes.contains(name))
      continue;
    const KivoClass &owner = classes[name];
    ComPtr<TALQAttributeMembers> attributes;
    checkTALQ(type->get_AttributeMembers(attributes.put()), type.get());
    // Every attribute is added as STRING, whatever its type in the store, so Priority and Due are
    // text in this domain.
    for (const auto &member : itemsOf<TALQAttributeMembers, TALQAttributeMember>(attributes.get()))
      addAttribute(KivoString(named(member.get())), owner, STRING, nullptr);
    ComPtr<TALQRelationshipMembers> relationships;
    checkTALQ(type->GetRelationshipMembers(0, relationships.put()), type.get());
    for (const auto &member :
         itemsOf<TALQRelationshipMembers, TALQRelationshipMember>(relationships.get())) {
      ComPtr<TALQArtifactType> target;
      checkTALQ(member->get_TargetType(target.put()), member.get());
      LONG cardinality = 0;
      checkTALQ(member->get_Cardinality(&cardinality), member.get());
      const auto targetClass = classes.find(named(target.get()));
      // A relationship to an omitted type is dropped, as there is no class it could point to.
      if (targetClass == classes.end())
        continue;
      // Whatever is not unary is added as n-ary here.
      if (cardinality == kUnaryRelationship)
        addUnaryRelationship(KivoString(named(member.get())), owner, targetClass->second, nullptr);
      else
        addNaryRelationship(KivoString(named(member.get())), owner, targetClass->second, nullptr);
    }
  }
}

} // namespace talq_facade_test
