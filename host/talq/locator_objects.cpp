// Locators: the arguments that name an artifact, shared with the locator of its container so
// that filling one fills the other, and their text.
#include "host/talq/locator_text.h"
#include "host/talq/server_objects.h"

namespace host::talq {

namespace {

// One state can stand behind many ArgumentObject wrappers and several locators at once. They hold
// the same shared pointer, so a value written through one of them is what the others return and
// what later locator text contains.
struct ArgumentState {
  std::string name;
  std::string typeName;
  bool isKey = false;
  LONG kind = kPlainArgument;
  Variant value;
};

using Arguments = std::vector<std::shared_ptr<ArgumentState>>;

class ArgumentObject : public TalqObject<TALQLocatorArgument> {
public:
  explicit ArgumentObject(std::shared_ptr<ArgumentState> state) : state_(std::move(state)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, state_->name); });
  }
  HRESULT get_TypeName(BSTR *name) override {
    return member([&] { putText(name, state_->typeName); });
  }
  HRESULT get_IsKey(VARIANT_BOOL *key) override {
    return member([&] { slot(key) = state_->isKey ? VARIANT_TRUE : VARIANT_FALSE; });
  }
  HRESULT get_Value(VARIANT *value) override {
    // The temporary copy is detached to the caller, who then owns it, while the stored value stays
    // in place for later reads and for the text.
    return member([&] { slot(value) = Variant(state_->value).detach(); });
  }
  HRESULT put_Value(VARIANT value) override {
    // Nothing is checked or converted here. The value becomes text only when GetText passes it to
    // variantText, so one that cannot be converted is not noticed before then.
    return member([&] { state_->value = Variant(value); });
  }
  // Every argument defaults to the empty text.
  HRESULT get_DefaultValue(VARIANT *value) override {
    return member([&] { slot(value) = Variant(u"").detach(); });
  }
  HRESULT get_Kind(LONG *kind) override {
    return member([&] { slot(kind) = state_->kind; });
  }

private:
  std::shared_ptr<ArgumentState> state_;
};

// Takes the half-open range from..to and reads the values at the time of the call. Names and
// values are passed on raw, because formatLocatorText does the escaping.
LocatorPairs pairsOf(Arguments::const_iterator from, Arguments::const_iterator to) {
  LocatorPairs pairs;
  for (auto at = from; at != to; ++at)
    pairs.emplace_back((*at)->name, variantText((*at)->value));
  return pairs;
}

// containerCount must not exceed the number of arguments, since get_Parent and GetText use it as
// an iterator offset. The order of the arguments matters too: container arguments first, own key
// last.
class LocatorObject : public TalqObject<TALQLocator> {
public:
  // The first containerCount arguments name the container; with own arguments after them, the
  // locator has a parent that names the container alone.
  LocatorObject(const DataSourceKind &kind, std::string typeName, Arguments arguments,
                std::size_t containerCount)
      : kind_(kind), typeName_(std::move(typeName)), arguments_(std::move(arguments)),
        containerCount_(containerCount) {}

  HRESULT get_Source(TALQLocatorSource **source) override {
    return member([&] {
      putObject(source, ComPtr<TALQLocatorSource>(new NamedObject<TALQLocatorSource>(kind_.name)));
    });
  }
  HRESULT get_Parent(TALQLocator **parent) override {
    return member([&] {
      // Stays null, and the caller receives null, when there is no container or no own argument.
      // With three container arguments and an Id the test is 4 > 3 and a parent is made; that
      // parent has 3 of 3, so it has no parent itself. The new vector copies pointers, not states,
      // which keeps the values common to both locators.
      ComPtr<TALQLocator> container;
      if (containerCount_ > 0 && arguments_.size() > containerCount_)
        container = ComPtr<TALQLocator>(new LocatorObject(
            kind_, std::string(kind_.containerType),
            Arguments(arguments_.begin(), arguments_.begin() + containerCount_), containerCount_));
      putObject(parent, container);
    });
  }
  HRESULT GetText(LONG mode, BSTR *text) override {
    return member([&] {
      // The mode is checked but does not change the text. Whether the own key is an Id or a Name
      // was settled when the arguments were built.
      if (mode != kIdentityLocator && mode != kKeyLocator)
        failWith(E_INVALIDARG, "There is no locator mode " + std::to_string(mode) + ".");
      // Separates the second text field from the fourth. With a count of 3 and four arguments, the
      // first three go into the container field and the last one into the own field; without own
      // arguments the fourth field is empty.
      const auto split = arguments_.begin() + static_cast<std::ptrdiff_t>(containerCount_);
      putText(text, formatLocatorText({std::string(kind_.name), pairsOf(arguments_.begin(), split),
                                       typeName_, pairsOf(split, arguments_.end())}));
    });
  }
  HRESULT get_Arguments(TALQLocatorArguments **arguments) override {
    return member([&] {
      // Each call builds new wrappers, so two calls return different objects that still read and
      // write the same states.
      std::vector<ComPtr<TALQLocatorArgument>> items;
      for (const auto &state : arguments_)
        items.push_back(ComPtr<TALQLocatorArgument>(new ArgumentObject(state)));
      putObject(arguments, ComPtr<TALQLocatorArguments>(
                               new CollectionObject<TALQLocatorArguments, TALQLocatorArgument>(
                                   std::move(items))));
    });
  }

private:
  // Held by reference, so the kind must outlive the locator and the parents made from it.
  const DataSourceKind &kind_;
  std::string typeName_;
  Arguments arguments_;
  std::size_t containerCount_;
};

std::shared_ptr<ArgumentState> argument(std::string name, std::string_view typeName, bool isKey,
                                        LONG kind) {
  auto state = std::make_shared<ArgumentState>();
  state->name = std::move(name);
  state->typeName = std::string(typeName);
  state->isKey = isKey;
  state->kind = kind;
  return state;
}

// The arguments of a locator: the container's (its name, then the login), then the artifact's
// own key: its id in identity mode, its name in key mode.
Arguments argumentsOf(const DataSourceKind &kind, const std::string &typeName, bool withOwnKey,
                      LONG mode, std::size_t &containerCount) {
  // Checked before anything is built, so both makeLocator and makeArtifactLocator refuse an
  // unknown mode.
  if (mode != kIdentityLocator && mode != kKeyLocator)
    failWith(E_INVALIDARG, "There is no locator mode " + std::to_string(mode) + ".");
  Arguments arguments;
  if (!kind.containerType.empty()) {
    // makeArtifactLocator fills these three by index, 0 for the container, 1 for the user name and
    // 2 for the password, so a change of order must be made there as well.
    arguments.push_back(argument(std::string(kind.containerArgument), kind.containerType, true,
                                 kind.containerIsFile ? kFileArgument : kPlainArgument));
    arguments.push_back(argument("UserName", kind.containerType, false, kUserNameArgument));
    arguments.push_back(argument("Password", kind.containerType, false, kPasswordArgument));
  }
  // Must be taken before the own key is added: it is 3 for a kind with a container and 0 for one
  // without.
  containerCount = arguments.size();
  if (withOwnKey)
    arguments.push_back(
        argument(mode == kIdentityLocator ? "Id" : "Name", typeName, true, kPlainArgument));
  return arguments;
}

} // namespace

ComPtr<TALQLocator> makeLocator(const DataSourceKind &kind, const std::string &typeName,
                                LONG mode) {
  std::size_t containerCount = 0;
  // The container's own type gets no own key, so its locator consists of the container arguments
  // alone and has no parent.
  Arguments arguments =
      argumentsOf(kind, typeName, typeName != kind.containerType, mode, containerCount);
  return ComPtr<TALQLocator>(
      new LocatorObject(kind, typeName, std::move(arguments), containerCount));
}

ComPtr<TALQLocator> makeArtifactLocator(const std::shared_ptr<Container> &container,
                                        const ArtifactRow &artifact, const std::string &typeName,
                                        LONG mode) {
  const DataSourceKind &kind = container->kind();
  std::size_t containerCount = 0;
  // The top artifact is named by its container alone.
  const bool isTop = !artifact.parent && typeName == kind.containerType;
  Arguments arguments = argumentsOf(kind, typeName, !isTop, mode, containerCount);
  // Without a container the own key sits at index 0, and these assignments would overwrite it or
  // run past the end.
  if (containerCount > 0) {
    arguments[0]->value = Variant::fromUtf8(container->argument());
    arguments[1]->value = Variant::fromUtf8(container->userName());
    // The server never hands a password back.
    arguments[2]->value = Variant(u"");
  }
  // The own key is the last argument only when argumentsOf was asked to add one. For the top
  // artifact, back() would be the password argument. An artifact with id 42 gets "42" in identity
  // mode and its name in key mode.
  if (!isTop)
    arguments.back()->value =
        Variant::fromUtf8(mode == kIdentityLocator ? std::to_string(artifact.id) : artifact.name);
  return ComPtr<TALQLocator>(
      new LocatorObject(kind, typeName, std::move(arguments), containerCount));
}

} // namespace host::talq
