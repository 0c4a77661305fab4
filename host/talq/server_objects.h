// The objects of the session server and how they are made from one another: data-source
// types, artifact types with their members and image formats, locators with their arguments,
// artifacts with their status and viewer, filters, and the collections that hand them out.
#pragma once

#include "host/talq/container.h"
#include "host/talq/server_object.h"

#include <memory>
#include <string>
#include <vector>

namespace host::talq {

// A collection of interface pointers, in order.
template <class Collection, class Item> class CollectionObject : public TalqObject<Collection> {
public:
  explicit CollectionObject(std::vector<ComPtr<Item>> items) : items_(std::move(items)) {}

  HRESULT get_Count(LONG *count) override {
    return this->member([&] { slot(count) = static_cast<LONG>(items_.size()); });
  }
  HRESULT get_Item(VARIANT index, Item **item) override {
    return this->member([&] { putObject(item, find(index)); });
  }

protected:
  const std::vector<ComPtr<Item>> &items() const { return items_; }

private:
  ComPtr<Item> find(const VARIANT &index) const {
    if (index.vt == VT_BSTR) {
      const std::string name = textOf(index.bstrVal);
      for (const ComPtr<Item> &item : items_)
        if (nameOf(item.get()) == name)
          return item;
      failWith(DISP_E_BADINDEX, "The collection holds no item named \"" + name + "\".");
    }
    const LONG at = Variant(index).as(VT_I4).lVal;
    if (at < 0 || static_cast<std::size_t>(at) >= items_.size())
      failWith(DISP_E_BADINDEX, "The index " + std::to_string(at) +
                                    " lies outside the collection of " +
                                    std::to_string(items_.size()) + " items.");
    return items_[static_cast<std::size_t>(at)];
  }

  std::vector<ComPtr<Item>> items_;
};

// Attribute members, image formats and locator sources are their names alone.
template <class I> class NamedObject : public TalqObject<I> {
public:
  explicit NamedObject(std::string_view name) : name_(name) {}
  HRESULT get_Name(BSTR *name) override {
    return this->member([&] { putText(name, name_); });
  }

private:
  std::string name_;
};

ComPtr<TALQDataSourceType> makeDataSourceType(const DataSourceKind &kind);
// The type of a store, or (container null) the built-in top type of a kind with containers.
ComPtr<TALQArtifactType> makeArtifactType(const DataSourceKind &kind,
                                          std::shared_ptr<Container> container,
                                          const TypeRow &type);
ComPtr<TALQArtifactTypes> makeStoreTypes(const std::shared_ptr<Container> &container);

// An empty locator of a type for a mode.
ComPtr<TALQLocator> makeLocator(const DataSourceKind &kind, const std::string &typeName, LONG mode);
// The locator that names the artifact of the container, filled.
ComPtr<TALQLocator> makeArtifactLocator(const std::shared_ptr<Container> &container,
                                        const ArtifactRow &artifact, const std::string &typeName,
                                        LONG mode);

// The object of the artifact, the one that is alive when there is one.
ComPtr<TALQArtifact> artifactFor(const std::shared_ptr<Container> &container,
                                 const ArtifactRow &row);
ComPtr<TALQArtifactCollection> makeArtifactCollection(std::vector<ComPtr<TALQArtifact>> items);

ComPtr<TALQFilter> makeFilter();
// The text of a filter of any implementation; empty for none.
std::string filterText(TALQFilter *filter);
std::string secondQueryText(TALQRelationshipMember *member);

ComPtr<TALQRelationshipMember> makeRelationshipMember(const DataSourceKind &kind,
                                                      std::shared_ptr<Container> container,
                                                      const RelationshipRow &row);

// Writes the image the request asks for and gives the answer text.
std::string exportImage(Container &container, const ArtifactRow &artifact, TALQImageFormat *format,
                        const std::string &request);

// The viewer that opens the document the attribute of an artifact names.
ComPtr<TALQViewer> makeViewer(std::shared_ptr<Container> container, const std::string &attribute);

} // namespace host::talq
