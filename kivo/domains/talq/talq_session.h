// The one repository session of the process and the cache of the artifacts opened through it,
// so that one repository item is opened once and found again by its locator text or its object
// id text.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include "host/com/com_ptr.h"
#include "host/talq/interfaces/talq_interfaces.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

using TALQSessionPtr = host::com::ComPtr<host::talq::TALQSession>;
using TALQArtifactPtr = host::com::ComPtr<host::talq::TALQArtifact>;

// A counted copy of the session, created from "TALQCore.Session" on first use; null (after
// message 55301) when it cannot be created, and tried again on the next call.
[[nodiscard]] TALQSessionPtr getTALQSession();
// Empties the object cache, then releases the session; the next request creates a new one.
void releaseTALQSession();

class TALQObjectCache {
public:
  static constexpr std::size_t kMaximumEntries = 2048;

  TALQObjectCache() = default;
  TALQObjectCache(const TALQObjectCache &) = delete;
  TALQObjectCache &operator=(const TALQObjectCache &) = delete;
  // Releases nothing: shut-down empties the cache first.
  ~TALQObjectCache();

  // Keeps the artifact under the key in the locator map (flag set) or the id map; a key already
  // there, a full map, a null artifact or a Kelbrook log event keeps nothing.
  void add(const KivoString &key, host::talq::TALQArtifact *artifact, bool byLocator);
  // The artifact held under the key (id map first), not counted for the caller; null when absent
  // or when it was opened by a session that has been released since.
  [[nodiscard]] host::talq::TALQArtifact *find(const KivoString &key) const;
  void releaseAll();
  // Drops every entry whose key begins with the domain name.
  void cleanDomain(const KivoString &domainName);
  // Asks the top containers of the domain's artifacts whether their repositories changed and
  // drops what is stale; a failure on the way cleans the whole domain instead.
  void refreshDomain(const KivoString &domainName);

  [[nodiscard]] std::size_t idEntries() const { return idMap_.size(); }
  [[nodiscard]] std::size_t locatorEntries() const { return locatorMap_.size(); }

private:
  struct Entry {
    TALQArtifactPtr artifact;
    std::uint64_t session = 0;
  };
  using Map = std::unordered_map<std::string, Entry>;

  static void cleanMap(Map &map, const std::string &domainName);

  Map idMap_;
  Map locatorMap_;
};

// The process's cache.
[[nodiscard]] TALQObjectCache &talqObjectCache();

// A container that reports its schema changed (code 3) has the repository domain of that name
// cleaned; the repository domain manager installs what does it. Empty puts the default back,
// which does nothing.
using TALQSchemaChangeHandler = std::function<void(const KivoString &domainName)>;
void installTALQSchemaChangeHandler(TALQSchemaChangeHandler handler);
