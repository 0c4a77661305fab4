// Artifacts: one object per stored artifact while it is referenced, with its values, related
// artifacts, images, locators, and for a top artifact the status of its container.
#include "host/talq/filter_query.h"
#include "host/talq/server_objects.h"
#include "host/talq/stored_dates.h"
#include "host/win32/shell.h"

#include <filesystem>

namespace host::talq {

// The object for one artifact id of a container. It enters itself in the container's map when
// built and leaves it when destroyed, which lets artifactFor hand out the same object again. It
// keeps just the id and the last name read; the other facts are read from the store at each call,
// so a long-held object shows the present state, and calls that need the row fail with E_FAIL once
// the artifact is gone.
class ArtifactObject : public TalqObject<TALQArtifact> {
public:
  ArtifactObject(std::shared_ptr<Container> container, ArtifactRow row)
      : container_(std::move(container)), id_(row.id), name_(std::move(row.name)) {
    // The map takes a plain pointer, so being entered does not keep this object alive.
    container_->enter(id_, this);
  }
  // Without this the map would keep a pointer to a destroyed object, and the next artifactFor with
  // this id would use it. The container is still there, as container_ is released only after this
  // body.
  ~ArtifactObject() override { container_->leave(id_); }

  const std::shared_ptr<Container> &container() const { return container_; }

  HRESULT get_DataSourceType(TALQDataSourceType **type) override {
    return member([&] { putObject(type, makeDataSourceType(container_->kind())); });
  }
  HRESULT get_Parent(TALQArtifact **parent) override {
    return member([&] {
      ComPtr<TALQArtifact> above;
      // An artifact without a parent, or whose parent row is not found, leaves the result null
      // instead of failing.
      if (const ArtifactRow self = row(); self.parent)
        if (auto row = container_->store().artifactById(*self.parent))
          above = artifactFor(container_, *row);
      putObject(parent, above);
    });
  }
  HRESULT get_ArtifactType(TALQArtifactType **type) override {
    return member(
        [&] { putObject(type, makeArtifactType(container_->kind(), container_, type_(row()))); });
  }
  HRESULT get_ArtifactTypes(TALQArtifactTypes **types) override {
    return member([&] { putObject(types, makeStoreTypes(container_)); });
  }
  HRESULT GetLocator(LONG mode, TALQLocator **locator) override {
    return member([&] {
      const ArtifactRow self = row();
      putObject(locator, makeArtifactLocator(container_, self, type_(self).name, mode));
    });
  }
  HRESULT GetText(LONG which, BSTR *text) override {
    return member([&] {
      // One text number is known. For a kind named "K", a store at /data/a.db and id 42 the text
      // is "K:/data/a.db#42".
      if (which != kIdentityText)
        failWith(E_INVALIDARG, "An artifact has no text number " + std::to_string(which) + ".");
      putText(text, std::string(container_->kind().name) + ":" + container_->store().path() + "#" +
                        std::to_string(id_));
    });
  }
  HRESULT get_ContainerStatus(TALQContainerStatus **status) override;
  HRESULT get_Viewer(TALQViewer **viewer) override {
    return member([&] {
      ComPtr<TALQViewer> found;
      // A type without a viewer of its own uses its nearest base type's.
      std::optional<TypeRow> type = type_(row());
      // The bound ends the walk if the stored base types form a loop. When no type on the way
      // names a viewer, the result stays null.
      for (int depth = 0; type && depth < 256; ++depth) {
        if (!type->viewer.empty()) {
          found = makeViewer(container_, type->viewer);
          break;
        }
        type = type->parent ? container_->store().typeById(*type->parent) : std::nullopt;
      }
      putObject(viewer, found);
    });
  }
  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, row().name); });
  }
  HRESULT GetValue(TALQAttributeMember *attribute, VARIANT *value) override {
    return member([&] {
      VARIANT &out = slot(value);
      const std::string name = nameOf(attribute);
      // detach gives the value over to the caller's VARIANT, so the temporary does not free a
      // string the caller now owns.
      out = valueOf(name).detach();
    });
  }
  HRESULT GetRelatedArtifacts(TALQRelationshipMember *relationship, TALQFilter *filter, LONG,
                              TALQArtifactCollection **related) override {
    return member([&] {
      const std::string name = nameOf(relationship);
      // The second query narrows the filter's answer further; both are filter texts.
      FilterNode condition;
      // An empty text adds no member, so with neither text given the store gets a condition
      // without members.
      for (const std::string &text : {filterText(filter), secondQueryText(relationship)}) {
        if (text.empty())
          continue;
        try {
          condition.members.push_back(parseFilterText(text));
        } catch (const StoreError &error) {
          // A text that does not parse is the caller's mistake, so the store's error becomes
          // E_INVALIDARG with the parser's message.
          failWith(E_INVALIDARG, error.what());
        }
      }
      std::vector<ComPtr<TALQArtifact>> items;
      Store &store = container_->store();
      // An id whose row is not found is left out of the answer. Rows that are found go through
      // artifactFor, so artifacts already alive come back as the same objects.
      for (std::int64_t id : store.related(row().id, name, &condition))
        if (auto row = store.artifactById(id))
          items.push_back(artifactFor(container_, *row));
      putObject(related, makeArtifactCollection(std::move(items)));
    });
  }
  HRESULT GetImage(TALQImageFormat *format, BSTR request, BSTR *answer) override {
    return member(
        [&] { putText(answer, exportImage(*container_, row(), format, textOf(request))); });
  }

  // The attribute's value as its declared type gives it; VT_EMPTY when the artifact has none.
  Variant valueOf(const std::string &name) {
    Store &store = container_->store();
    // Reading the row first makes a vanished artifact fail, instead of looking like one that
    // merely lacks the value.
    const ArtifactRow self = row();
    const std::optional<SqlValue> stored = store.attributeValue(id_, name);
    if (!stored || stored->kind == SqlValue::Null)
      return Variant();
    const std::string valueType = store.valueTypeOf(self.type, name);
    // The declared type picks the variant and the stored kind must fit it. A number stored as
    // integer 3 is returned as the double 3.0, so callers get one type for both integer and real
    // storage.
    if (valueType == "number") {
      if (stored->kind == SqlValue::Integer)
        return Variant(static_cast<DOUBLE>(stored->integer));
      if (stored->kind == SqlValue::Real)
        return Variant(static_cast<DOUBLE>(stored->real));
    } else if (valueType == "boolean") {
      // Any integer but 0 counts as true. A real stored under a boolean fits no branch and ends in
      // the failure at the bottom.
      if (stored->kind == SqlValue::Integer)
        return Variant(stored->integer != 0);
    } else if (valueType == "date") {
      // A date is either converted or refused here; it never falls through to the text case below.
      if (auto date = dateFromStoredText(stored->text))
        return Variant::fromDate(*date);
      failWith(E_FAIL, "The value of \"" + name + "\" of \"" + self.name + "\" is no date: \"" +
                           stored->text + "\".");
    }
    // Text stored under a number or boolean attribute is handed over as text, not refused.
    if (stored->kind == SqlValue::Text)
      return Variant::fromUtf8(stored->text);
    // With no declared type, or with text, numbers become strings: integer 42 gives "42". A real
    // takes Variant's own conversion, since std::to_string would always write six decimals.
    if (valueType.empty() || valueType == "text") {
      if (stored->kind == SqlValue::Integer)
        return Variant::fromUtf8(std::to_string(stored->integer));
      if (stored->kind == SqlValue::Real)
        return Variant(static_cast<DOUBLE>(stored->real)).as(VT_BSTR);
    }
    failWith(E_FAIL, "The value of \"" + name + "\" of \"" + self.name +
                         "\" does not have its declared type " + valueType + ".");
  }

private:
  // The artifact as the store holds it now, so that a change made meanwhile is seen.
  ArtifactRow row() {
    std::optional<ArtifactRow> found = container_->store().artifactById(id_);
    if (!found)
      failWith(E_FAIL, "The artifact \"" + name_ + "\" is no longer in the repository.");
    // Refreshed at each read, so that the message after a deletion names the artifact as it was
    // last seen.
    name_ = found->name;
    return *found;
  }
  TypeRow type_(const ArtifactRow &self) {
    auto type = container_->store().typeById(self.type);
    if (!type)
      failWith(E_FAIL, "The artifact \"" + self.name + "\" has no artifact type.");
    return *type;
  }

  // Shared ownership keeps the store open for as long as an artifact object lives, even when
  // nothing else uses the container.
  std::shared_ptr<Container> container_;
  std::int64_t id_;
  std::string name_; // as last read, for messages
};

namespace {

// Compares the store's present revisions with those the container last acknowledged. The
// acknowledged ones live in the container, not here, so Acknowledge through one status object
// resets the answer of all others on the same container.
class ContainerStatusObject : public TalqObject<TALQContainerStatus> {
public:
  explicit ContainerStatusObject(std::shared_ptr<Container> container)
      : container_(std::move(container)) {}

  HRESULT get_Changed(VARIANT_BOOL *changed) override {
    return member([&] {
      slot(changed) =
          container_->store().revisions() == container_->seen() ? VARIANT_FALSE : VARIANT_TRUE;
    });
  }
  HRESULT Acknowledge() override {
    return member([&] { container_->acknowledge(container_->store().revisions()); });
  }
  HRESULT get_ChangeCode(LONG *code) override {
    return member([&] {
      const Revisions now = container_->store().revisions();
      const Revisions seen = container_->seen();
      // Schema is tested first and hides a data change: if schema went from 3 to 4 and data from
      // 10 to 12, the code is kSchemaChanged.
      slot(code) = now.schema != seen.schema ? kSchemaChanged
                   : now.data != seen.data   ? kDataChanged
                                             : kNoChange;
    });
  }

private:
  std::shared_ptr<Container> container_;
};

// Opens the document that an artifact names in one given attribute. CanShow and Show both get the
// path from document(), so they agree on what counts as having one; CanShow does not look whether
// the file exists.
class ViewerObject : public TalqObject<TALQViewer> {
public:
  ViewerObject(std::shared_ptr<Container> container, std::string attribute)
      : container_(std::move(container)), attribute_(std::move(attribute)) {}

  HRESULT CanShow(TALQArtifact *artifact, VARIANT_BOOL *can) override {
    return member([&] { slot(can) = document(artifact).empty() ? VARIANT_FALSE : VARIANT_TRUE; });
  }
  HRESULT Show(TALQArtifact *artifact) override {
    return member([&]() -> HRESULT {
      const std::string path = document(artifact);
      if (path.empty())
        return S_FALSE;
      // ShellExecute reports success by a value above 32. A failed start gives S_FALSE, the same
      // answer as an artifact without a document, and not an error.
      return host::win32::ShellExecute(0, "open", path.c_str(), nullptr, nullptr,
                                       host::win32::SW_SHOWNORMAL) > 32
                 ? S_OK
                 : S_FALSE;
    });
  }

private:
  // The document the artifact's viewer attribute names, relative to the repository's folder;
  // empty when it names none.
  std::string document(TALQArtifact *artifact) {
    // The cast gives null for a null pointer or an object of another class. Comparing the
    // container pointers is enough to tell repositories apart, because Container::open shares one
    // container per path.
    auto *ours = dynamic_cast<ArtifactObject *>(artifact);
    if (ours == nullptr || ours->container() != container_)
      failWith(E_INVALIDARG, "The viewer shows only artifacts of its own repository.");
    const Variant value = ours->valueOf(attribute_);
    // A missing value, an empty text or a value of another type, such as a number, all count as no
    // document.
    if (value.vt != VT_BSTR || SysStringLen(value.bstrVal) == 0)
      return {};
    std::filesystem::path path(textOf(value.bstrVal));
    // With the store at /data/shop/repo.db, "docs/a.pdf" becomes /data/shop/docs/a.pdf; an
    // absolute path is kept.
    if (path.is_relative())
      path = std::filesystem::path(container_->store().path()).parent_path() / path;
    return path.lexically_normal().string();
  }

  std::shared_ptr<Container> container_;
  std::string attribute_;
};

// Walks its own list with its own position, so two enumerators of one collection advance
// independently and start at the first artifact.
class EnumeratorObject : public TalqObject<TALQArtifactEnumerator> {
public:
  explicit EnumeratorObject(std::vector<ComPtr<TALQArtifact>> items) : items_(std::move(items)) {}

  HRESULT HasNext(VARIANT_BOOL *more) override {
    return member([&] { slot(more) = next_ < items_.size() ? VARIANT_TRUE : VARIANT_FALSE; });
  }
  HRESULT Next(TALQArtifact **artifact) override {
    return member([&] {
      // Reading past the end is an error, not a null result, so callers ask HasNext before each
      // Next.
      if (next_ >= items_.size())
        failWith(E_FAIL, "The enumerator has no artifact left.");
      putObject(artifact, items_[next_++]);
    });
  }

private:
  std::vector<ComPtr<TALQArtifact>> items_;
  std::size_t next_ = 0;
};

class ArtifactCollectionObject : public CollectionObject<TALQArtifactCollection, TALQArtifact> {
public:
  using CollectionObject::CollectionObject;
  HRESULT GetEnumerator(TALQArtifactEnumerator **enumerator) override {
    return member([&] {
      putObject(enumerator, ComPtr<TALQArtifactEnumerator>(new EnumeratorObject(items())));
    });
  }
};

} // namespace

// Gives a status only for a top artifact whose type is the kind's container type, and null for the
// rest. The body stands here because it needs the complete ContainerStatusObject above.
HRESULT ArtifactObject::get_ContainerStatus(TALQContainerStatus **status) {
  return member([&] {
    ComPtr<TALQContainerStatus> found;
    const ArtifactRow self = row();
    if (!self.parent && type_(self).name == container_->kind().containerType)
      found = ComPtr<TALQContainerStatus>(new ContainerStatusObject(container_));
    putObject(status, found);
  });
}

ComPtr<TALQArtifact> artifactFor(const std::shared_ptr<Container> &container,
                                 const ArtifactRow &row) {
  // The row serves only to build a new object. A live one ignores it, as it reads its own row from
  // the store when asked.
  if (ArtifactObject *live = container->liveArtifact(row.id))
    return ComPtr<TALQArtifact>(live);
  return ComPtr<TALQArtifact>(new ArtifactObject(container, row));
}

ComPtr<TALQArtifactCollection> makeArtifactCollection(std::vector<ComPtr<TALQArtifact>> items) {
  return ComPtr<TALQArtifactCollection>(new ArtifactCollectionObject(std::move(items)));
}

ComPtr<TALQViewer> makeViewer(std::shared_ptr<Container> container, const std::string &attribute) {
  return ComPtr<TALQViewer>(new ViewerObject(std::move(container), attribute));
}

} // namespace host::talq
