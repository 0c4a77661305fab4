// The session, its data-source types, artifact types, locators and the opening of artifacts.
#include "talq_fixture.h"

#include "host/win32/registry.h"

#include <filesystem>
#include <fstream>

namespace talq_test {
namespace {

// What one locator argument reports, copied into plain values so that whole argument lists can be
// compared in a single expectation.
struct ArgumentRow {
  std::string name, typeName;
  bool isKey;
  LONG kind;
};

// Reads the arguments by index and keeps their order, so an expected list must name them in the
// locator's own order. A failing getter raises a ComError out of this function, and no partial
// list is returned.
std::vector<ArgumentRow> argumentsOf(TALQLocator *locator) {
  ComPtr<TALQLocatorArguments> arguments;
  check(locator->get_Arguments(arguments.put()), locator);
  LONG count = 0;
  check(arguments->get_Count(&count), arguments.get());
  std::vector<ArgumentRow> rows;
  for (LONG at = 0; at < count; ++at) {
    ComPtr<TALQLocatorArgument> argument;
    check(arguments->get_Item(Variant(at), argument.put()), arguments.get());
    Bstr typeName;
    VARIANT_BOOL key = VARIANT_FALSE;
    LONG kind = -1;
    check(argument->get_TypeName(typeName.put()), argument.get());
    check(argument->get_IsKey(&key), argument.get());
    check(argument->get_Kind(&kind), argument.get());
    // VARIANT_TRUE is -1 and not 1, so the flag is turned into a bool by comparing it with
    // VARIANT_FALSE.
    rows.push_back({nameOf(argument.get()), typeName.utf8(), key != VARIANT_FALSE, kind});
  }
  return rows;
}

// Lets std::vector compare its rows, which EXPECT_EQ on two argument lists relies on. A field
// added to ArgumentRow must be added here too, or differences in it go unnoticed.
bool operator==(const ArgumentRow &a, const ArgumentRow &b) {
  return a.name == b.name && a.typeName == b.typeName && a.isKey == b.isKey && a.kind == b.kind;
}

// Names in collection order. An empty collection gives an empty vector, which the test of the
// repository without containers relies on.
std::vector<std::string> namesOf(TALQArtifactTypes *types) {
  LONG count = 0;
  check(types->get_Count(&count), types);
  std::vector<std::string> names;
  for (LONG at = 0; at < count; ++at) {
    ComPtr<TALQArtifactType> type;
    check(types->get_Item(Variant(at), type.put()), types);
    names.push_back(nameOf(type.get()));
  }
  return names;
}

// Compares each data source type with a row of expectations at the same index. For the sources
// that have a container type it goes on to that type's locators, base type and image formats.
TEST_F(TalqTest, TheSessionOffersFiveDataSourceTypesEachWithItsTopType) {
  ComPtr<TALQDataSourceTypes> types;
  check(session_->get_DataSourceTypes(types.put()), session_.get());
  LONG count = 0;
  check(types->get_Count(&count), types.get());
  // The count is also the bound of the loop over expected, so a wrong count has to end the test
  // here. With six types the loop would read expected[5], past the last row.
  ASSERT_EQ(count, 5);
  struct Expected {
    // A null topType marks a source without a container type. Its types come from its store, so
    // they are not checked in this test.
    const char *name, *topType;
    std::vector<ArgumentRow> arguments;
  };
  // The rows stand in the order in which the session lists its types. Other tests depend on that
  // order as well: index 3 is used there to reach QMV.
  const Expected expected[] = {
      {"Holmex",
       "Project",
       {{"Path", "Project", true, kFileArgument},
        {"UserName", "Project", false, kUserNameArgument},
        {"Password", "Project", false, kPasswordArgument}}},
      {"Fennmark",
       "FMDatabase",
       {{"Name", "FMDatabase", true, kPlainArgument},
        {"UserName", "FMDatabase", false, kUserNameArgument},
        {"Password", "FMDatabase", false, kPasswordArgument}}},
      {"Lirra",
       "Model",
       {{"Path", "Model", true, kFileArgument},
        {"UserName", "Model", false, kUserNameArgument},
        {"Password", "Model", false, kPasswordArgument}}},
      {"QMV", nullptr, {}},
      {"Kelbrook",
       "Project",
       {{"Path", "Project", true, kFileArgument},
        {"UserName", "Project", false, kUserNameArgument},
        {"Password", "Project", false, kPasswordArgument}}},
  };
  for (LONG at = 0; at < count; ++at) {
    ComPtr<TALQDataSourceType> source;
    check(types->get_Item(Variant(at), source.put()), types.get());
    const Expected &row = expected[at];
    EXPECT_EQ(nameOf(source.get()), row.name);
    Bstr description;
    check(source->get_Description(description.put()), source.get());
    EXPECT_FALSE(description.utf8().empty());
    // QMV has neither a top type nor arguments to compare, so its row ends after the name and the
    // description.
    if (row.topType == nullptr)
      continue;
    ComPtr<TALQArtifactTypes> artifactTypes;
    check(source->get_ArtifactTypes(artifactTypes.put()), source.get());
    // This has to stop the test on a mismatch, because the item at index 0 is fetched next and
    // taken to be the top type.
    ASSERT_EQ(namesOf(artifactTypes.get()), std::vector<std::string>{row.topType}) << row.name;
    ComPtr<TALQArtifactType> top;
    check(artifactTypes->get_Item(Variant(LONG{0}), top.put()), artifactTypes.get());
    // A container is named by the arguments of its data source alone, so both modes must list the
    // same three arguments, with no further Id or Name for the artifact itself.
    for (LONG mode : {kIdentityLocator, kKeyLocator}) {
      ComPtr<TALQLocator> locator;
      check(top->NewLocator(mode, locator.put()), top.get());
      EXPECT_EQ(argumentsOf(locator.get()), row.arguments) << row.name << " mode " << mode;
      ComPtr<TALQLocator> parent;
      check(locator->get_Parent(parent.put()), locator.get());
      // Nothing contains a container, so its locator succeeds in answering and hands back an empty
      // parent.
      EXPECT_FALSE(parent);
    }
    ComPtr<TALQArtifactType> base;
    check(top->get_ParentType(base.put()), top.get());
    EXPECT_FALSE(base);
    ComPtr<TALQImageFormats> formats;
    check(top->get_ImageFormats(formats.put()), top.get());
    // Starts at -1 so that the expected 0 can come from get_Count and not from the initial value.
    LONG formatCount = -1;
    check(formats->get_Count(&formatCount), formats.get());
    EXPECT_EQ(formatCount, 0);
  }
}

// Walks from an opened project to its types, and from SafetyRequirement up to its base
// Requirement, whose attributes, relationships and image formats must match what writePlan stored.
TEST_F(TalqTest, AContainerOffersItsTypesWithMembersBasesAndFormats) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  EXPECT_EQ(nameOf(project.get()), "Plan");
  ComPtr<TALQArtifact> parent;
  check(project->get_Parent(parent.put()), project.get());
  EXPECT_FALSE(parent);
  ComPtr<TALQDataSourceType> source;
  check(project->get_DataSourceType(source.put()), project.get());
  EXPECT_EQ(nameOf(source.get()), "Holmex");
  Bstr other;
  // 2 is not a text mode that artifacts accept. The call is made without check, because check
  // would raise the refusal as an exception instead of returning the code to compare.
  EXPECT_EQ(project->GetText(2, other.put()), E_INVALIDARG);

  ComPtr<TALQArtifactTypes> types;
  check(project->get_ArtifactTypes(types.put()), project.get());
  // The container's own type comes first, then the others in the order in which writePlan adds
  // them. The fixed indexes into this collection, 4 here and 1 in the test of the filled locator,
  // depend on it.
  EXPECT_EQ(namesOf(types.get()), (std::vector<std::string>{"Project", "Person", "TestCase",
                                                            "Requirement", "SafetyRequirement"}));
  ComPtr<TALQArtifactType> safety;
  check(types->get_Item(Variant(LONG{4}), safety.put()), types.get());
  ComPtr<TALQArtifactType> base;
  check(safety->get_ParentType(base.put()), safety.get());
  // The base is dereferenced in the following lines, so an empty pointer must end the test here.
  ASSERT_TRUE(base);
  EXPECT_EQ(nameOf(base.get()), "Requirement");

  ComPtr<TALQAttributeMembers> attributes;
  check(base->get_AttributeMembers(attributes.put()), base.get());
  LONG count = 0;
  check(attributes->get_Count(&count), attributes.get());
  std::vector<std::string> names;
  for (LONG at = 0; at < count; ++at) {
    ComPtr<TALQAttributeMember> member;
    check(attributes->get_Item(Variant(at), member.put()), attributes.get());
    names.push_back(nameOf(member.get()));
  }
  // The attributes follow the order of the addAttribute calls. Level is absent because it belongs
  // to the derived type SafetyRequirement, and a base type does not list the members of the types
  // derived from it.
  EXPECT_EQ(names, (std::vector<std::string>{"Status", "Priority", "Due", "Approved", "Document"}));
  ComPtr<TALQAttributeMember> byName;
  // The same get_Item takes either a position or a name, depending on the type of value the
  // Variant holds.
  check(attributes->get_Item(Variant(u"Due"), byName.put()), attributes.get());
  EXPECT_EQ(nameOf(byName.get()), "Due");

  ComPtr<TALQRelationshipMembers> relationships;
  check(base->GetRelationshipMembers(0, relationships.put()), base.get());
  struct Row {
    std::string name;
    LONG cardinality;
    std::string target;
  };
  const Row expected[] = {{"Owner", kUnaryRelationship, "Person"},
                          {"Tests", kNaryRelationship, "TestCase"}};
  check(relationships->get_Count(&count), relationships.get());
  // Stops before the loop, since expected has two rows and is read with the same index as the
  // collection.
  ASSERT_EQ(count, 2);
  for (LONG at = 0; at < count; ++at) {
    ComPtr<TALQRelationshipMember> member;
    check(relationships->get_Item(Variant(at), member.put()), relationships.get());
    LONG cardinality = -1;
    check(member->get_Cardinality(&cardinality), member.get());
    ComPtr<TALQArtifactType> target;
    check(member->get_TargetType(target.put()), member.get());
    EXPECT_EQ(nameOf(member.get()), expected[at].name);
    EXPECT_EQ(cardinality, expected[at].cardinality);
    EXPECT_EQ(nameOf(target.get()), expected[at].target);
  }

  ComPtr<TALQImageFormats> formats;
  check(base->get_ImageFormats(formats.put()), base.get());
  check(formats->get_Count(&count), formats.get());
  ASSERT_EQ(count, 2);
  ComPtr<TALQImageFormat> first;
  check(formats->get_Item(Variant(LONG{0}), first.put()), formats.get());
  // WMF is first because writePlan adds it before BMP.
  EXPECT_EQ(nameOf(first.get()), "WMF");
}

// Checks the texts of both kinds of locator, and then that an artifact reached by different texts,
// or from another session, is one and the same COM object.
TEST_F(TalqTest, LocatorsNameArtifactsByIdentityAndByKeyAndOpenTheSameObject) {
  const Plan plan = writePlan();
  const std::string path = holmexFile("plan.talq");
  ComPtr<TALQArtifact> login = openPlanArtifact(plan.login, "Requirement");
  ComPtr<TALQLocator> byId, byKey, container;
  check(login->GetLocator(kIdentityLocator, byId.put()), login.get());
  check(login->GetLocator(kKeyLocator, byKey.put()), login.get());
  // The artifact was opened with the short "Path=plan.talq", yet its locator gives the full path.
  // Arguments that were never filled are still written, with nothing after the equals sign.
  const std::string idText =
      "Holmex|Path=" + path + ";UserName=;Password=|Requirement|Id=" + std::to_string(plan.login);
  EXPECT_EQ(locatorText(byId.get()), idText);
  EXPECT_EQ(locatorText(byKey.get()),
            "Holmex|Path=" + path + ";UserName=;Password=|Requirement|Name=Login");
  check(byId->get_Parent(container.put()), byId.get());
  ASSERT_TRUE(container);
  // A container's locator ends with an empty last field, because the path already names it.
  EXPECT_EQ(locatorText(container.get()), "Holmex|Path=" + path + ";UserName=;Password=|Project|");
  ComPtr<TALQLocatorSource> source;
  check(byId->get_Source(source.put()), byId.get());
  Bstr sourceName;
  check(source->get_Name(sourceName.put()), source.get());
  EXPECT_EQ(sourceName.utf8(), "Holmex");

  // Every way of naming the artifact gives the one object, while it lives.
  const std::string sameTexts[] = {
      idText,
      locatorText(byKey.get()),
      "Holmex|Path=plan.talq|Requirement|Name=Login",
      "Holmex|Path=" + dataFolder() +
          "/Holmex/./plan.talq|Requirement|Id=" + std::to_string(plan.login),
  };
  // The variable login holds the object during the whole loop, so comparing raw identity pointers
  // is meaningful. The short path and the one with "/./" in it must lead to the same object as the
  // full path, which a plain comparison of path texts would not achieve.
  for (const std::string &text : sameTexts)
    EXPECT_EQ(identity(open(text).get()), identity(login.get())) << text;
  // The object is shared beyond the session that opened it: a second session must return the same
  // one while login keeps it alive.
  ComPtr<TALQSession> second = newSession();
  ComPtr<TALQArtifact> again;
  check(second->Open(Bstr::fromUtf8(idText).get(), again.put()), second.get());
  EXPECT_EQ(identity(again.get()), identity(login.get()));

  // The parent of an artifact is its container's object.
  ComPtr<TALQArtifact> parent;
  check(login->get_Parent(parent.put()), login.get());
  EXPECT_EQ(identity(parent.get()), identity(open("Holmex|Path=plan.talq|Project|").get()));
  Bstr identityText;
  check(login->GetText(kIdentityText, identityText.put()), login.get());
  // The identity text joins the source, the full path and the artifact's id, in the form
  // Holmex:<path>#<id>.
  EXPECT_EQ(identityText.utf8(), "Holmex:" + path + "#" + std::to_string(plan.login));
}

// Takes an empty key locator from a type, fills in the path and the name, and checks that the
// resulting text opens the artifact Bob.
TEST_F(TalqTest, AFilledNewLocatorOpensItsArtifact) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  ComPtr<TALQArtifactTypes> types;
  check(project->get_ArtifactTypes(types.put()), project.get());
  ComPtr<TALQArtifactType> person;
  // Index 1 is Person, which follows the container type Project.
  check(types->get_Item(Variant(LONG{1}), person.put()), types.get());
  ComPtr<TALQLocator> locator;
  check(person->NewLocator(kKeyLocator, locator.put()), person.get());
  // The container's three arguments come first and the artifact's own key follows them, so Name is
  // at index 3.
  EXPECT_EQ(argumentsOf(locator.get()),
            (std::vector<ArgumentRow>{{"Path", "Project", true, kFileArgument},
                                      {"UserName", "Project", false, kUserNameArgument},
                                      {"Password", "Project", false, kPasswordArgument},
                                      {"Name", "Person", true, kPlainArgument}}));
  ComPtr<TALQLocatorArguments> arguments;
  check(locator->get_Arguments(arguments.put()), locator.get());
  // Indexes 0 and 3 are Path and Name. UserName and Password, at 1 and 2, stay unset and appear as
  // empty values in the locator text below.
  for (auto [at, value] : {std::pair<LONG, const char16_t *>{0, u"plan.talq"}, {3, u"Bob"}}) {
    ComPtr<TALQLocatorArgument> argument;
    check(arguments->get_Item(Variant(at), argument.put()), arguments.get());
    // An argument that has not been filled has an empty Value, while its DefaultValue is already a
    // string. The two must not be confused when deciding whether somebody has filled the argument.
    Variant empty, defaultValue;
    check(argument->get_Value(empty.put()), argument.get());
    EXPECT_EQ(empty.vt, VT_EMPTY);
    check(argument->get_DefaultValue(defaultValue.put()), argument.get());
    EXPECT_EQ(defaultValue.vt, VT_BSTR);
    check(argument->put_Value(Variant(value)), argument.get());
  }
  // The container's locator shares the arguments it was filled with.
  ComPtr<TALQLocator> container;
  check(locator->get_Parent(container.put()), locator.get());
  // The path stays as it was typed. It is not completed to a full path as it is in the locator of
  // an opened artifact.
  EXPECT_EQ(locatorText(container.get()), "Holmex|Path=plan.talq;UserName=;Password=|Project|");
  EXPECT_EQ(nameOf(open(locatorText(locator.get(), kKeyLocator)).get()), "Bob");
}

// A well-formed locator that matches no artifact gives S_FALSE and an empty pointer. S_FALSE is a
// success code, so check would let it pass, and the code is therefore compared directly.
TEST_F(TalqTest, ASoundLocatorOfNoArtifactOpensNothingWithoutAnError) {
  const Plan plan = writePlan();
  for (const std::string &text :
       std::vector<std::string>{"Holmex|Path=plan.talq|Requirement|Name=Nobody",
                                "Holmex|Path=plan.talq|Requirement|Id=999",
                                // An artifact of another type than the one named.
                                "Holmex|Path=plan.talq|Requirement|Id=" + std::to_string(plan.ann),
                                "Holmex|Path=plan.talq|NoSuchType|Name=Login"}) {
    // Declared inside the loop so that every text starts with an empty pointer and cannot inherit
    // a result from the one before.
    ComPtr<TALQArtifact> artifact;
    EXPECT_EQ(session_->Open(Bstr::fromUtf8(text).get(), artifact.put()), S_FALSE) << text;
    EXPECT_FALSE(artifact);
  }
  // A derived type's artifact opens as its base type.
  EXPECT_EQ(
      nameOf(open("Holmex|Path=plan.talq|Requirement|Id=" + std::to_string(plan.audit)).get()),
      "Audit");
}

// Each row pairs a locator with the code and the full message it must produce. Faults in the
// locator itself give E_INVALIDARG, while a repository file that is missing, unreadable or of the
// wrong kind gives E_FAIL.
TEST_F(TalqTest, FailuresOfOpeningAreComErrorsThatSayWhy) {
  writePlan();
  const std::string data = dataFolder();
  // An ofstream does not create folders, so the folder has to exist before the next line writes
  // into it. If it already exists, the call does nothing.
  std::filesystem::create_directories(data + "/Holmex");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything tries to read it.
  std::ofstream(data + "/Holmex/corrupt.talq") << "this is no database at all, only some text";
  // A proper repository, but made for Lirra. Opening it through Holmex must fail because of the
  // source it records, not because of its content.
  StoreBuilder::create(data + "/Lirra/model.talq", "Lirra", "M");
  // A genuine SQLite database that lacks the structure of a repository, which must be told apart
  // from the corrupt file above that is no database at all.
  SqliteConnection(data + "/Holmex/other.talq", true).execute("CREATE TABLE t (x)");
  struct Row {
    std::string locator;
    HRESULT code;
    std::string description;
  };
  const Row rows[] = {
      {"garbage", E_INVALIDARG,
       "The locator text is not valid: it does not have four fields separated by '|'."},
      {"Nowhere|Path=x|Project|", E_INVALIDARG,
       "The locator names the unknown data source \"Nowhere\"."},
      {"Holmex|Path=plan.talq;Colour=red|Project|", E_INVALIDARG,
       "The locator has the unknown argument \"Colour\"."},
      {"Holmex|Path=missing.talq|Project|", E_FAIL,
       "The repository file \"" + data + "/Holmex/missing.talq\" does not exist."},
      {"Holmex|Path=corrupt.talq|Project|", E_FAIL,
       "The repository file \"" + data +
           "/Holmex/corrupt.talq\" cannot be read: file is not a database."},
      {"Holmex|Path=other.talq|Project|", E_FAIL,
       "The file \"" + data + "/Holmex/other.talq\" is no repository file."},
      {"Holmex|Path=" + data + "/Lirra/model.talq|Project|", E_FAIL,
       "The repository \"" + data +
           "/Lirra/model.talq\" belongs to the data source \"Lirra\", "
           "not Holmex."},
      {"Fennmark|Name=../Holmex/plan|FMDatabase|", E_INVALIDARG,
       "\"../Holmex/plan\" is no FMDatabase name."},
      {"Holmex|Path=plan.talq|Requirement|Id=1;Name=Login", E_INVALIDARG,
       "The locator names its artifact twice."},
      {"Holmex|Path=plan.talq|Requirement|", E_INVALIDARG, "The locator names no Requirement."},
      {"Holmex|Path=plan.talq|Project|Id=1%2", E_INVALIDARG,
       "The locator text is not valid: a '%' is not followed by two hexadecimal digits."},
  };
  // The locator is streamed into the expectations so that a failure tells which row it came from.
  for (const Row &row : rows) {
    const ComError error = openFailure(row.locator);
    EXPECT_EQ(error.Error(), row.code) << row.locator;
    EXPECT_EQ(utf8FromUtf16(error.Description()), row.description) << row.locator;
    EXPECT_EQ(error.InterfaceId(), TALQSession::iid);
  }
}

// Once the registration is gone, the ProgID can no longer be turned into a class, which gives
// CO_E_CLASSSTRING. The CLSID needs no such lookup and fails a step later with
// REGDB_E_CLASSNOTREG. SetUp registers the server again for the next test.
TEST_F(TalqTest, TheSessionIsCreatedOnlyThroughItsRegistration) {
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  ComPtr<TALQSession> session;
  EXPECT_EQ(createInstance(kSessionProgId, session), CO_E_CLASSSTRING);
  EXPECT_EQ(createInstance(CLSID_TALQSession, session), REGDB_E_CLASSNOTREG);
}

TEST_F(TalqTest, TheLibraryStaysLoadedWhileAnyOfItsObjectsLives) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  // The session goes first, so that the project is the one object left to keep the library loaded.
  // TearDown resets session_ again, which does nothing to an empty pointer.
  session_.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  project.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// With five data source types the valid positions are 0 to 4, so 5 is the first one beyond the
// end. A negative position and an unknown name must be refused in the same way, with a
// description.
TEST_F(TalqTest, CollectionsRefuseIndexesOutsideThem) {
  ComPtr<TALQDataSourceTypes> types;
  check(session_->get_DataSourceTypes(types.put()), session_.get());
  for (const Variant &index : {Variant(LONG{5}), Variant(LONG{-1}), Variant(u"Nowhere")}) {
    ComPtr<TALQDataSourceType> type;
    try {
      check(types->get_Item(index, type.put()), types.get());
      // Reached when get_Item accepts the index, because check raises an exception for a failure
      // code and skips this line.
      ADD_FAILURE() << "no error";
    } catch (const ComError &error) {
      EXPECT_EQ(error.Error(), DISP_E_BADINDEX);
      EXPECT_FALSE(error.Description().empty());
    }
  }
}

// QMV keeps its artifacts in one store without a container, so its types are asked of the data
// source itself and the locator's container field stays empty.
TEST_F(TalqTest, TheRepositoryWithoutContainersOffersTheTypesOfItsOneStore) {
  ComPtr<TALQDataSourceTypes> types;
  check(session_->get_DataSourceTypes(types.put()), session_.get());
  ComPtr<TALQDataSourceType> qmv;
  check(types->get_Item(Variant(LONG{3}), qmv.put()), types.get());
  // A repository nobody has written yet has no file: it offers no types, and that is no failure.
  ComPtr<TALQArtifactTypes> artifactTypes;
  check(qmv->get_ArtifactTypes(artifactTypes.put()), qmv.get());
  EXPECT_EQ(namesOf(artifactTypes.get()), std::vector<std::string>{});

  StoreBuilder store = StoreBuilder::create(dataFolder() + "/QMV/repository.talq", "QMV");
  const std::int64_t server = store.addType("Server");
  store.addType("Queue");
  store.addArtifact(server, "alpha");
  // The same data source object is asked again after the store was written, so its earlier empty
  // answer must not be kept.
  check(qmv->get_ArtifactTypes(artifactTypes.put()), qmv.get());
  EXPECT_EQ(namesOf(artifactTypes.get()), (std::vector<std::string>{"Server", "Queue"}));
  ComPtr<TALQArtifact> alpha = open("QMV||Server|Name=alpha");
  ComPtr<TALQLocator> locator;
  check(alpha->GetLocator(kIdentityLocator, locator.put()), alpha.get());
  // The artifact alpha is the first one in this store, hence Id=1. The field between the two bars
  // stays empty, as there is no container to name.
  EXPECT_EQ(locatorText(locator.get()), "QMV||Server|Id=1");
  ComPtr<TALQContainerStatus> status;
  check(alpha->get_ContainerStatus(status.put()), alpha.get());
  // An artifact without a container has no container status. The call still succeeds and returns
  // an empty pointer.
  EXPECT_FALSE(status);
}

// Sets up the sources of the setting one after another, from weakest to strongest, and leaves the
// earlier ones in place. Each step therefore shows that the new source wins: the environment over
// the default folder, the profile file over the environment, and the registry over the profile
// file.
TEST_F(TalqTest, TheDataFolderIsFoundLikeTheOtherSettings) {
  const std::filesystem::path userData =
      std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "kivo";
  const std::string folders[] = {(userData / "talq").string(), (home_.path() / "byEnv").string(),
                                 (home_.path() / "byProfile").string(),
                                 (home_.path() / "byRegistry").string()};
  // Each folder gets a project with the same file name but named after its folder, so the name of
  // the opened project tells which folder was used.
  for (const std::string &folder : folders)
    StoreBuilder::create(folder + "/Holmex/p.talq", "Holmex", folder);
  // Makes a new session for every look, so that a session created under an earlier setting does
  // not answer for the current one.
  auto opened = [&] {
    session_ = newSession();
    return nameOf(open("Holmex|Path=p.talq|Project|").get());
  };
  // SetUp has set this variable, so it must be removed before the default folder can show itself.
  unsetenv("TALQ_DATA");
  EXPECT_EQ(opened(), folders[0]);
  setenv("TALQ_DATA", folders[1].c_str(), 1);
  EXPECT_EQ(opened(), folders[1]);
  std::filesystem::create_directories(userData);
  // The temporary stream closes at the end of the statement, so the profile file is complete
  // before the next session looks for it.
  std::ofstream(userData / "kivo.ini") << "[Settings]\nTALQ_DATA=" << folders[2] << "\n";
  EXPECT_EQ(opened(), folders[2]);
  host::win32::HKEY key = 0;
  ASSERT_EQ(host::win32::RegCreateKeyEx(host::win32::HKEY_LOCAL_MACHINE,
                                        "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD",
                                        host::win32::KEY_ALL_ACCESS, &key),
            host::win32::ERROR_SUCCESS);
  // The size counts the terminating zero, which belongs to the data of a REG_SZ value. A folder
  // text of 20 characters is thus passed as 21 bytes.
  ASSERT_EQ(host::win32::RegSetValueEx(key, "TALQ_DATA", 0, host::win32::REG_SZ,
                                       reinterpret_cast<const BYTE *>(folders[3].c_str()),
                                       static_cast<DWORD>(folders[3].size() + 1)),
            host::win32::ERROR_SUCCESS);
  EXPECT_EQ(opened(), folders[3]);
  // The registry and the profile file outlive the test otherwise.
  EXPECT_EQ(host::win32::RegDeleteValue(key, "TALQ_DATA"), host::win32::ERROR_SUCCESS);
  // The handle is closed after the value has been deleted, because RegDeleteValue above still
  // needs it.
  host::win32::RegCloseKey(key);
  std::filesystem::remove(userData / "kivo.ini");
}

} // namespace
} // namespace talq_test
