// The Office CustomXMLParts and CustomXMLPart objects of a document: the custom XML parts its
// file holds, in order.
//
// Decisions where Office's behaviour had to be chosen:
// - The collection holds the document's own parts only; the document properties, which Office
//   also lists here, have objects of their own.
// - A part object follows its part by its item id: deleting another part leaves it its own, and
//   once its part is deleted its members fail as for any deleted object.
// - Add takes XML that is one well-formed element (with a declaration, comments and processing
//   instructions beside it); anything else fails and adds nothing.
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"
#include "host/word/docx/custom_xml_parts.h"
#include "host/word/docx/package_limits.h"

namespace host::word::automation {

using StoredPart = host::word::CustomXmlPart;

namespace {

class PartObject final : public WordObject<CustomXMLPart> {
public:
  PartObject(DocumentRef document, std::string itemId)
      : ref_(std::move(document)), itemId_(std::move(itemId)) {}

  HRESULT get_NamespaceURI(BSTR *uri) override {
    return member([&] { putText(uri, part().namespaceUri); });
  }
  HRESULT get_XML(BSTR *xml) override {
    return member([&] { putText(xml, part().xml); });
  }
  HRESULT Delete() override {
    return member([&] {
      auto &parts = ref_.model().customXmlParts;
      parts.erase(parts.begin() + (&part() - parts.data()));
      ref_.model().setSaved(false);
    });
  }

private:
  StoredPart &part() const {
    for (StoredPart &stored : ref_.model().customXmlParts) {
      if (stored.itemId == itemId_) {
        return stored;
      }
    }
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  DocumentRef ref_;
  std::string itemId_;
};

class PartsObject final : public WordObject<CustomXMLParts> {
public:
  explicit PartsObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(ref_.model().customXmlParts.size()); });
  }
  HRESULT Item(VARIANT *Index, CustomXMLPart **part) override {
    return member([&] {
      const auto &parts = ref_.model().customXmlParts;
      const std::optional<LONG> number = optionalLong(Index);
      if (!number || *number < 1 || static_cast<std::size_t>(*number) > parts.size()) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      putObject(part, object(parts[static_cast<std::size_t>(*number) - 1].itemId));
    });
  }
  HRESULT Add(BSTR XML, CustomXMLPart **part) override {
    return member([&] {
      std::u16string xml = textOf(XML);
      std::optional<std::u16string> uri =
          docx::customXmlNamespace(xml, docx::PackageLimits{}.maxXmlDepth);
      if (!uri) {
        fail(E_INVALIDARG, u"The XML is not well-formed.");
      }
      auto &parts = ref_.model().customXmlParts;
      parts.push_back({std::move(xml), std::move(*uri), docx::newCustomXmlItemId()});
      ref_.model().setSaved(false);
      putObject(part, object(parts.back().itemId));
    });
  }

private:
  ComPtr<CustomXMLPart> object(const std::string &itemId) const {
    return makeComObject<PartObject>(ref_, itemId);
  }
  DocumentRef ref_;
};

} // namespace

template <> const MemberTable<CustomXMLParts> &memberTable<CustomXMLParts>() {
  using P = CustomXMLParts;
  static const MemberTable<P> table{
      property<&P::get_Count>(u"Count"),
      function<&P::Item>(u"Item"),
      function<&P::Add>(u"Add"),
  };
  return table;
}

template <> const MemberTable<CustomXMLPart> &memberTable<CustomXMLPart>() {
  using P = CustomXMLPart;
  static const MemberTable<P> table{
      property<&P::get_NamespaceURI>(u"NamespaceURI"),
      property<&P::get_XML>(u"XML"),
      statement<&P::Delete>(u"Delete"),
  };
  return table;
}

ComPtr<CustomXMLParts> makeCustomXMLParts(DocumentRef document) {
  return makeComObject<PartsObject>(std::move(document));
}

} // namespace host::word::automation
