// Logins against stored credentials, and the change codes of a container's status.
#include "talq_fixture.h"

namespace talq_test {
namespace {

// Gives each test a container with one customer and one user, ann. The builder is local to SetUp,
// so it is gone before a test opens the store.
class LoginTest : public TalqTest {
protected:
  void SetUp() override {
    TalqTest::SetUp();
    StoreBuilder store =
        StoreBuilder::create(dataFolder() + "/Fennmark/sales.talq", "Fennmark", "Sales");
    const std::int64_t customer = store.addType("Customer");
    store.addArtifact(customer, "Acme");
    store.addUser("ann", "s3cret-pass");
  }
};

TEST_F(LoginTest, AContainerWithUsersAdmitsOnlyTheirPasswords) {
  struct Row {
    const char *arguments;
    HRESULT code;
  };
  // E_PENDING means credentials are still wanted: no user, no password, an empty one or the mask.
  // E_ACCESSDENIED means they were given and do not match, with the same code for an unknown user
  // as for a wrong password. These rows must run before the first successful open, since an
  // admission lets ann in with the mask.
  const Row rows[] = {
      {"Name=sales", E_PENDING},
      {"Name=sales;UserName=ann", E_PENDING},
      {"Name=sales;UserName=ann;Password=", E_PENDING},
      {"Name=sales;UserName=ann;Password=wrong", E_ACCESSDENIED},
      {"Name=sales;UserName=bob;Password=s3cret-pass", E_ACCESSDENIED},
      {"Name=sales;UserName=ann;Password=****", E_PENDING},
  };
  for (const Row &row : rows) {
    const ComError error =
        openFailure(std::string("Fennmark|") + row.arguments + "|Customer|Name=Acme");
    EXPECT_EQ(error.Error(), row.code) << row.arguments;
    const std::string description = utf8FromUtf16(error.Description());
    // Whichever way it fails, the message names the container's file.
    EXPECT_NE(description.find(dataFolder() + "/Fennmark/sales.talq"), std::string::npos)
        << description;
  }
  // Holding acme keeps the container in use and so keeps ann's admission alive for the checks
  // below.
  ComPtr<TALQArtifact> acme =
      open("Fennmark|Name=sales;UserName=ann;Password=s3cret-pass|Customer|Name=Acme");
  EXPECT_EQ(nameOf(acme.get()), "Acme");

  // The locator an artifact gives names the user but never the password.
  ComPtr<TALQLocator> locator;
  check(acme->GetLocator(kIdentityLocator, locator.put()), acme.get());
  const std::string idText = locatorText(locator.get());
  // Opened by name, the artifact is given back by its id, with the password left empty.
  EXPECT_EQ(idText, "Fennmark|Name=sales;UserName=ann;Password=|Customer|Id=2");

  // Once admitted, the container opens again without the password, or with the masked one
  // that object ids carry; another user or a wrong password is still refused.
  EXPECT_EQ(identity(open(idText).get()), identity(acme.get()));
  // Equal identities show that both locators lead to the object already open, not to a second one.
  EXPECT_EQ(identity(open("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Id=2").get()),
            identity(acme.get()));
  // The admission belongs to ann, not to the container, so bob is still asked for a password.
  EXPECT_EQ(openFailure("Fennmark|Name=sales;UserName=bob|Customer|Id=2").Error(), E_PENDING);
  EXPECT_EQ(openFailure("Fennmark|Name=sales;UserName=ann;Password=nope|Customer|Id=2").Error(),
            E_ACCESSDENIED);
}

TEST_F(LoginTest, AnAdmissionEndsWithTheLastUserOfTheContainer) {
  // The returned pointer is a temporary, released at the end of this statement.
  open("Fennmark|Name=sales;UserName=ann;Password=s3cret-pass|Customer|Name=Acme");
  // Replacing the session drops the other hold on the container. The mask then counts as no
  // password again, hence E_PENDING where the test before got in.
  session_ = newSession();
  EXPECT_EQ(openFailure("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Id=2").Error(),
            E_PENDING);
}

TEST_F(LoginTest, TheStoreKeepsOnlySaltedHashesOfPasswords) {
  StoreBuilder::open(dataFolder() + "/Fennmark/sales.talq").addUser("bob", "s3cret-pass");
  const std::string bytes = kivo_test::readFile(dataFolder() + "/Fennmark/sales.talq");
  // An empty read would let the search for the password pass without proving anything.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("s3cret-pass"), std::string::npos);
  // Two users with one password have two different hashes.
  const std::size_t first = bytes.find("$argon2id$");
  ASSERT_NE(first, std::string::npos);
  // Starts one past the first match, or the same hash would be found again.
  const std::size_t second = bytes.find("$argon2id$", first + 1);
  ASSERT_NE(second, std::string::npos);
  // Both users have the same password, so a difference here comes from the salt.
  EXPECT_NE(bytes.substr(first, 90), bytes.substr(second, 90));
  // The user added later can log in too, with the stored hash alone to check against.
  EXPECT_EQ(
      nameOf(open("Fennmark|Name=sales;UserName=bob;Password=s3cret-pass|Customer|Id=2").get()),
      "Acme");
}

TEST_F(TalqTest, TheContainerStatusTellsWhatChangedUntilAcknowledged) {
  const Plan plan = writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  ComPtr<TALQContainerStatus> status;
  check(project->get_ContainerStatus(status.put()), project.get());
  ASSERT_TRUE(status);
  ComPtr<TALQArtifact> login = openPlanArtifact(plan.login, "Requirement");
  ComPtr<TALQContainerStatus> none;
  // Only the project yields a status here; for a requirement the call succeeds with a null
  // pointer.
  check(login->get_ContainerStatus(none.put()), login.get());
  EXPECT_FALSE(none);

  // Asks the status anew at each call. The code starts at -1 so that a call which leaves it
  // unwritten cannot pass for a real answer.
  auto state = [&] {
    VARIANT_BOOL changed = VARIANT_FALSE;
    LONG code = -1;
    check(status->get_Changed(&changed), status.get());
    check(status->get_ChangeCode(&code), status.get());
    return std::pair(changed != VARIANT_FALSE, code);
  };
  // What writePlan stored before the status was obtained does not count as a change.
  EXPECT_EQ(state(), std::pair(false, kNoChange));

  StoreBuilder::open(holmexFile("plan.talq")).setText(plan.login, "Status", "closed");
  EXPECT_EQ(state(), std::pair(true, kDataChanged));
  // The change is read at once.
  Variant value;
  // Read through an artifact opened before the write and ahead of Acknowledge: acknowledging
  // resets the status and is not needed to see new data.
  check(login->GetValue(attribute(login.get(), "Status").get(), value.put()), login.get());
  EXPECT_EQ(text(value.bstrVal), "closed");
  check(status->Acknowledge(), status.get());
  EXPECT_EQ(state(), std::pair(false, kNoChange));

  // Changes both the schema and the data; the single code reports the schema change.
  StoreBuilder store = StoreBuilder::open(holmexFile("plan.talq"));
  store.addAttribute(plan.person, "Phone", "text");
  store.addArtifact(plan.person, "Cy");
  EXPECT_EQ(state(), std::pair(true, kSchemaChanged));
  check(status->Acknowledge(), status.get());
  // One Acknowledge clears both, with no data change left to report.
  EXPECT_EQ(state(), std::pair(false, kNoChange));
}

TEST_F(TalqTest, ArtifactsChangedOrRemovedMeanwhileAreSeenAsTheyAreNow) {
  const Plan plan = writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  ComPtr<TALQArtifact> login = openPlanArtifact(plan.login, "Requirement");
  ComPtr<TALQArtifact> backup = openPlanArtifact(plan.backup, "Requirement");
  ComPtr<TALQContainerStatus> status;
  check(project->get_ContainerStatus(status.put()), project.get());
  // Any writer, not only the builder, moves the change counters.
  SqliteConnection(holmexFile("plan.talq"), true)
      .execute("UPDATE artifacts SET name = 'Sign-in' WHERE name = 'Login'");
  LONG code = -1;
  check(status->get_ChangeCode(&code), status.get());
  EXPECT_EQ(code, kDataChanged);
  // The artifact was opened as "Login", so its name is read from the store and not kept from the
  // opening.
  EXPECT_EQ(nameOf(login.get()), "Sign-in");

  StoreBuilder::open(holmexFile("plan.talq")).removeArtifact(plan.backup);
  EXPECT_EQ(related(project.get(), "Requirements"), (std::vector<std::string>{"Sign-in", "Audit"}));
  ComPtr<TALQArtifact> gone;
  // Finding no artifact is not an error: Open answers S_FALSE, which has to be compared directly.
  EXPECT_EQ(session_->Open(Bstr::fromUtf8("Holmex|Path=plan.talq|Requirement|Name=Backup").get(),
                           gone.put()),
            S_FALSE);
  Bstr name;
  // An object held across the removal stays callable but fails with E_FAIL, and its message still
  // gives the old name.
  try {
    check(backup->get_Name(name.put()), backup.get());
    ADD_FAILURE() << "no error";
  } catch (const ComError &error) {
    EXPECT_EQ(error.Error(), E_FAIL);
    EXPECT_EQ(utf8FromUtf16(error.Description()),
              "The artifact \"Backup\" is no longer in the repository.");
  }
}

} // namespace
} // namespace talq_test
