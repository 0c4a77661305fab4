// Opening repository objects through the facade: the object cache answering repeated openings,
// object ids, the pending login of a remote report, the login dialog's loop, and reopening by id
// after the repository forgot a login; passwords never reach a text that is shown or kept.
#include "talq_facade_fixture.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/login_prompt.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_object.h"
#include "kivo/domains/talq/talq_session.h"

#include "host/ui/message_box_script.h"

namespace talq_facade_test {
namespace {

class OpenTest : public TalqFacadeTest {
protected:
  KivoTALQFacade &facade() { return KivoTALQFacade::instance(); }

  // Opens a customer by name from the Fennmark database, the one that wants a login. Whether the
  // dialog appears depends on what is pending or remembered at that moment.
  ComPtr<TALQArtifact> openCustomer(const std::string &name, KivoString &locator,
                                    KivoStatus &status) {
    return facade().openArtifact(1, fennmarkClass("Customer"), salesArguments(name), locator,
                                 status);
  }

  // A fresh process as far as logins go: no session, no cache, no remembered login, no script.
  void forgetEverything() {
    // Releasing the session empties the object cache too, so the cache needs no call of its own.
    // Remembered logins outlive the session and have to be forgotten separately.
    releaseTALQSession();
    forgetCredentials();
    resetLoginScript();
    host::ui::ResetMessageBoxes();
  }
};

TEST_F(OpenTest, OpeningTheSameObjectTwiceAnswersFromTheCache) {
  // Modes 1 and 3 take the object's name and file it under its locator as well as its id; mode 2
  // takes the id and fills only the id map.
  struct Row {
    int mode;
    bool underLocator;
  };
  for (const Row row : {Row{1, true}, Row{2, false}, Row{3, true}}) {
    // Each mode starts with an empty cache, or the counts below would include the entries of the
    // row before.
    releaseTALQSession();
    const KivoArgumentValues arguments = row.mode == 2
                                             ? planIdArguments("Requirement", plan_.login)
                                             : planArguments("Requirement", "Login");
    KivoStatus status;
    KivoString locator;
    const ComPtr<TALQArtifact> first = facade().openArtifact(
        row.mode, holmexClass("Requirement"), arguments, locator, status);
    ASSERT_TRUE(first) << row.mode << ": " << status.getMessage();
    EXPECT_EQ(talqObjectCache().locatorEntries(), row.underLocator ? 1u : 0u) << row.mode;
    EXPECT_EQ(talqObjectCache().idEntries(), 1u) << row.mode;

    KivoString again;
    const ComPtr<TALQArtifact> second = facade().openArtifact(
        row.mode, holmexClass("Requirement"), arguments, again, status);
    // The same pointer and unchanged counts show that the second opening was answered from the
    // cache; the locator is still filled in for the caller.
    EXPECT_EQ(second.get(), first.get()) << row.mode;
    EXPECT_EQ(again, locator);
    EXPECT_EQ(talqObjectCache().locatorEntries(), row.underLocator ? 1u : 0u) << row.mode;

    // The id has the same form whichever way the object was opened. The password is masked even
    // though this database has none, and the id leads back to the very same artifact.
    const KivoString id = facade().getObjectId(first.get(), status);
    EXPECT_EQ(id, KivoString("Holmex|Path=" + planFile() +
                             ";UserName=;Password=****|Requirement|Id=" +
                             std::to_string(plan_.login)));
    EXPECT_EQ(facade().artifactForObjectId(id).get(), first.get());
  }
}

TEST_F(OpenTest, AnObjectThatIsNotThereIsStatus55WithItsLocator) {
  KivoStatus status;
  KivoString locator;
  EXPECT_FALSE(facade().openArtifact(1, holmexClass("Requirement"),
                                     planArguments("Requirement", "Nowhere"), locator, status));
  EXPECT_EQ(status.getCode(), 55);
  EXPECT_EQ(status.getMessage(), KivoString("No repository object answers to " + locator.str()));
  // The locator is filled in although nothing was opened, because the message and the caller need
  // it to say what was looked for.
  EXPECT_NE(locator.str().find("|Requirement|Name=Nowhere"), std::string::npos);
}

TEST_F(OpenTest, TheRemoteReportsLoginOpensTheFirstObjectAndIsRememberedForTheNext) {
  // These three setters leave a pending login for the domain, as a remote report would. The
  // opening below uses it up, so no dialog is needed.
  setTALQLocator("Fennmark");
  setTALQUserName("ann");
  setTALQPassword(kPassword);
  KivoStatus status;
  KivoString acmeLocator;
  const ComPtr<TALQArtifact> acme = openCustomer("Acme", acmeLocator, status);
  ASSERT_TRUE(acme) << status.getMessage();
  EXPECT_EQ(acmeLocator, KivoString("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Name=Acme"));
  const KivoString id = facade().getObjectId(acme.get(), status);
  // The id keeps the database part of the locator, masked password included, and replaces the name
  // with the object's number.
  EXPECT_EQ(id, KivoString("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Id=2"));

  // The session forgets the login with its last artifact; the facade still remembers it.
  releaseTALQSession();
  KivoString betaLocator;
  EXPECT_TRUE(openCustomer("Beta", betaLocator, status)) << status.getMessage();
  EXPECT_TRUE(shownLoginCaptions().empty());

  // The pending password was used once and is gone.
  setTALQLocator("Fennmark");
  KivoString userName;
  KivoString password;
  // Setting the domain again makes the login pending once more, but only the user name is still
  // there: the password went with its first use.
  ASSERT_TRUE(takePendingLogin("Fennmark", userName, password));
  EXPECT_EQ(userName, KivoString("ann"));
  EXPECT_TRUE(password.isEmpty());
  EXPECT_EQ(everythingWritten({acmeLocator, id, betaLocator}).find(kPassword), std::string::npos);
}

TEST_F(OpenTest, TheLoginDialogIsAskedUntilTheRepositoryTakesALoginOrTheUserCancels) {
  struct Login {
    const char *userName; // null: Cancel
    const char *password;
  };
  struct Row {
    const char *name;
    std::vector<Login> script;
    int code;
    std::size_t refusals;
  };
  // Every refused login costs one message box and leads to another dialog. With three logins and
  // two refusals that makes three dialogs and two boxes. Status 64 stands for a user who gave up.
  const std::vector<Row> rows = {
      {"accepted", {{"ann", kPassword}}, 0, 0},
      {"refused, then accepted", {{"ann", "wrong"}, {"ann", "wrong-again"}, {"ann", kPassword}}, 0,
       2},
      {"cancelled", {{nullptr, nullptr}}, 64, 0},
      {"refused, then cancelled", {{"bob", kPassword}, {nullptr, nullptr}}, 64, 1},
      {"nobody answers", {}, 64, 0},
  };
  for (const Row &row : rows) {
    forgetEverything();
    for (const Login &login : row.script) {
      if (login.userName == nullptr)
        scriptLoginCancel();
      else
        scriptLogin(login.userName, login.password);
    }
    KivoStatus status;
    KivoString locator;
    const ComPtr<TALQArtifact> acme = openCustomer("Acme", locator, status);
    EXPECT_EQ(status.getCode(), row.code) << row.name << ": " << status.getMessage();
    EXPECT_EQ(bool(acme), row.code == 0) << row.name;
    // The script length is the number of dialogs, except for the empty script: the dialog is still
    // shown once there, finds no answer and counts as cancelled, hence the minimum of 1.
    EXPECT_EQ(shownLoginCaptions().size(), std::max<std::size_t>(row.script.size(), 1))
        << row.name;
    for (const KivoString &caption : shownLoginCaptions())
      EXPECT_EQ(caption, KivoString("Fennmark")) << row.name;
    const auto boxes = host::ui::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), row.refusals) << row.name;
    // The refusal names the database file, so the user can tell which login was wrong.
    for (const auto &box : boxes)
      EXPECT_NE(box.text.find("sales.talq"), std::string::npos) << box.text;
    if (row.code == 64) {
      // A cancelled login is no repository error: no detail follows the sentence, which is why it
      // ends in a space, and the locator stays empty.
      EXPECT_EQ(status.getMessage(), KivoString("The repository object could not be opened. "));
      EXPECT_TRUE(locator.isEmpty()) << row.name;
    } else {
      EXPECT_EQ(locator,
                KivoString("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Name=Acme"));
      // Remembered: the next object of the database opens without asking.
      KivoString beta;
      EXPECT_TRUE(openCustomer("Beta", beta, status)) << status.getMessage();
      // The count has not grown since Acme was opened, so Beta was opened with the remembered
      // login.
      EXPECT_EQ(shownLoginCaptions().size(), row.script.size()) << row.name;
    }
    std::vector<KivoString> texts = {locator, status.getMessage()};
    // The object id is one more text that could give the password away, but it exists only when
    // the opening succeeded.
    if (acme)
      texts.push_back(facade().getObjectId(acme.get(), status));
    EXPECT_EQ(everythingWritten(texts).find(kPassword), std::string::npos) << row.name;
  }
}

TEST_F(OpenTest, AClassWithoutLoginArgumentsIsNeverAskedForALogin) {
  KivoClass customer = fennmarkClass("Customer");
  // With no login arguments the class has nowhere to put a login, so a refusal cannot lead to the
  // dialog and ends as status 55, object not found.
  customer.setLoginArguments(0);
  // This login would be accepted if anyone asked for it. The failure together with the empty list
  // of captions shows that nobody did.
  scriptLogin("ann", kPassword);
  KivoStatus status;
  KivoString locator;
  EXPECT_FALSE(
      facade().openArtifact(1, customer, salesArguments("Acme"), locator, status));
  EXPECT_EQ(status.getCode(), 55);
  EXPECT_EQ(status.getMessage(), KivoString("No repository object answers to " + locator.str()));
  EXPECT_TRUE(shownLoginCaptions().empty());
  customer.setLoginArguments(1);
}

TEST_F(OpenTest, AMaskedIdThatTheRepositoryRefusesReopensWithTheRememberedLogin) {
  scriptLogin("ann", kPassword);
  KivoStatus status;
  KivoString locator;
  ComPtr<TALQArtifact> acme = openCustomer("Acme", locator, status);
  ASSERT_TRUE(acme) << status.getMessage();
  const KivoString id = facade().getObjectId(acme.get(), status);

  // Between runs the cache and the session go, and with them the repository's admission.
  acme.reset();
  releaseTALQSession();
  // The id carries only the mask, so the password has to come from the remembered login. The
  // credentials are deliberately not forgotten above.
  KivoTALQObject object(status, fennmarkClass("Customer"), id, nullptr);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_NE(object.getArtifact(), nullptr);
  EXPECT_EQ(nameOf(object.getArtifact()), "Acme");
  EXPECT_EQ(object.getObjectId(), id);
  // The one dialog is from the first opening of Acme; reopening by id added none.
  EXPECT_EQ(shownLoginCaptions().size(), 1u);
}

TEST_F(OpenTest, AMaskedIdWithoutARememberedLoginAsksTheUser) {
  // Written out by hand rather than taken from an opened object, since opening one first would
  // leave a login remembered.
  const KivoString id("Fennmark|Name=sales;UserName=ann;Password=****|Customer|Id=2");
  struct Row {
    bool answer;
    int code;
  };
  for (const Row row : {Row{true, 0}, Row{false, 64}}) {
    forgetEverything();
    if (row.answer)
      scriptLogin("ann", kPassword);
    else
      scriptLoginCancel();
    KivoStatus status;
    // The constructor reports failure through the status instead of throwing. After a cancel the
    // object exists but holds no artifact, so callers have to check one or the other before using
    // it.
    KivoTALQObject object(status, fennmarkClass("Customer"), id, nullptr);
    EXPECT_EQ(status.getCode(), row.code) << status.getMessage();
    EXPECT_EQ(object.getArtifact() != nullptr, row.answer);
    EXPECT_EQ(shownLoginCaptions().size(), 1u);
  }
  // Without a class the id is refused as the repository says.
  forgetEverything();
  // An id alone brings no class and so no login arguments, which means that no dialog can be
  // offered. Unlike the constructor above, this call throws the status.
  try {
    (void)facade().artifactForObjectId(id);
    ADD_FAILURE() << "no failure";
  } catch (const KivoStatus &failure) {
    EXPECT_EQ(failure.getCode(), 63);
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the message and leaves the repository's own words after it open.
    EXPECT_EQ(failure.getMessage().str().rfind(
                  "Repository error: The repository session could not open the object. ", 0),
              0u)
        << failure.getMessage();
  }
  EXPECT_EQ(everythingWritten().find(kPassword), std::string::npos);
}

} // namespace
} // namespace talq_facade_test
