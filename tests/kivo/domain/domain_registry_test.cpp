// The registry and the domain handle: registration in the two lists, lookup by name, alias and
// aka, the undefined domain, refresh and clean of all domains, removal and deletion.
#include "fake_remote_domain.h"
#include "test_domain.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/undefined_domain.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Joins the names in list order with single spaces, so one comparison checks both membership and
// order. An empty list gives an empty string.
std::string names(int list) {
  std::string joined;
  const auto &domains = getDomainRegistry().getList(list);
  for (std::uint32_t index = 0; index < domains.Length(); ++index)
    joined += (index ? " " : "") + domains[index].getName().str();
  return joined;
}

using DomainRegistry = ShippedResources;

TEST_F(DomainRegistry, DomainsEnterTheirListInOrderAndLeaveItWhenDestroyed) {
  auto first = std::make_unique<TestDomain>("First");
  TestDomain second("Second");
  FakeRemoteDomain remote("Remote", 1);
  // A domain with this name is constructed like the others, yet it turns up in none of the three
  // lists checked below.
  TestDomain undefined("Undefined");
  EXPECT_EQ(names(0), "First Second");
  EXPECT_EQ(names(1), "Remote");
  EXPECT_EQ(names(2), "");
  // Destruction takes the domain out of its list and closes the gap, so Third lands behind Second
  // instead of in the freed place.
  first.reset();
  TestDomain third("Third");
  EXPECT_EQ(names(0), "Second Third");
}

TEST_F(DomainRegistry, LookupByNameAliasAndAkaIsExact) {
  TestDomain fileSys("FileSys");
  fileSys.setAlias("Fs");
  TestDomain word("Word");
  word.setAka("Document");
  // Two domains may carry the same name. The "Word" row below expects the address of word, so the
  // one registered earlier wins.
  TestDomain duplicate("Word");

  // "Unix" is not set anywhere as a name, alias or aka, yet it must find fileSys, because the
  // lookup treats it as FileSys. "fs" differs from the alias "Fs" in case alone and is not found.
  const struct {
    const char *name;
    KivoAbstractDomain *expected; // null: not found
    const char *searched;
  } cases[] = {
      {"FileSys", &fileSys, ""}, {"Unix", &fileSys, ""},        {"Fs", &fileSys, ""},
      {"fs", nullptr, "fs"},     {"Document", &word, ""},       {"Word", &word, ""},
      {"", nullptr, ""},         {"Remote", nullptr, "Remote"},
  };
  for (const auto &row : cases) {
    // The status starts as a failure, so the isOk check below proves that a successful lookup
    // clears what an earlier call left there.
    KivoStatus status(1, "stale");
    KivoDomain handle(row.name, status);
    if (row.expected) {
      EXPECT_TRUE(status.isOk()) << row.name;
      EXPECT_EQ(handle.getBody(), row.expected) << row.name;
    } else {
      // An empty name is a gap in a command's text: it is told as empty.
      // A name is told with the lookup's own words, then what kivo schema offers.
      const std::string told = *row.name != 0
                                   ? loadString(40394, "The domain \"" + std::string(row.searched) +
                                                           "\"").str()
                                   : loadString(kMsgDomainNameEmpty).str();
      EXPECT_EQ(status.getCode(), 63) << row.name;
      EXPECT_TRUE(status.getMessage().str().starts_with(told)) << status.getMessage();
      EXPECT_EQ(handle.getName(), "Undefined") << row.name;
      EXPECT_EQ(handle.getBody(), KivoUndefinedDomain::instance()) << row.name;
    }
  }
  EXPECT_EQ(KivoDomain(&fileSys).getAlias(), "Fs");
  // No aka was set on this domain, and the handle then answers with the domain's name.
  EXPECT_EQ(KivoDomain(&fileSys).getAka(), "FileSys");
}

// The name is exchanged for FileSys before the search, so the message names FileSys and not the
// "Unix" that the caller passed.
TEST_F(DomainRegistry, UnixFindsNothingWithoutAFileSystemDomainAndSaysSo) {
  KivoStatus status;
  KivoDomain handle("Unix", status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_TRUE(
      status.getMessage().str().starts_with(loadString(40394, "The domain \"FileSys\"").str()))
      << status.getMessage();
  EXPECT_EQ(handle, KivoDomain::undefinedDomain());
}

TEST_F(DomainRegistry, TheSecondListIsSearchedOnlyWhenAskedAndLeftAloneByAllDomainCalls) {
  FakeRemoteDomain remote("Remote", 1);
  TestDomain local("Local");
  KivoStatus status;
  // Without a third argument the lookup stays in list 0, so a domain of list 1 gives code 63.
  // Passing 1 finds it and clears that failure from the same status.
  KivoDomain("Remote", status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(KivoDomain("Remote", status, 1).getBody(), &remote);
  EXPECT_TRUE(status.isOk());

  // The default refresh and clean each write a line to stderr, which makes the visited domains
  // visible. Local appears three times, once for each call that reaches it. Remote is absent
  // because it sits in list 1, and the unknown name "Nowhere" passes without output.
  testing::internal::CaptureStderr();
  refreshAllDomains();
  cleanAllDomains();
  refreshDomain("Local");
  refreshDomain("Nowhere");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KivoAbstractDomain: In default refresh for domain Local\n"
            "KivoAbstractDomain: In default clean for domain Local\n"
            "KivoAbstractDomain: In default refresh for domain Local\n");
}

TEST_F(DomainRegistry, HandlesCompareByNameAndTheUndefinedDomainIsOne) {
  // Equality looks at names, so handles to these two objects are equal. To learn which object a
  // lookup returned, the test has to compare bodies.
  TestDomain first("Same");
  TestDomain second("Same");
  EXPECT_EQ(KivoDomain(&first), KivoDomain(&second));
  EXPECT_NE(KivoDomain(&first), KivoDomain());
  KivoStatus status;
  EXPECT_EQ(KivoDomain("Same", status).getBody(), &first);
  EXPECT_EQ(KivoDomain(), KivoDomain::undefinedDomain());
  EXPECT_EQ(KivoDomain().getName(), "Undefined");
  EXPECT_TRUE(KivoDomain().getClasses().IsEmpty());
  { KivoDomain dropped("Same", status); }
  // The handle in the block above has gone out of scope, and the domain can still be found: a
  // handle does not own its domain.
  EXPECT_EQ(KivoDomain("Same", status).getName(), "Same");
}

TEST_F(DomainRegistry, RemoveAndDeleteAllFreeTheDomainsOfTheFirstList) {
  FakeRemoteDomain remote("Kept", 1);
  // These domains are created with new because removeDomain and deleteAllDomains free them. A
  // local object would be destroyed a second time at the end of the scope. The remote domain can
  // be local, since list 1 is not emptied.
  new TestDomain("Gone1");
  new TestDomain("Gone2");
  new TestDomain("Gone3");
  KivoStatus status;
  removeDomain(KivoDomain("Gone2", status));
  EXPECT_EQ(names(0), "Gone1 Gone3");

  deleteAllDomains();
  EXPECT_EQ(names(0), "");
  EXPECT_EQ(names(1), "Kept");
  KivoDomain again("Gone1", status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(again.getName(), "Undefined");
  // The class handles' undefined domain follows the new undefined domain.
  EXPECT_EQ(KivoClass().getDomain().getBody(), again.getBody());
}

TEST_F(DomainRegistry, PairingExchangesBodiesWithTheFirstDomainOfTheSameName) {
  TestDomain local("Shared");
  FakeRemoteDomain remote("Shared", 1);
  // The two list entries stay where they are and swap the bodies they point to, so a lookup in
  // list 0 now reaches the remote domain.
  getDomainRegistry().pairSecondaryDomains();
  EXPECT_EQ(getDomainRegistry().getList(0)[0].getBody(), &remote);
  EXPECT_EQ(getDomainRegistry().getList(1)[0].getBody(), &local);
}

TEST_F(DomainRegistry, TheSchemaIsLoadedOnTheFirstQuestionOnly) {
  TestDomain domain;
  KivoDomain handle(&domain);
  // Constructing the domain and a handle loads nothing. The three questions that follow share one
  // load, and after clearSchema the next question loads again, which brings the count to 2.
  EXPECT_EQ(domain.schemaLoads(), 0);
  handle.getClasses();
  handle.getClasses();
  KivoStatus status;
  handle.getClass("A", status);
  EXPECT_EQ(domain.schemaLoads(), 1);
  domain.clearSchema();
  EXPECT_EQ(handle.getClasses().Length(), 4u);
  EXPECT_EQ(domain.schemaLoads(), 2);
}

TEST_F(DomainRegistry, AClassAddedToAnUnloadedDomainComesAfterItsOwnClasses) {
  TestDomain domain;
  KivoClass extra;
  // Adding a class loads the schema first. The domain's own four classes therefore come before
  // Extra, which is fifth; without that load it would stand ahead of them.
  domain.addClass(extra, "Extra", {}, {}, nullptr);
  EXPECT_EQ(domain.schemaLoads(), 1);
  EXPECT_EQ(KivoDomain(&domain).getClasses().Last(), extra);
  EXPECT_EQ(KivoDomain(&domain).getClasses().Length(), 5u);
}

TEST_F(DomainRegistry, GetClassFailureNamesTheClassAndTheDomain) {
  TestDomain domain("Sales");
  KivoStatus status;
  const KivoClass missing(KivoDomain(&domain), "Order", status);
  // The message goes on with where the classes are listed; a class near the name is offered.
  EXPECT_EQ(status, KivoStatus(63, "The class Order does not exist in the domain Sales. kivo "
                                   "schema Sales lists its classes."));
  EXPECT_EQ(missing, KivoClass::undefinedClass());
  // The message text alone ends after the domain name. The sentence about kivo schema in the
  // status above is added by the lookup.
  EXPECT_EQ(loadString(40240, "Order", "Sales"),
            "The class Order does not exist in the domain Sales.");
}

TEST_F(DomainRegistry, ClassesSortWithTheCallersOrder) {
  TestDomain domain;
  KivoDomain handle(&domain);
  // A nonzero result puts left before right. Answering 1 when the left name is greater thus gives
  // descending order, from Z to A.
  handle.sortClasses([](const KivoClass &left, const KivoClass &right) {
    return int(left.getName() > right.getName());
  });
  std::string order;
  for (std::uint32_t index = 0; index < handle.getClasses().Length(); ++index)
    order += handle.getClasses()[index].getName().str();
  EXPECT_EQ(order, "ZCBA");
}

} // namespace
