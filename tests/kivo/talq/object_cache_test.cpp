// The process's repository session and the object cache: adding, finding, cleaning, releasing
// and refreshing against real artifacts of the session server.
#include "talq_facade_fixture.h"

#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_session.h"

#include "host/talq/store_builder.h"
#include "host/ui/message_box_script.h"

namespace talq_facade_test {
namespace {

class ObjectCacheTest : public TalqFacadeTest {
protected:
  // Opens through the facade, which also fills the cache, so a call to this helper is itself a way
  // of adding entries. The checks are EXPECTs because ASSERT needs a function returning void;
  // after a failure the caller gets a null artifact.
  ComPtr<TALQArtifact> open(const std::string &className, const std::string &name,
                            int mode = 1) {
    KivoStatus status;
    KivoString locator;
    ComPtr<TALQArtifact> artifact = KivoTALQFacade::instance().openArtifact(
        mode, holmexClass(className), planArguments(className, name), locator, status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_TRUE(artifact) << name;
    return artifact;
  }

  TALQObjectCache &cache() { return talqObjectCache(); }
};

TEST_F(ObjectCacheTest, TheSessionIsCreatedOnceThroughTheRegistryAndAgainAfterItsRelease) {
  const TALQSessionPtr first = getTALQSession();
  ASSERT_TRUE(first);
  EXPECT_EQ(getTALQSession().get(), first.get());
  releaseTALQSession();
  const TALQSessionPtr second = getTALQSession();
  ASSERT_TRUE(second);
  // The first session is still held here, so its address cannot have been reused and different
  // pointers do mean different sessions.
  EXPECT_NE(second.get(), first.get());
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
}

TEST_F(ObjectCacheTest, WithoutARegisteredServerThereIsNoSessionUntilOneIsRegistered) {
  ASSERT_EQ(callServerEntry("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(getTALQSession());
  // The second call is deliberate: a failure is not remembered, so each call tries again and shows
  // its own message box, which makes two.
  EXPECT_FALSE(getTALQSession());
  const auto boxes = host::ui::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].messageId, 55301u);
  // Registering again within the same process is enough; the earlier failures do not stand in the
  // way of a new session.
  ASSERT_EQ(callServerEntry("DllRegisterServer"), S_OK);
  EXPECT_TRUE(getTALQSession());
}

TEST_F(ObjectCacheTest, AKeyKeepsItsFirstArtifactCountedOnceAndTheIdMapAnswersFirst) {
  const ComPtr<TALQArtifact> login = open("Requirement", "Login");
  const ComPtr<TALQArtifact> backup = open("Requirement", "Backup");
  // Opening has already put both artifacts into the cache. Emptying it first gives reference
  // counts without the cache's share, against which the additions below can be measured.
  cache().releaseAll();
  const ULONG loginReferences = references(login.get());
  const ULONG backupReferences = references(backup.get());

  cache().add("Holmex|key", login.get(), false);
  // The key is taken, so this addition is ignored: Login stays, and Backup's reference count must
  // not move.
  cache().add("Holmex|key", backup.get(), false);
  EXPECT_EQ(cache().find("Holmex|key"), login.get());
  EXPECT_EQ(references(login.get()), loginReferences + 1);
  EXPECT_EQ(references(backup.get()), backupReferences);

  // The last argument picks the map: true is the locator map, false the id map. With the same key
  // in both, the lookup answers Login from the id map although Backup was added first.
  cache().add("Holmex|both", backup.get(), true);
  cache().add("Holmex|both", login.get(), false);
  EXPECT_EQ(cache().find("Holmex|both"), login.get());
  // Adding null is harmless, and looking it up gives null just as for a key that was never added.
  cache().add("Holmex|null", nullptr, false);
  EXPECT_EQ(cache().find("Holmex|null"), nullptr);
  EXPECT_EQ(cache().find("Holmex|absent"), nullptr);

  cache().releaseAll();
  // By now Login sits under two keys and Backup under one; releasing everything must give back
  // exactly those references.
  EXPECT_EQ(references(login.get()), loginReferences);
  EXPECT_EQ(references(backup.get()), backupReferences);
}

TEST_F(ObjectCacheTest, KelbrookLogEventsAreNeverKept) {
  const ComPtr<TALQArtifact> login = open("Requirement", "Login");
  struct Row {
    const char *key;
    bool kept;
  };
  // An entry is refused only when Kelbrook is the first part of the key and LogEvent the third.
  // The third row has LogEvent in the second place and the fourth belongs to another domain, so
  // both are kept.
  const Row rows[] = {
      {"Kelbrook|Path=a.talq|LogEvent|Id=4", false},
      {"Kelbrook|Path=a.talq|Task|Id=4", true},
      {"Kelbrook|LogEvent|Task|Id=4", true},
      {"Holmex|Path=a.talq|LogEvent|Id=4", true},
  };
  for (const Row &row : rows) {
    cache().add(row.key, login.get(), true);
    EXPECT_EQ(cache().find(row.key) != nullptr, row.kept) << row.key;
  }
}

TEST_F(ObjectCacheTest, EachMapStopsTakingEntriesAt2048) {
  const ComPtr<TALQArtifact> login = open("Requirement", "Login");
  cache().releaseAll();
  // Adds the keys 0 to 2048, one more than fits. The last one is dropped silently and no older
  // entry makes room for it.
  for (int i = 0; i < 2049; ++i)
    cache().add(KivoString("Holmex|" + std::to_string(i)), login.get(), true);
  EXPECT_EQ(cache().locatorEntries(), 2048u);
  EXPECT_EQ(cache().find("Holmex|2048"), nullptr);
  // The limit holds for each map on its own: with the locator map full, the id map still takes an
  // entry.
  cache().add("Holmex|id", login.get(), false);
  EXPECT_EQ(cache().find("Holmex|id"), login.get());
}

TEST_F(ObjectCacheTest, NoArtifactOfAReleasedSessionIsHandedOut) {
  const ComPtr<TALQArtifact> login = open("Requirement", "Login");
  KivoStatus status;
  const KivoString id = KivoTALQFacade::instance().getObjectId(login.get(), status);
  ASSERT_EQ(cache().find(id), login.get());
  // Opened by name, Login is held once by the locator map and once by the id map. Both references
  // must go with the session, hence held - 2 below, while the test's own reference remains.
  const ULONG held = references(login.get());
  releaseTALQSession();
  EXPECT_EQ(cache().find(id), nullptr);
  EXPECT_EQ(references(login.get()), held - 2);
}

TEST_F(ObjectCacheTest, CleaningADomainDropsOnlyItsEntries) {
  const ComPtr<TALQArtifact> login = open("Requirement", "Login");
  // Opening Login left one Holmex entry in each map, so these two bring each count to 2. They hold
  // a Holmex artifact under Fennmark keys, which shows that cleaning goes by the domain in the key
  // and not by the artifact.
  cache().add("Fennmark|a", login.get(), true);
  cache().add("Fennmark|b", login.get(), false);
  ASSERT_EQ(cache().locatorEntries(), 2u);
  ASSERT_EQ(cache().idEntries(), 2u);
  KivoStatus status;
  KivoTALQFacade::instance().cleanDomain("Holmex", status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(cache().locatorEntries(), 1u);
  EXPECT_EQ(cache().idEntries(), 1u);
  EXPECT_EQ(cache().find("Fennmark|a"), login.get());
  EXPECT_EQ(cache().find("Fennmark|b"), login.get());
}

// The returned artifacts are dropped at once, so the entries left after the refresh are kept by
// the cache alone. Ids go even when nothing has changed and are filled again by later openings.
TEST_F(ObjectCacheTest, ARefreshWithoutChangesDropsTheIdEntriesAndKeepsTheLocatorEntries) {
  open("Requirement", "Login");
  open("Requirement", "Backup");
  ASSERT_EQ(cache().locatorEntries(), 2u);
  ASSERT_EQ(cache().idEntries(), 2u);
  KivoStatus status;
  KivoTALQFacade::instance().refreshDomain("Holmex", status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(cache().locatorEntries(), 2u);
  EXPECT_EQ(cache().idEntries(), 0u);
}

TEST_F(ObjectCacheTest, ChangedDataIsAcknowledgedAndDropsTheContainerAndTheIds) {
  const ComPtr<TALQArtifact> project = open("Project", "");
  KivoStatus status;
  KivoString locator;
  // Opened by id (mode 2), Login enters only the id map. The single locator entry is therefore the
  // project, the container whose data is about to change.
  const ComPtr<TALQArtifact> login = KivoTALQFacade::instance().openArtifact(
      2, holmexClass("Requirement"), planIdArguments("Requirement", plan_.login), locator, status);
  ASSERT_TRUE(login) << status.getMessage();
  ASSERT_EQ(cache().locatorEntries(), 1u);
  ASSERT_EQ(cache().idEntries(), 2u);
  // Changes the stored file directly, past the session, so the open project has to notice it
  // through its container status.
  StoreBuilder::open(planFile()).setText(plan_.login, "Status", "closed");

  ComPtr<TALQContainerStatus> containerStatus;
  checkTALQ(project->get_ContainerStatus(containerStatus.put()), project.get());
  ASSERT_TRUE(containerStatus);
  VARIANT_BOOL changed = VARIANT_FALSE;
  checkTALQ(containerStatus->get_Changed(&changed), containerStatus.get());
  // Makes sure the change has been noticed before the refresh; otherwise the unchanged flag
  // afterwards would prove nothing.
  ASSERT_EQ(changed, VARIANT_TRUE);

  KivoTALQFacade::instance().refreshDomain("Holmex", status);
  EXPECT_TRUE(status.isOk());
  // The refresh has to reset the flag as well as drop the entries, or the next refresh would take
  // the same change for a new one.
  checkTALQ(containerStatus->get_Changed(&changed), containerStatus.get());
  EXPECT_EQ(changed, VARIANT_FALSE);
  EXPECT_EQ(cache().locatorEntries(), 0u);
  EXPECT_EQ(cache().idEntries(), 0u);
}

TEST_F(ObjectCacheTest, AChangedSchemaCleansTheDomainThroughTheHookAndKeepsTheCache) {
  open("Requirement", "Login");
  std::vector<KivoString> cleaned;
  // The handler only records the domain it is called with. Cleaning up after a schema change is
  // left to it, which is why both cache entries survive here, even the id entry that a plain
  // refresh would drop.
  installTALQSchemaChangeHandler([&](const KivoString &domain) { cleaned.push_back(domain); });
  StoreBuilder::open(planFile()).addAttribute(plan_.person, "Phone", "text");
  KivoStatus status;
  KivoTALQFacade::instance().refreshDomain("Holmex", status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(cleaned, std::vector<KivoString>{"Holmex"});
  EXPECT_EQ(cache().locatorEntries(), 1u);
  EXPECT_EQ(cache().idEntries(), 1u);
}

TEST_F(ObjectCacheTest, AFailureWhileRefreshingCleansTheWholeDomain) {
  open("Requirement", "Login");
  open("Requirement", "Backup");
  // The cache still holds Backup while its object is gone from the store, so the refresh runs into
  // a failure. That failure is not reported: the status stays good, and the whole domain is
  // dropped, Login included, so that later openings start afresh.
  StoreBuilder::open(planFile()).removeArtifact(plan_.backup);
  KivoStatus status;
  KivoTALQFacade::instance().refreshDomain("Holmex", status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(cache().locatorEntries(), 0u);
  EXPECT_EQ(cache().idEntries(), 0u);
}

} // namespace
} // namespace talq_facade_test
