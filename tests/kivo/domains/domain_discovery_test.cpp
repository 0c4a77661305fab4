// Start-up's discovery of the schema files in the home folder, and the domain-wide requests that
// reach the remote domains through the registry.
#include "domain_home_fixture.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/domain_schema_loader.h"
#include "kivo/domains/remote_domain.h"
#include "kivo/foundation/messages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kivo_test {
namespace {

using DomainDiscoveryTest = DomainHomeTest;

std::vector<std::string> registeredDomains() {
  std::vector<std::string> names;
  QX_TUnboundedSequence<KivoDomain> &list = getDomainRegistry().getList(0);
  for (std::uint32_t index = 0; index < list.Length(); ++index)
    names.push_back(list[index].getName().str());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DomainDiscoveryTest, EverySchemaFileOfTheHomeBecomesADomainOnce) {
  writeDomainFile("ORDERS.DOM", "domain Orders o\nclass Order constructor string Number\n"
                                "selector Customer Shop.Customer\nend_class\n");
  const std::string broken = writeDomainFile("broken.dom", "domain Broken b\nclass\n");
  const std::string twice = writeDomainFile("again.dom", "domain Shop twice\n");
  writeDomainFile("notes.txt", "domain Notes n\n");

  QX_TUnboundedSequence<KivoStatus> statuses;
  std::string log = stderrOf([&] { DomainSchemaLoader().loadAll(statuses); });
  EXPECT_EQ(registeredDomains(), (std::vector<std::string>{"Broken", "Orders", "Shop"}));
  // Orders names a class of Shop: it resolves whichever file the listing gives first only when
  // Shop came first, so its status depends on the listing; the two faulty files always fail.
  std::vector<KivoStatus> failures;
  for (std::uint32_t index = 0; index < statuses.Length(); ++index)
    failures.push_back(statuses[index]);
  const KivoStatus brokenStatus(62, loadString(40260, KivoString(broken), loadString(40431)));
  const KivoStatus twiceStatus(62, loadString(40260, KivoString(twice), loadString(40215)));
  EXPECT_NE(std::find(failures.begin(), failures.end(), brokenStatus), failures.end()) << log;
  EXPECT_NE(std::find(failures.begin(), failures.end(), twiceStatus), failures.end()) << log;

  // Loading again reads no file twice: no domain is made again and nothing fails again.
  QX_TUnboundedSequence<KivoStatus> again;
  log = stderrOf([&] { DomainSchemaLoader().loadAll(again); });
  EXPECT_TRUE(again.IsEmpty()) << again[0].getMessage();
  EXPECT_EQ(log, "");
  EXPECT_EQ(registeredDomains(), (std::vector<std::string>{"Broken", "Orders", "Shop"}));

  // After shut-down deleted the domains, the next start-up reads the files afresh.
  deleteAllDomains();
  QX_TUnboundedSequence<KivoStatus> restarted;
  stderrOf([&] { DomainSchemaLoader().loadAll(restarted); });
  EXPECT_EQ(registeredDomains(), (std::vector<std::string>{"Broken", "Orders", "Shop"}));
  EXPECT_GE(restarted.Length(), 2u);
}

TEST_F(DomainDiscoveryTest, AFileIsSkippedWhenItsDomainExistsInAnyCase) {
  KivoStatus status;
  ASSERT_NE(createRemoteDomain(status, "shop", "made first", 0), nullptr);
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  EXPECT_TRUE(statuses.IsEmpty());
  EXPECT_EQ(registeredDomains(), std::vector<std::string>{"shop"});

  EXPECT_EQ(createRemoteDomain(status, "shop", "", 0), nullptr);
  EXPECT_EQ(status, KivoStatus(48, loadString(40215)));
}

TEST_F(DomainDiscoveryTest, AHomeWithoutADomainsFolderHasNoSchemaFiles) {
  ScopedEnv home("KIVO_HOME", (home_.path() / "nowhere").string());
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  EXPECT_TRUE(statuses.IsEmpty());
  EXPECT_TRUE(registeredDomains().empty());
}

TEST_F(DomainDiscoveryTest, TheRepositoryStepRunsFirst) {
  static std::vector<std::string> seen;
  seen.clear();
  installRepositoryDomainsStep([](KivoStatus &) { seen = registeredDomains(); });
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  installRepositoryDomainsStep(nullptr);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(registeredDomains(), std::vector<std::string>{"Shop"});
}

TEST_F(DomainDiscoveryTest, RefreshAndCleanReachTheLibraries) {
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  KivoStatus status;
  // A remote domain whose library is not there.
  createRemoteDomain(status, "Absent", "", 0);
  const std::string missing =
      loadString(40249, "Absent.so", KivoString((home_.path() / "domains").string())).str();
  // What the registry-wide request logs: the domain lines, and the missing library's.
  const auto expected = [&](const std::string &kind, const std::string &operation,
                            const std::string &purpose) {
    return "--- Domain " + kind + ": remote domain Shop\n--- Domain " + kind +
           ": remote domain Absent\n*** KivoInformationQuery::makeQuery: " + missing +
           "\n--- KivoRemoteObject::" + operation + ": Status from domain Absent for " + purpose +
           ": " + missing + "\n";
  };
  EXPECT_EQ(stderrOf([] { refreshAllDomains(); }), expected("refresh", "refreshDomain", "refresh"));
  EXPECT_EQ(stderrOf([] { cleanAllDomains(); }), expected("clean", "cleanDomain", "clean"));
}

} // namespace
} // namespace kivo_test
