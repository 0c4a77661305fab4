// The session: the data-source types it offers and the opening of artifacts from locator
// texts, with the login each container asks for.
#include "host/talq/session_object.h"
#include "host/talq/locator_text.h"
#include "host/talq/server_objects.h"

#include <charconv>

namespace host::talq {

namespace {

// Null means the argument is absent, which differs from present but empty. The first of several
// equal names wins, and the pointer is valid only as long as pairs is.
const std::string *findArgument(const LocatorPairs &pairs, std::string_view name) {
  for (const auto &[key, value] : pairs)
    if (key == name)
      return &value;
  return nullptr;
}

// Checks names only, so a known name that appears twice passes.
void requireKnownArguments(const LocatorPairs &pairs,
                           std::initializer_list<std::string_view> known) {
  for (const auto &pair : pairs) {
    bool found = false;
    for (std::string_view name : known)
      found = found || pair.first == name;
    if (!found)
      failWith(E_INVALIDARG, "The locator has the unknown argument \"" + pair.first + "\".");
  }
}

// True when the type is the wanted one or derives from it.
bool isKindOf(Store &store, std::int64_t type, std::int64_t wanted) {
  std::optional<std::int64_t> at = type;
  // The limit of 256 steps ends the walk even if the parent links form a circle. For a type 3 with
  // parent 2, whose parent is 1, a wanted 1 is found in the third round.
  for (int depth = 0; at && depth < 256; ++depth) {
    if (*at == wanted)
      return true;
    const auto row = store.typeById(*at);
    at = row ? row->parent : std::nullopt;
  }
  return false;
}

} // namespace

HRESULT SessionObject::get_DataSourceTypes(TALQDataSourceTypes **types) {
  return member([&] {
    std::vector<ComPtr<TALQDataSourceType>> items;
    for (const DataSourceKind &kind : dataSourceKinds())
      items.push_back(makeDataSourceType(kind));
    putObject(types,
              ComPtr<TALQDataSourceTypes>(
                  new CollectionObject<TALQDataSourceTypes, TALQDataSourceType>(std::move(items))));
  });
}

HRESULT SessionObject::Open(BSTR locatorText, TALQArtifact **artifact) {
  return member([&]() -> HRESULT {
    // Done first, so that a null out-pointer fails before any container is opened and a later
    // failure leaves the caller with null.
    slot(artifact) = nullptr;
    LocatorText locator;
    // Malformed text is the caller's mistake, so the store error is raised again as E_INVALIDARG
    // with its message kept.
    try {
      locator = parseLocatorText(textOf(locatorText));
    } catch (const StoreError &error) {
      failWith(E_INVALIDARG, error.what());
    }
    const DataSourceKind *kind = findDataSourceKind(locator.source);
    if (kind == nullptr)
      failWith(E_INVALIDARG,
               "The locator names the unknown data source \"" + locator.source + "\".");
    // A user name or password missing from the locator stays empty and is passed to admit that
    // way.
    std::string argument, user, password;
    if (!kind->containerType.empty()) {
      requireKnownArguments(locator.containerArguments,
                            {kind->containerArgument, "UserName", "Password"});
      const std::string *named = findArgument(locator.containerArguments, kind->containerArgument);
      if (named == nullptr)
        failWith(E_INVALIDARG,
                 "The locator does not name its " + std::string(kind->containerType) + ".");
      argument = *named;
      if (const std::string *given = findArgument(locator.containerArguments, "UserName"))
        user = *given;
      if (const std::string *given = findArgument(locator.containerArguments, "Password"))
        password = *given;
    } else {
      requireKnownArguments(locator.containerArguments, {});
    }
    std::string path;
    try {
      path = containerFile(*kind, argument);
    } catch (const StoreError &error) {
      failWith(E_INVALIDARG, error.what());
    }
    // Locators the server hands out name a container file by its full path, so that an id
    // does not depend on how the container was first named.
    std::shared_ptr<Container> container =
        Container::open(*kind, path, kind->containerIsFile ? path : argument);
    // The login comes before the session keeps the container and before its store is read, so an
    // exception from admit ends the call with neither done.
    container->admit(user, password);
    keep(container);

    Store &store = container->store();
    const std::optional<TypeRow> type = store.typeByName(locator.type);
    std::optional<ArtifactRow> row;
    requireKnownArguments(locator.ownArguments, {"Id", "Name"});
    // A type without own arguments can only mean the container's top artifact, matching the
    // locators that makeLocator builds without an own key. For another type this is an error, not
    // a search without a result.
    if (type && locator.ownArguments.empty()) {
      if (locator.type != kind->containerType)
        failWith(E_INVALIDARG, "The locator names no " + locator.type + ".");
      row = store.containerArtifact();
    } else if (type) {
      // One own argument is the limit, so Id and Name cannot be given together and front() below
      // is the whole key.
      if (locator.ownArguments.size() > 1)
        failWith(E_INVALIDARG, "The locator names its artifact twice.");
      const auto &[key, value] = locator.ownArguments.front();
      if (key == "Id") {
        std::int64_t id = 0;
        // The whole value has to be a number that fits. "12x" stops before the x and an overflow
        // sets the error; both leave row empty and end in S_FALSE.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
        if (error == std::errc() && end == value.data() + value.size())
          row = store.artifactById(id);
        // An id is looked up without regard to type, so a row of an unrelated type is dropped
        // here, while one of a derived type is accepted.
        if (row && !isKindOf(store, row->type, type->id))
          row.reset();
      } else {
        row = store.artifactByName(type->id, value);
      }
    }
    // Reached for an unknown type, id or name. Well-formed locators that match nothing give
    // S_FALSE and a null artifact, not an error.
    if (!row)
      return S_FALSE;
    slot(artifact) = artifactFor(container, *row).detach();
    return S_OK;
  });
}

// Adds a shared reference once per container, compared by pointer, so opening many artifacts of
// one container does not grow the list.
void SessionObject::keep(const std::shared_ptr<Container> &container) {
  for (const auto &kept : kept_)
    if (kept == container)
      return;
  kept_.push_back(container);
}

} // namespace host::talq
