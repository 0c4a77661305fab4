// Data-source types, artifact types and their members, image formats.
#include "host/talq/server_objects.h"

#include <filesystem>

namespace host::talq {

namespace {

// Holds the query text a client puts on a relationship until secondQueryText reads it back;
// nothing here parses it, and it is empty until put.
class SecondQueryObject : public TalqObject<TALQSecondQuery> {
public:
  HRESULT get_Text(BSTR *text) override {
    return member([&] { putText(text, text_); });
  }
  HRESULT put_Text(BSTR text) override {
    return member([&] { text_ = textOf(text); });
  }

private:
  std::string text_;
};

// Describes one relationship of a type and carries the client's second query for it. The container
// must not be null, as get_TargetType reads its store unchecked; the shared pointer keeps it alive
// as long as the member. The kind is held by reference and has to outlive the object.
class RelationshipMemberObject : public TalqObject<TALQRelationshipMember> {
public:
  RelationshipMemberObject(const DataSourceKind &kind, std::shared_ptr<Container> container,
                           RelationshipRow row)
      : kind_(kind), container_(std::move(container)), row_(std::move(row)),
        secondQuery_(makeComObject<SecondQueryObject>()) {}

  HRESULT get_Cardinality(LONG *cardinality) override {
    return member([&] { slot(cardinality) = static_cast<LONG>(row_.cardinality); });
  }
  HRESULT get_TargetType(TALQArtifactType **type) override {
    return member([&] {
      auto target = container_->store().typeById(row_.targetType);
      // failWith must not return, because the next statement dereferences the row that was not
      // found. A missing row is an error here, while get_ParentType leaves a missing base null.
      if (!target)
        failWith(E_FAIL, "The relationship \"" + row_.name + "\" leads to no artifact type.");
      putObject(type, makeArtifactType(kind_, container_, *target));
    });
  }
  HRESULT get_Filter(TALQFilter **filter) override {
    return member([&] { putObject(filter, makeFilter()); });
  }
  HRESULT get_SecondQuery(TALQSecondQuery **query) override {
    // Hands out the same object on each call, so text put through one reference is found through
    // the next. GetRelationshipMembers makes new members each time, and those start with an empty
    // query.
    return member([&] { putObject(query, ComPtr<TALQSecondQuery>(secondQuery_.get())); });
  }
  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, row_.name); });
  }

private:
  const DataSourceKind &kind_;
  std::shared_ptr<Container> container_;
  RelationshipRow row_;
  ComPtr<SecondQueryObject> secondQuery_;
};

// Item is deduced from the vector, so callers name just the collection interface. The items are
// gathered before the call, so a type added to the store later needs a new collection.
template <class Collection, class Item>
ComPtr<Collection> collectionOf(std::vector<ComPtr<Item>> items) {
  return ComPtr<Collection>(new CollectionObject<Collection, Item>(std::move(items)));
}

// An artifact type in one of two states. With a container it reads members, parent and formats
// from the store at each call. Without one it is little more than a name: its lists are empty and
// its parent null, yet NewLocator still works because it needs only the kind, the name and the
// mode.
class ArtifactTypeObject : public TalqObject<TALQArtifactType> {
public:
  ArtifactTypeObject(const DataSourceKind &kind, std::shared_ptr<Container> container, TypeRow row)
      : kind_(kind), container_(std::move(container)), row_(std::move(row)) {}

  HRESULT NewLocator(LONG mode, TALQLocator **locator) override {
    return member([&] { putObject(locator, makeLocator(kind_, row_.name, mode)); });
  }
  HRESULT get_AttributeMembers(TALQAttributeMembers **members) override {
    return member([&] {
      std::vector<ComPtr<TALQAttributeMember>> items;
      if (container_)
        for (const AttributeRow &attribute : container_->store().attributeMembers(row_.id))
          items.push_back(
              ComPtr<TALQAttributeMember>(new NamedObject<TALQAttributeMember>(attribute.name)));
      putObject(members, collectionOf<TALQAttributeMembers>(std::move(items)));
    });
  }
  HRESULT GetRelationshipMembers(LONG, TALQRelationshipMembers **members) override {
    return member([&] {
      std::vector<ComPtr<TALQRelationshipMember>> items;
      if (container_)
        for (const RelationshipRow &row : container_->store().relationshipMembers(row_.id))
          items.push_back(makeRelationshipMember(kind_, container_, row));
      putObject(members, collectionOf<TALQRelationshipMembers>(std::move(items)));
    });
  }
  HRESULT get_ParentType(TALQArtifactType **parent) override {
    return member([&] {
      // Stays null for a type without a base, for one without a container and for a parent id that
      // has no row.
      ComPtr<TALQArtifactType> base;
      if (container_ && row_.parent)
        if (auto row = container_->store().typeById(*row_.parent))
          base = makeArtifactType(kind_, container_, *row);
      putObject(parent, base);
    });
  }
  HRESULT get_ImageFormats(TALQImageFormats **formats) override {
    return member([&] {
      std::vector<ComPtr<TALQImageFormat>> items;
      // The names are moved out of the list, so imageFormats has to return a list of its own
      // rather than a shared one.
      if (container_)
        for (std::string &name : container_->store().imageFormats(row_.id))
          items.push_back(
              ComPtr<TALQImageFormat>(new NamedObject<TALQImageFormat>(std::move(name))));
      putObject(formats, collectionOf<TALQImageFormats>(std::move(items)));
    });
  }
  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, row_.name); });
  }

private:
  const DataSourceKind &kind_;
  std::shared_ptr<Container> container_;
  TypeRow row_;
};

class DataSourceTypeObject : public TalqObject<TALQDataSourceType> {
public:
  explicit DataSourceTypeObject(const DataSourceKind &kind) : kind_(kind) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, kind_.name); });
  }
  HRESULT get_Description(BSTR *description) override {
    return member([&] { putText(description, kind_.description); });
  }
  // Without a container open, a kind offers its top type, from which a container is named;
  // the kind without containers offers the types of its one repository.
  HRESULT get_ArtifactTypes(TALQArtifactTypes **types) override {
    return member([&] {
      if (kind_.containerType.empty()) {
        // A repository nobody has written to has no file yet: it holds no types, which is no
        // failure.
        const std::string file = containerFile(kind_, "");
        // exists() reports a missing file as false with no error. Another failure, such as a
        // folder that may not be read, sets the error code and goes on to Container::open, so it
        // is not mistaken for an empty repository.
        std::error_code absent;
        if (!std::filesystem::exists(file, absent) && !absent) {
          putObject(types, collectionOf<TALQArtifactTypes>(
                               std::vector<ComPtr<TALQArtifactType>>{}));
          return;
        }
        // Each type takes a share in the opened container, which thus outlives this call while one
        // of them is held.
        putObject(types, makeStoreTypes(Container::open(kind_, file, "")));
        return;
      }
      // Only the name is filled in, since without a container no store lookup uses the row's id.
      TypeRow top;
      top.name = std::string(kind_.containerType);
      putObject(types, collectionOf<TALQArtifactTypes>(std::vector<ComPtr<TALQArtifactType>>{
                           makeArtifactType(kind_, nullptr, top)}));
    });
  }

private:
  const DataSourceKind &kind_;
};

} // namespace

ComPtr<TALQDataSourceType> makeDataSourceType(const DataSourceKind &kind) {
  return ComPtr<TALQDataSourceType>(new DataSourceTypeObject(kind));
}

ComPtr<TALQArtifactType> makeArtifactType(const DataSourceKind &kind,
                                          std::shared_ptr<Container> container,
                                          const TypeRow &type) {
  return ComPtr<TALQArtifactType>(new ArtifactTypeObject(kind, std::move(container), type));
}

ComPtr<TALQArtifactTypes> makeStoreTypes(const std::shared_ptr<Container> &container) {
  std::vector<ComPtr<TALQArtifactType>> items;
  for (const TypeRow &row : container->store().types())
    items.push_back(makeArtifactType(container->kind(), container, row));
  return collectionOf<TALQArtifactTypes>(std::move(items));
}

ComPtr<TALQRelationshipMember> makeRelationshipMember(const DataSourceKind &kind,
                                                      std::shared_ptr<Container> container,
                                                      const RelationshipRow &row) {
  return ComPtr<TALQRelationshipMember>(
      new RelationshipMemberObject(kind, std::move(container), row));
}

// Reads the text through the interfaces in two steps, member to query and query to text, checking
// each result before its value is used. A null member and a member without a query both give an
// empty string, just as a query whose text was never put does, so callers cannot tell these cases
// apart.
std::string secondQueryText(TALQRelationshipMember *member) {
  if (member == nullptr)
    return {};
  ComPtr<TALQSecondQuery> query;
  checkResult(member->get_SecondQuery(query.put()), member, TALQRelationshipMember::iid);
  if (!query)
    return {};
  Bstr text;
  checkResult(query->get_Text(text.put()), query.get(), TALQSecondQuery::iid);
  return text.utf8();
}

} // namespace host::talq
