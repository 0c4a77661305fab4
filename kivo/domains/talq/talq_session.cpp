/*
 * Gives the process a single repository session, made on demand, and keeps artifacts opened
 * through it in two maps, one by id text and one by locator text. A running number goes up
 * whenever a session is created or released; a cached artifact is stamped with it, and a lookup
 * hands the artifact out only while the stamp is current. Refreshing a domain walks the locator
 * map, asks the top containers for changes, and then drops entries or calls the installed handler.
 */
#include "kivo/domains/talq/talq_session.h"

#include "kivo/domains/talq/talq_conversions.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/message_ids.h"

#include "host/com/class_registry.h"
#include "host/com/com_error.h"

#include <set>
#include <utility>

using namespace host::com;
using namespace host::talq;

namespace {

TALQSessionPtr &sessionHolder() {
  static TALQSessionPtr session;
  return session;
}

// Counts the sessions made, so that an artifact cached under one is never handed out under a
// later one.
std::uint64_t &sessionNumber() {
  static std::uint64_t number = 0;
  return number;
}

TALQSchemaChangeHandler &schemaChangeHandler() {
  static TALQSchemaChangeHandler handler;
  return handler;
}

// The pieces of a key between its "|" characters.
std::string keyField(const std::string &key, int index) {
  // For "Kelbrook|a|LogEvent", index 0 gives "Kelbrook" and index 2 "LogEvent"; index 3 runs out
  // of separators and gives an empty string.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = key.find('|', start);
    if (start == std::string::npos)
      return {};
    ++start;
  }
  const std::size_t end = key.find('|', start);
  return key.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool beginsWith(const std::string &key, const std::string &prefix) {
  return key.compare(0, prefix.size(), prefix) == 0;
}

// COM promises one IUnknown pointer per object, whichever interface it is asked through, so two
// results can be compared directly; null gives null.
IUnknown *identityOf(IUnknown *object) {
  ComPtr<IUnknown> unknown;
  if (object != nullptr)
    object->QueryInterface(IID_IUnknown, unknown.putVoid());
  // The object keeps the identity alive; only the pointer is compared.
  return unknown.get();
}

} // namespace

TALQSessionPtr getTALQSession() {
  TALQSessionPtr &session = sessionHolder();
  if (session)
    return session;
  CLSID clsid{};
  TALQSessionPtr created;
  HRESULT result = CLSIDFromProgID(kSessionProgId, &clsid);
  if (SUCCEEDED(result))
    result = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, TALQSession::iid, created.putVoid());
  if (FAILED(result) || !created) {
    showMessage(kMsgTalqSessionNotCreated, 0, -1);
    return nullptr;
  }
  // The first session gets number 1 and its entries are stamped 1; releasing it makes the number 2
  // and the next session 3, so an old stamp does not match again.
  ++sessionNumber();
  session = created;
  return session;
}

void releaseTALQSession() {
  talqObjectCache().releaseAll();
  sessionHolder().reset();
  ++sessionNumber();
}

// Detaching gives up each pointer without a Release, so destroying the maps afterwards calls
// nothing on the server.
TALQObjectCache::~TALQObjectCache() {
  // Artifacts still held at unload belong to a server that may be gone: leave them.
  for (Map *map : {&idMap_, &locatorMap_})
    for (auto &entry : *map)
      (void)entry.second.artifact.detach();
}

void TALQObjectCache::add(const KivoString &key, TALQArtifact *artifact, bool byLocator) {
  if (artifact == nullptr)
    return;
  Map &map = byLocator ? locatorMap_ : idMap_;
  const std::string &text = key.str();
  // A full map turns new artifacts away rather than dropping old ones; the limit counts for each
  // map by itself.
  if (map.size() >= kMaximumEntries || map.contains(text))
    return;
  // The event logs of Kelbrook change with every look; they are never kept.
  if (keyField(text, 0) == "Kelbrook" && keyField(text, 2) == "LogEvent")
    return;
  map.emplace(text, Entry{TALQArtifactPtr(artifact), sessionNumber()});
}

TALQArtifact *TALQObjectCache::find(const KivoString &key) const {
  for (const Map *map : {&idMap_, &locatorMap_}) {
    const auto found = map->find(key.str());
    // An entry in the id map settles the answer even when its stamp is old: the locator map is
    // then not asked.
    if (found != map->end())
      return found->second.session == sessionNumber() ? found->second.artifact.get() : nullptr;
  }
  return nullptr;
}

void TALQObjectCache::releaseAll() {
  idMap_.clear();
  locatorMap_.clear();
}

void TALQObjectCache::cleanMap(Map &map, const std::string &domainName) {
  // Erasing returns the entry that follows, so the walk never steps on from an erased one.
  for (auto at = map.begin(); at != map.end();)
    at = beginsWith(at->first, domainName) ? map.erase(at) : std::next(at);
}

void TALQObjectCache::cleanDomain(const KivoString &domainName) {
  cleanMap(idMap_, domainName.str());
  cleanMap(locatorMap_, domainName.str());
}

void TALQObjectCache::refreshDomain(const KivoString &domainName) {
  const std::string &prefix = domainName.str();
  bool changed = false;
  bool refreshed = false;
  bool schemaChanged = false;
  try {
    // Several cached artifacts can share a top container; its identity text is noted so that its
    // change is acknowledged once per walk.
    std::set<std::string> containers;
    for (auto at = locatorMap_.begin(); at != locatorMap_.end();) {
      if (!at->second.artifact || !beginsWith(at->first, prefix)) {
        ++at;
        continue;
      }
      const TALQArtifactPtr top = topContainerOf(at->second.artifact.get());
      ComPtr<TALQContainerStatus> status;
      checkTALQ(top->get_ContainerStatus(status.put()), top.get());
      // Stays false when the container hands out no status, which therefore counts as unchanged.
      VARIANT_BOOL isChanged = VARIANT_FALSE;
      if (status)
        checkTALQ(status->get_Changed(&isChanged), status.get());
      if (isChanged == VARIANT_FALSE) {
        ++at;
        continue;
      }
      changed = true;
      LONG code = kNoChange;
      checkTALQ(status->get_ChangeCode(&code), status.get());
      // Ends the walk without acknowledging the change; what follows is left to the handler.
      if (code == kSchemaChanged) {
        schemaChanged = true;
        break;
      }
      if (code == kNoChange) {
        ++at;
        continue;
      }
      Bstr text;
      checkTALQ(top->GetText(kIdentityText, text.put()), top.get());
      if (containers.insert(text.utf8()).second) {
        checkTALQ(status->Acknowledge(), status.get());
        refreshed = true;
      }
      at = identityOf(at->second.artifact.get()) == identityOf(top.get()) ? locatorMap_.erase(at)
                                                                         : std::next(at);
    }
  } catch (...) {
    cleanDomain(domainName);
    return;
  }
  if (schemaChanged) {
    // Called after the walk, so that the domain's cleaning may reach this cache safely.
    if (schemaChangeHandler())
      schemaChangeHandler()(domainName);
    return;
  }
  if (refreshed || !changed)
    cleanMap(idMap_, prefix);
}

TALQObjectCache &talqObjectCache() {
  static TALQObjectCache cache;
  return cache;
}

void installTALQSchemaChangeHandler(TALQSchemaChangeHandler handler) {
  schemaChangeHandler() = std::move(handler);
}
