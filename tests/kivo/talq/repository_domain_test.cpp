// The repository domains through the real session server and repositories written into a test
// folder: one domain per data-source type, hidden and renamed by alias files, the schema read
// from the data-source type and then from the container an OPEN attaches (classes, members,
// arguments, aliases, hiding and order), a schema change cleaning the domain, and the object
// slots' failures.
#include "talq_facade_fixture.h"
#include "support/test_paths.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domains/data_source_services.h"
#include "kivo/domains/remote_object.h"
#include "kivo/domains/talq/login_prompt.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_domain.h"
#include "kivo/domains/talq/talq_object.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/domains/talq/talq_top_container.h"
#include "kivo/foundation/messages.h"

#include "host/talq/store_builder.h"
#include "host/ui/message_box_script.h"
#include "host/win32/com_registration.h"
#include "host/win32/library_modules.h"
#include "host/win32/string_resources.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace host::talq;
using talq_facade_test::callServerEntry;

// Each test runs in its own temporary home folder, with a registered session server and a fresh
// plan file. SetUp creates no domains: each test calls createDomains itself, so that it can write
// alias files before the domains are made.
class RepositoryDomainTest : public testing::Test {
protected:
  void SetUp() override {
    // An output stream creates no folders, so writeAliases depends on this one being there
    // already.
    std::filesystem::create_directories(home_.path() / "domains/talq");
    // Both settings are held by members, so they outlast TearDown and go only when the fixture
    // object is destroyed.
    homeSetting_ = std::make_unique<kivo_test::ScopedEnv>("KIVO_HOME", home_.path().string());
    dataSetting_ = std::make_unique<kivo_test::ScopedEnv>("TALQ_DATA", dataFolder());
    std::string error;
    // The message texts come from this library; the last test compares a status message with one
    // loaded from it. Without the library SetUp stops here, because nothing after it could be
    // judged.
    resources_ = host::win32::LoadResourceLibrary(
        std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
    ASSERT_NE(resources_, nullptr) << error;
    host::win32::SetResourceHandle(resources_);
    host::win32::installComClassRegistry();
    ASSERT_EQ(callServerEntry("DllRegisterServer"), S_OK);
    writePlan();
    installDataSourceServices();
    // The record of shown boxes is shared by the whole process. Tests that expect it to be empty
    // must not see boxes left over from earlier work.
    host::ui::ResetMessageBoxes();
  }

  void TearDown() override {
    // The registry and the domain manager outlive a test. A Holmex left here would keep its name
    // taken, and the next test's createDomains would register no new one.
    deleteAllDomains();
    releaseTALQSession();
    host::ui::ResetMessageBoxes();
    // A failed check does not end the function, so the library and the resource handle are still
    // given up afterwards.
    EXPECT_EQ(callServerEntry("DllUnregisterServer"), S_OK);
    host::win32::FreeResourceLibrary(resources_);
    host::win32::SetResourceHandle(nullptr);
  }

  std::string dataFolder() const { return (home_.path() / "talq").string(); }
  // The data folder has one subfolder per data-source type. Holmex is used here, while single
  // tests add QMV/repository.talq and Fennmark/sales.talq beside it.
  std::string planFile() const { return dataFolder() + "/Holmex/plan.talq"; }

  // The file takes the domain's name, so "Holmex" gives domains/talq/Holmex.als. The stream is a
  // temporary that closes at the end of the statement, so the text is written out when the method
  // returns.
  void writeAliases(const std::string &domain, const std::string &text) {
    std::ofstream(home_.path() / "domains/talq" / (domain + ".als")) << text;
  }

  // Builds the schema that the alias and order checks rely on. Types are added before the members
  // that refer to them, because a relationship needs the id of its target type.
  void writePlan() {
    StoreBuilder store = StoreBuilder::create(planFile(), "Holmex", "Plan");
    const std::int64_t person = store.addType("Person");
    const std::int64_t requirement = store.addType("Requirement", std::nullopt, "Document");
    // The second argument makes Requirement the base type, which the test later sees as the
    // superclass.
    const std::int64_t safety = store.addType("SafetyRequirement", requirement);
    const std::int64_t testCase = store.addType("TestCase");
    store.addAttribute(person, "Email", "text");
    store.addAttribute(requirement, "Status", "text");
    store.addAttribute(requirement, "Priority", "number");
    store.addAttribute(requirement, "Document", "text");
    // Lower case on purpose: the alias file spells the key ABSTRACT, which is enough to place the
    // member in the order but not to give it the alias.
    store.addAttribute(requirement, "abstract", "text");
    store.addRelationship(requirement, "Owner", kUnaryRelationship, person);
    store.addRelationship(requirement, "Tests", kNaryRelationship, testCase);
    // Cardinality 2 is neither unary nor n-ary, so this member must turn up in neither
    // relationship list.
    store.addRelationship(requirement, "Peers", 2, requirement);
    // A type with an image format gets a GRAPHIC attribute named Image, which the test expects at
    // the front of the list.
    store.addImageFormat(requirement, "BMP");
    store.addAttribute(safety, "Level", "text");
    // Declared again on the derived type and given no alias in that type's section, so the alias
    // of the base type's Status has to be found.
    store.addAttribute(safety, "Status", "text");
    const std::int64_t ann = store.addArtifact(person, "Ann");
    const std::int64_t login = store.addArtifact(requirement, "Login");
    // This value is read back through the domain before the schema is changed in
    // AChangedSchemaCleansTheDomainAtTheNextRefresh.
    store.setText(login, "Status", "open");
    store.relate(login, "Owner", ann);
  }

  // Keeps the registry's own order, since the tests compare the whole list and not just its
  // contents.
  std::vector<std::string> domainNames() const {
    std::vector<std::string> names;
    QX_TUnboundedSequence<KivoDomain> &domains = KivoDomainRegistry::instance().getList(0);
    for (std::uint32_t i = 0; i < domains.Length(); ++i)
      names.push_back(domains[i].getName().str());
    return names;
  }

  // The lookup status is dropped, so a missing domain shows only in what the caller then asks of
  // the result.
  static KivoDomain holmex() {
    KivoStatus status;
    return KivoDomain("Holmex", status);
  }

  // Looks the class up anew on each call, so after a clean it answers from the current schema. The
  // name may also be an alias: "Need" finds Requirement. A failed lookup marks the test as failed
  // but still returns a value.
  static KivoClass holmexClass(const char *name) {
    KivoStatus status;
    const KivoClass found(holmex(), name, status);
    EXPECT_TRUE(status.isOk()) << name << ": " << status.getMessage();
    return found;
  }

  // Asking for the classes makes the domain read its schema if it has none, so this call also
  // serves to reload a domain after a clean.
  static std::vector<std::string> classNames(const KivoDomain &domain) {
    std::vector<std::string> names;
    QX_TUnboundedSequence<KivoClass> &classes = domain.getClasses();
    for (std::uint32_t i = 0; i < classes.Length(); ++i)
      names.push_back(classes[i].getName().str());
    return names;
  }

  // A template because attributes and relationships come in sequences of different types that
  // share Length, indexing and getName.
  template <class Members> static std::vector<std::string> namesOf(const Members &members) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < members.Length(); ++i)
      names.push_back(members[i].getName().str());
    return names;
  }

  // The OPEN of the plan's project, as the OPEN command's schema loading hands it over.
  void openPlan(KivoStatus &status) {
    // Project is looked up on each call because a clean in between replaces the classes. The file
    // path is the only argument needed, as Path is the single entry in Project's first argument
    // list.
    const KivoClass project = holmexClass("Project");
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    arguments.Append(
        KivoAttributeValue(project.getConstructorAttributes()[0], KivoString(planFile())));
    loadTALQSchemaExtension(project, arguments, 1, status);
  }

  kivo_test::TempDir home_;
  std::unique_ptr<kivo_test::ScopedEnv> homeSetting_;
  std::unique_ptr<kivo_test::ScopedEnv> dataSetting_;
  host::win32::HINSTANCE resources_ = nullptr;
};

TEST_F(RepositoryDomainTest, EveryDataSourceTypeBecomesADomainUnlessItsAliasFileHidesIt) {
  // Both spellings hide a domain: HIDE with a value here, and the bare key for Lirra below. Holmex
  // gets only an alias and stays visible.
  writeAliases("Fennmark", "[Fennmark]\nHIDE=yes\n");
  writeAliases("Lirra", "[Lirra]\nHIDE\n");
  writeAliases("Holmex", "[Holmex]\nALIAS=Plans\n");
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(domainNames(), (std::vector<std::string>{"Holmex", "QMV", "Kelbrook"}));

  const KivoDomain domain = holmex();
  EXPECT_TRUE(domain.isRemote());
  EXPECT_TRUE(domain.isTALQDomain());
  // The alias changes neither the name nor the lookup: the domain is still found as Holmex, and
  // without an AKA entry getAka answers the name.
  EXPECT_EQ(domain.getAlias(), KivoString("Plans"));
  EXPECT_EQ(domain.getAka(), KivoString("Holmex"));
  EXPECT_EQ(KivoTALQDomainManager::instance().findDomain("Holmex"), domain.getBody());
  // The manager compares names with regard to letter case.
  EXPECT_EQ(KivoTALQDomainManager::instance().findDomain("holmex"), nullptr);

  // Creating again, as a second start-up road does, registers no second domain of a name.
  KivoTALQDomainManager::instance().createDomains(status);
  EXPECT_EQ(domainNames(), (std::vector<std::string>{"Holmex", "QMV", "Kelbrook"}));
}

TEST_F(RepositoryDomainTest, ADestroyedDomainLeavesTheManager) {
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  // The manager hands out plain pointers to domain bodies, so it has to forget a body once its
  // domain is destroyed. Kelbrook must survive this, which gives the null check after
  // deleteAllDomains its meaning.
  removeDomain(holmex());
  EXPECT_EQ(KivoTALQDomainManager::instance().findDomain("Holmex"), nullptr);
  ASSERT_NE(KivoTALQDomainManager::instance().findDomain("Kelbrook"), nullptr);
  deleteAllDomains();
  EXPECT_EQ(KivoTALQDomainManager::instance().findDomain("Kelbrook"), nullptr);
  // After shut-down deleted them, the next start-up makes them anew.
  KivoTALQDomainManager::instance().createDomains(status);
  EXPECT_NE(KivoTALQDomainManager::instance().findDomain("Holmex"), nullptr);
}

TEST_F(RepositoryDomainTest, WithoutAContainerTheSchemaIsTheDataSourceTypesTopClass) {
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  EXPECT_EQ(classNames(holmex()), std::vector<std::string>{"Project"});
  const KivoClass project = holmexClass("Project");
  EXPECT_EQ(namesOf(project.getConstructorAttributes()), std::vector<std::string>{"Path"});
  // The path is marked as a file name rather than an ordinary text argument.
  EXPECT_TRUE(project.getConstructorAttributes()[0].isFileName());
  // The second list is the first one with the login arguments added after Path. They are what
  // hasLoginArguments reports below.
  EXPECT_EQ(namesOf(project.getSecondConstructAttributes()),
            (std::vector<std::string>{"Path", "UserName", "Password"}));
  EXPECT_EQ(namesOf(project.getConstructAttributes()), std::vector<std::string>{"Path"});
  EXPECT_EQ(project.hasLoginArguments(), 1);
  EXPECT_EQ(project.isConnector(), 1);
  EXPECT_EQ(project.getImageFlag(), 1);
}

// The one repository of a kind without containers has no file in a fresh user folder: nobody
// wrote to it yet, so it holds no types. Its domain answers no classes and warns of nothing, the
// other domains keep theirs, and once the file exists a clean lets the domain read it.
TEST_F(RepositoryDomainTest, ARepositoryWithoutItsFileHasNoClassesAndNoWarning) {
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  KivoStatus lookup;
  // The lookups get a status of their own, because the one for the absent class is meant to fail.
  const KivoDomain qmv("QMV", lookup);
  ASSERT_TRUE(lookup.isOk());
  testing::internal::CaptureStderr();
  EXPECT_EQ(classNames(qmv), std::vector<std::string>{});
  const KivoClass absent(qmv, "Item", lookup);
  EXPECT_FALSE(lookup.isOk());
  // Asked a second time after the failed lookup: the empty answer has to hold, and repeating it
  // must not write a warning either.
  EXPECT_EQ(classNames(qmv), std::vector<std::string>{});
  const std::string log = testing::internal::GetCapturedStderr();
  // Warnings in the log begin with three asterisks, so their absence is enough whatever the text
  // would have been.
  EXPECT_EQ(log.find("***"), std::string::npos) << log;
  EXPECT_EQ(classNames(holmex()), std::vector<std::string>{"Project"});
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());

  StoreBuilder::create(dataFolder() + "/QMV/repository.talq", "QMV").addType("Item");
  KivoTALQDomainManager::instance().findDomain("QMV")->cleanDomain();
  EXPECT_EQ(classNames(qmv), std::vector<std::string>{"Item"});
}

TEST_F(RepositoryDomainTest, AnOpenAttachesItsContainerWhoseTypesBecomeTheNamedOrderedSchema) {
  // Person and Project have no section, so they follow the three named classes, Person first
  // because "e" sorts before "r". In the Requirement section, a bare Priority only fixes its
  // place, and HIDE.document removes Document despite the different case.
  writeAliases("Holmex", "[TestCase]\nALIAS=Test\n"
                         "[Requirement]\nALIAS=Need\nAKA=Req\nStatus=State\nHIDE.document\n"
                         "ABSTRACT=Summary\nPriority\nAKA.Priority=Prio\nARG.Name=Title\n"
                         "[SafetyRequirement]\nLevel=SIL\n");
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  openPlan(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  // Classes named by sections first, in section order; the rest by name, in byte order.
  EXPECT_EQ(classNames(holmex()),
            (std::vector<std::string>{"TestCase", "Requirement", "SafetyRequirement", "Person",
                                      "Project"}));
  const KivoClass requirement = holmexClass("Need");
  EXPECT_EQ(requirement.getName(), KivoString("Requirement"));
  EXPECT_EQ(requirement.getAka(), KivoString("Req"));
  // Members named in the section first (in any letter case), hidden ones left out, then the
  // others by lower-cased name; the alias only where the key is spelled as the member.
  const auto &attributes = requirement.getAttributes();
  // The section gives Status, then ABSTRACT, then Priority, with Document hidden. Image is not
  // named there and still comes first.
  EXPECT_EQ(namesOf(attributes),
            (std::vector<std::string>{"Image", "Status", "abstract", "Priority"}));
  EXPECT_EQ(attributes[0].getType(), GRAPHIC);
  EXPECT_EQ(attributes[1].getAlias(), KivoString("State"));
  EXPECT_FALSE(attributes[2].hasAlias());
  EXPECT_EQ(attributes[3].getAka(), KivoString("Prio"));
  // A relationship of another cardinality adds nothing.
  EXPECT_EQ(namesOf(requirement.getUnaryRelationships()), std::vector<std::string>{"Owner"});
  EXPECT_EQ(namesOf(requirement.getNaryRelationships()), std::vector<std::string>{"Tests"});
  // The target is the very class the domain lists, not just one with the same name in text form.
  EXPECT_EQ(requirement.getNaryRelationships()[0].getTargetClass(), holmexClass("TestCase"));

  // Arguments: the key locator's key into the first list, the identity locator's into the
  // second; the argument alias comes from the section of the argument's own class.
  EXPECT_EQ(namesOf(requirement.getConstructorAttributes()),
            (std::vector<std::string>{"Path", "Name"}));
  EXPECT_EQ(requirement.getConstructorAttributes()[1].getAlias(), KivoString("Title"));
  EXPECT_EQ(namesOf(requirement.getConstructAttributes()),
            (std::vector<std::string>{"Path", "Id"}));
  EXPECT_EQ(namesOf(requirement.getSecondConstructAttributes()),
            (std::vector<std::string>{"Path", "UserName", "Password", "Name"}));

  // A derived type: its superclass is the base type's class, its own members only, and an
  // attribute without an alias in its section takes the base type's alias.
  const KivoClass safety = holmexClass("SafetyRequirement");
  EXPECT_TRUE(safety.isKindOf(requirement));
  // Priority and Image belong to the base type and are not repeated here.
  EXPECT_EQ(namesOf(safety.getAttributes()), (std::vector<std::string>{"Level", "Status"}));
  EXPECT_EQ(safety.getAttributes()[0].getAlias(), KivoString("SIL"));
  EXPECT_EQ(safety.getAttributes()[1].getAlias(), KivoString("State"));
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
}

TEST_F(RepositoryDomainTest, TheSameContainerAgainLeavesTheSchemaAndTopContainerOpensByText) {
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  openPlan(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // Kept across the second open. If the schema were built again, the class found afterwards would
  // not equal this one.
  const KivoClass requirement = holmexClass("Requirement");
  openPlan(status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(holmexClass("Requirement"), requirement);

  // A domain without a top-container class, or a name in another case, opens nothing.
  KivoStatus lookup;
  EXPECT_FALSE(getTALQTopContainer(KivoDomain("QMV", lookup), KivoString(planFile())));
  EXPECT_FALSE(getTALQTopContainer(KivoDomain::undefinedDomain(), KivoString(planFile())));

  KivoTALQDomain *body = KivoTALQDomainManager::instance().findDomain("Holmex");
  // A clean lets go of the container as well as the classes, which leaves the data-source type's
  // top class alone.
  body->cleanDomain();
  EXPECT_FALSE(body->getContainer());
  EXPECT_EQ(classNames(holmex()), std::vector<std::string>{"Project"});
  // Opening by plain path text also attaches the container to the domain, so the full schema is
  // back without loadTALQSchemaExtension.
  EXPECT_TRUE(getTALQTopContainer(holmex(), KivoString(planFile())));
  EXPECT_TRUE(body->getContainer());
  // Person, Requirement, SafetyRequirement, TestCase and the container's own Project make five.
  EXPECT_EQ(classNames(holmex()).size(), 5U);
}

TEST_F(RepositoryDomainTest, AChangedSchemaCleansTheDomainAtTheNextRefresh) {
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  openPlan(status);
  ASSERT_TRUE(status.isOk());
  const KivoClass requirement = holmexClass("Requirement");
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(
      KivoAttributeValue(requirement.getConstructorAttributes()[0], KivoString(planFile())));
  // Entry 0 of the key list is Path and entry 1 is Name, so the object is found by its name and
  // not by an id.
  arguments.Append(
      KivoAttributeValue(requirement.getConstructorAttributes()[1], KivoString("Login")));
  const KivoObject login(requirement, arguments, status, 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(login.getAttributeValue(requirement.findAttribute("Status", status), status).getText(),
            KivoString("open"));

  // Written straight to the file while the domain has the container open, so the domain learns of
  // the new type only through the refresh.
  StoreBuilder::open(planFile()).addType("Milestone");
  refreshDomain("Holmex");
  KivoTALQDomain *body = KivoTALQDomainManager::instance().findDomain("Holmex");
  EXPECT_FALSE(body->getContainer());
  EXPECT_EQ(classNames(holmex()), std::vector<std::string>{"Project"});
  openPlan(status);
  // The five classes from before and Milestone.
  EXPECT_EQ(classNames(holmex()).size(), 6U);
}

TEST_F(RepositoryDomainTest, AContainerThatAsksForALoginIsOpenedWithTheScriptedOne) {
  const char *const password = "s3cret-pass";
  StoreBuilder store =
      StoreBuilder::create(dataFolder() + "/Fennmark/sales.talq", "Fennmark", "sales");
  const std::int64_t customer = store.addType("Customer");
  store.addAttribute(customer, "City", "text");
  // With a user in the store, opening it asks for a login.
  store.addUser("ann", password);
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  KivoStatus lookup;
  const KivoDomain fennmark("Fennmark", lookup);
  const KivoClass database(fennmark, "FMDatabase", lookup);
  ASSERT_TRUE(lookup.isOk());
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  // This type's container is named by its database, so the argument is "sales" and not the path of
  // sales.talq.
  arguments.Append(KivoAttributeValue(database.getConstructorAttributes()[0], KivoString("sales")));
  // Has to be set before the open, which is when the prompt asks for its answer.
  scriptLogin("ann", password);
  testing::internal::CaptureStderr();
  loadTALQSchemaExtension(database, arguments, 1, status);
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // A single caption means the prompt came up exactly once, titled with the domain's name.
  EXPECT_EQ(shownLoginCaptions(), std::vector<KivoString>{"Fennmark"});
  EXPECT_EQ(classNames(fennmark), (std::vector<std::string>{"Customer", "FMDatabase"}));
  // The password must reach neither the log nor, as the loop below checks, a message box.
  EXPECT_EQ(logged.find(password), std::string::npos);
  for (const auto &box : host::ui::ShownMessageBoxes())
    EXPECT_EQ(box.text.find(password), std::string::npos);
  // This fixture's TearDown clears neither the script nor the remembered credentials, so the test
  // does it itself to keep them from later tests.
  resetLoginScript();
  forgetCredentials();
}

TEST_F(RepositoryDomainTest, ObjectSlotsRefuseAMissingOrForeignBody) {
  KivoStatus status;
  KivoTALQDomainManager::instance().createDomains(status);
  openPlan(status);
  const KivoClass requirement = holmexClass("Requirement");
  const KivoAttribute &attribute = requirement.findAttribute("Status", status);
  // Calls go to the body directly, because an ordinary KivoObject would not let the test pass a
  // null or foreign object.
  KivoAbstractDomain *body = holmex().getBody();

  // A refused call answers an empty value and reports the reason in the status, here code 62 with
  // its text from the resource library.
  EXPECT_EQ(body->getAttributeValue(status, attribute, nullptr), KivoAttributeValue());
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage(), loadString(kMsgMemberOfUndefinedObject));

  // A domain library's object passes the remote-class test, but is no repository object.
  KivoRemoteObject foreign;
  testing::internal::CaptureStderr();
  EXPECT_EQ(body->getAttributeValue(status, attribute, &foreign), KivoAttributeValue());
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.getCode(), 51);
  // The log entry names the check that refused the object, which shows that it failed there and
  // not at some later step.
  EXPECT_NE(logged.find("*** KivoTALQObject::makeRemote: "), std::string::npos);

  // An object of an id that names nothing is the undefined object.
  const KivoObject gone =
      body->getSelectedObject(status, requirement, "Holmex|Path=nowhere.talq|Requirement|Id=1");
  EXPECT_TRUE(gone.isUndefined());
  EXPECT_FALSE(status.isOk());
}

} // namespace
