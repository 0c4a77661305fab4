// The domain collector over marker lists of OPEN commands: which domains get their schema
// extension loaded, the 32-domain limit, and the statuses that end a run.
#include "kivo/word/services/domain_schemas.h"

#include "kivo/command/repository_services.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "remote_test_domain.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kivo_test {
namespace {

// Records the domains asked for their schema and answers each with the code set for it.
class RecordingSchemaServices : public KivoRepositoryServices {
public:
  // The domain is noted before the answer is chosen, so refused requests appear in calls too. A
  // domain without an entry in failures gets an ok status, and the caller's status is overwritten
  // either way.
  void getRemoteSchemaExtension(const KivoClass &objectClass,
                                const QX_TUnboundedSequence<KivoAttributeValue> &, int,
                                KivoStatus &status) override {
    const std::string domain = objectClass.getDomain().getName().str();
    calls.push_back(domain);
    const auto failure = failures.find(domain);
    status = failure == failures.end() ? KivoStatus() : KivoStatus(failure->second, "refused");
  }

  std::vector<std::string> calls;
  std::map<std::string, int> failures;
};

// Builds the text of an OPEN command: openOf("Shared", "other") gives
// "C:S:Shared:Server:Host=^Sother". Two OPENs of one domain differ only by their host.
std::string openOf(const std::string &domain, const std::string &host = "db") {
  return "C:S:" + domain + ":Server:Host=^S" + host;
}

class DomainSchemas : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    // Installs a plain pointer to a member of this fixture, so TearDown must take it out again
    // before the fixture is destroyed.
    installRepositoryServices(&services);
  }
  void TearDown() override {
    installRepositoryServices(nullptr);
    WordFacadeTest::TearDown();
  }

  // Records at positions 10, 20, 30, ...
  void fill(const std::vector<std::string> &texts) {
    list.clear();
    int position = 0;
    for (const std::string &text : texts) {
      auto record = std::make_unique<KivoMarker>(KivoString(text));
      // The position is raised before it is used, so the first record gets 10, the number that the
      // undecodable OPEN names in its status.
      record->setPosition(position += 10);
      list.insertAfterCurrent(std::move(record));
    }
    // Filling leaves a cursor behind. It is cleared so that a run starts on a list without one,
    // unless the test sets it.
    list.clearCursor();
  }

  // Looks the domain up again by its name, so it reads what the run stored for that name and not
  // an object the test holds.
  static std::string extensionOf(const std::string &domain) {
    KivoStatus status;
    return KivoDomain(KivoString(domain), status).getDynamicSchemaExtension().str();
  }

  RecordingSchemaServices services;
  KivoMarkerList list;
};

TEST_F(DomainSchemas, LoadsThirtyTwoDomainsAtMost) {
  std::vector<std::string> texts;
  std::vector<std::string> domains;
  for (int i = 1; i <= 40; ++i) {
    domains.push_back("Remote" + std::to_string(i));
    RemoteTestDomain::named(domains.back());
    // A record that is no OPEN stands before each OPEN, so 32 records hold only 16 domains. That
    // all of the first 32 domains are loaded shows that the limit counts domains.
    texts.push_back("F:Field:x");
    texts.push_back(openOf(domains.back()));
  }
  fill(texts);
  KivoStatus status;
  EXPECT_EQ(loadDomainSchemas(list, status, 1), 1);
  // Reaching the limit is no error: the domains from the 33rd on are left without an extension and
  // the status stays ok.
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(services.calls, std::vector<std::string>(domains.begin(), domains.begin() + 32));
  EXPECT_EQ(extensionOf("Remote32"), openOf("Remote32"));
  EXPECT_EQ(extensionOf("Remote33"), "");
  EXPECT_FALSE(list.hasCursor()) << "a list without cursor gets none";
}

TEST_F(DomainSchemas, LoadsEachDomainOnceUntilItsOpenChanges) {
  RemoteTestDomain::named("Shared");
  // The third OPEN names another host, yet within one run the first OPEN of a domain wins and the
  // later ones are passed over.
  fill({openOf("Shared"), openOf("Shared"), openOf("Shared", "other")});
  KivoStatus status;
  EXPECT_EQ(loadDomainSchemas(list, status, 1), 1);
  EXPECT_EQ(services.calls, std::vector<std::string>{"Shared"});
  EXPECT_EQ(extensionOf("Shared"), openOf("Shared"));

  // The stored extension is this OPEN: nothing to load.
  services.calls.clear();
  fill({openOf("Shared")});
  EXPECT_EQ(loadDomainSchemas(list, status, 1), 0);
  EXPECT_TRUE(services.calls.empty());

  // In a new run the stored text is compared with the OPEN. The host differs, so the schema is
  // loaded again and the new text replaces the old.
  fill({openOf("Shared", "other")});
  EXPECT_EQ(loadDomainSchemas(list, status, 1), 1);
  EXPECT_EQ(services.calls, std::vector<std::string>{"Shared"});
  EXPECT_EQ(extensionOf("Shared"), openOf("Shared", "other"));
}

TEST_F(DomainSchemas, PassesOverDomainsThatNeedNoSchema) {
  RemoteTestDomain::named("LocalOnly", 0);
  RemoteTestDomain::named("Word");
  RemoteTestDomain::named("WordPad");
  RemoteTestDomain::named("Wanted");
  // The OPEN of Wanted with nothing after "^S" is passed over without using up the domain: the
  // full OPEN at the end still loads it. The order of the calls shows this, as WordPad comes
  // before Wanted.
  fill({openOf("LocalOnly"), openOf("Word"), "C:S:Wanted:Server:Host=^S", "R:Files:x",
        openOf("WordPad"), openOf("Wanted")});
  KivoStatus status;
  EXPECT_EQ(loadDomainSchemas(list, status, 1), 1);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  // Only the Word domain itself is left out, not every name with "Word" in it.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"WordPad", "Wanted"}));
}

TEST_F(DomainSchemas, StatusesThatEndARun) {
  TempDir folder;
  RemoteTestDomain::named("Files");
  RemoteTestDomain::named("Broken");
  RemoteTestDomain::named("Empty");
  RemoteTestDomain::named("Refusing");
  RemoteTestDomain::named("Next");
  const std::string missing = "C:St:Files:Store:Folder=^S/nonexistent/kivo-test";
  const std::string present = "C:St:Files:Store:Folder=^S" + folder.path().string();
  // With stopFlag 1, a missing file, an unreadable stored extension and the answer 55 each end the
  // run with their status. With 0 these are passed over and the status ends ok. An OPEN that can't
  // be decoded and a failure such as 62 end the run even with 0.
  const struct {
    const char *name;
    std::vector<std::string> texts;
    int stopFlag;
    KivoStatus status;
    std::vector<std::string> calls;
    std::map<std::string, int> failures = {};
  } cases[] = {
      {"undecodable OPEN",
       {"C:Nothing", openOf("Next")},
       0,
       KivoStatus(21, kMsgOpenNotDecoded, KivoString("10")),
       {}},
      {"missing file with stop",
       {missing, openOf("Next")},
       1,
       KivoStatus(38, kMsgFileArgumentMissing, KivoString("/nonexistent/kivo-test")),
       {}},
      {"missing file without stop", {missing, openOf("Next")}, 0, KivoStatus(), {"Next"}},
      {"existing folder", {present}, 1, KivoStatus(), {"Files"}},
      {"unreadable stored extension with stop",
       {openOf("Broken"), openOf("Next")},
       1,
       KivoStatus(21, kMsgStoredExtensionNotDecoded, KivoString("Broken")),
       {}},
      {"unreadable stored extension without stop",
       {openOf("Broken"), openOf("Next")},
       0,
       KivoStatus(),
       {"Next"}},
      {"nothing to load without stop",
       {openOf("Empty"), openOf("Next")},
       0,
       KivoStatus(),
       {"Empty", "Next"},
       {{"Empty", 55}}},
      {"nothing to load with stop",
       {openOf("Empty"), openOf("Next")},
       1,
       KivoStatus(55, "refused"),
       {"Empty"},
       {{"Empty", 55}}},
      {"other failure without stop",
       {openOf("Refusing"), openOf("Next")},
       0,
       KivoStatus(62, "refused"),
       {"Refusing"},
       {{"Refusing", 62}}},
  };
  for (const auto &c : cases) {
    // The cases share these domains, and several load Next through the same OPEN. An extension
    // left from an earlier case would equal that OPEN and the domain would be skipped, so each
    // case needs them fresh.
    for (const char *domain : {"Files", "Empty", "Refusing", "Next"})
      RemoteTestDomain::named(domain);
    // This text can't be decoded as an OPEN, which makes Broken fail before its schema is asked
    // for.
    RemoteTestDomain::named("Broken").setDynamicSchemaExtension("C:garbage");
    services.calls.clear();
    services.failures = c.failures;
    fill(c.texts);
    KivoStatus status;
    // The return value is left aside, since the cases are told apart by the status and by the
    // domains asked.
    loadDomainSchemas(list, status, c.stopFlag);
    EXPECT_EQ(status, c.status) << c.name << ": " << status.getMessage();
    EXPECT_EQ(services.calls, c.calls) << c.name;
  }
}

TEST_F(DomainSchemas, ACursorStaysWhereTheWalkEnded) {
  RemoteTestDomain::named("Refusing");
  services.failures = {{"Refusing", 62}};
  fill({"F:a:x", openOf("Refusing"), "F:b:x"});
  // Moves the cursor off the start before the run. That it ends at position 20 after one step
  // shows that the walk began again at the first record and stayed on the one refused with 62.
  list.reset();
  list.next();
  list.next();
  KivoStatus status;
  loadDomainSchemas(list, status, 0);
  ASSERT_TRUE(list.hasCursor());
  EXPECT_EQ(list.current().getPosition(), 20);
  EXPECT_EQ(list.getStepCount(), 1);
}

} // namespace
} // namespace kivo_test
