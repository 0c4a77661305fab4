/*
 * Shares one open Container per path across the process and decides which callers it lets in. The
 * table of containers holds weak references, so a container lives as long as its users do and
 * takes its entry out when it ends. Artifact objects enter and leave the container's own map
 * themselves.
 */
#include "host/talq/container.h"

#include "host/talq/server_object.h"

namespace host::talq {

namespace {

// The password that masked object ids carry in place of the real one.
constexpr char kMaskedPassword[] = "****";

std::map<std::string, std::weak_ptr<Container>> &openContainers() {
  static std::map<std::string, std::weak_ptr<Container>> containers;
  return containers;
}

} // namespace

std::shared_ptr<Container> Container::open(const DataSourceKind &kind, const std::string &path,
                                           const std::string &argument) {
  auto &containers = openContainers();
  // A live container is returned as it is, and the kind and argument passed now are ignored. An
  // expired entry is replaced below.
  if (auto found = containers.find(path); found != containers.end())
    if (std::shared_ptr<Container> live = found->second.lock())
      return live;
  auto container = std::make_shared<Container>(kind, path, argument);
  containers[path] = container;
  return container;
}

Container::Container(const DataSourceKind &kind, const std::string &path,
                     const std::string &argument)
    : store_(kind, path), path_(path), argument_(argument) {
  // Starting at the present revisions means a new container reports no change.
  seen_ = store_.revisions();
}

Container::~Container() {
  auto &containers = openContainers();
  // The expired test spares an entry that open has meanwhile given to a newer container of the
  // same path.
  if (auto found = containers.find(path_); found != containers.end() && found->second.expired())
    containers.erase(found);
}

void Container::admit(const std::string &user, const std::string &password) {
  if (!store_.needsLogin())
    return;
  // A masked password counts as none given. After "ann" was admitted, "ann" with the mask passes
  // below, while "bob" gets E_PENDING.
  if (!password.empty() && password != kMaskedPassword) {
    if (!store_.loginMatches(user, password))
      failWith(E_ACCESSDENIED,
               "The user name or password is not accepted for the repository \"" + path_ + "\".");
    user_ = user;
    admitted_ = true;
    return;
  }
  if (admitted_ && (user.empty() || user == user_))
    return;
  failWith(E_PENDING, "The repository \"" + path_ + "\" needs a user name and a password.");
}

ArtifactObject *Container::liveArtifact(std::int64_t id) const {
  const auto found = live_.find(id);
  return found == live_.end() ? nullptr : found->second;
}

void Container::enter(std::int64_t id, ArtifactObject *artifact) { live_[id] = artifact; }

void Container::leave(std::int64_t id) { live_.erase(id); }

} // namespace host::talq
