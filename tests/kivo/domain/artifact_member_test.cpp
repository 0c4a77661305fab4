// Repository classes ask their artifact type's member collection for a member by name, over
// real COM objects: references are counted and a failing lookup reaches the caller as the COM
// error.
#include "fake_remote_domain.h"

#include "kivo/domain/kivo_relationship.h"

#include "host/com/com_error.h"
#include "host/com/dispatch_call.h"
#include "host/com/dispatch_object.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace host::com;

// Small COM objects stand in for an artifact type: its Members property yields a collection, whose
// Item yields a Member that answers Name. Repository puts that type into the record of its class
// Document, and the test then asks for members through the class and through a relationship. The
// count read here, from AddRef and the Release that undoes it, is compared before, during and
// after the repository's life to show that each reference taken is given back.
ULONG references(IUnknown *object) {
  object->AddRef();
  return object->Release();
}

// A member of an artifact type: it answers its name.
class Member : public DispatchObject<IDispatch> {
public:
  explicit Member(std::u16string name) : name(std::move(name)) {}

protected:
  std::span<const DispatchName> dispatchNames() const override {
    // Static because the returned span only points at the table, which must outlive the call.
    static constexpr DispatchName names[] = {{u"Name", 1}};
    return names;
  }
  // The member id is ignored, as the object declares a single name.
  void invokeMember(DISPID, WORD, const DispatchArguments &, Variant &result) override {
    result = Variant(std::u16string_view(name));
  }

private:
  std::u16string name;
};

// The member collection: Item(name) or a COM error naming the missing member.
class ArtifactMembers : public DispatchObject<IDispatch> {
public:
  // Each entry holds a reference, so the members live at least as long as their place in the map.
  std::map<std::u16string, ComPtr<IDispatch>> items;

protected:
  std::span<const DispatchName> dispatchNames() const override {
    static constexpr DispatchName names[] = {{u"Item", 1}};
    return names;
  }
  void invokeMember(DISPID, WORD, const DispatchArguments &arguments, Variant &result) override {
    const std::u16string name(bstrView(arguments.value(0, VT_BSTR).bstrVal));
    const auto found = items.find(name);
    // A miss is raised as an error and not answered with an empty result, so that the test can
    // follow the error up to the caller.
    if (found == items.end())
      throw ComError(E_INVALIDARG, IID_NULL, u"No member " + name);
    result = Variant(found->second.get());
  }
};

class ArtifactType : public DispatchObject<IDispatch> {
public:
  ComPtr<ArtifactMembers> members = makeComObject<ArtifactMembers>();

protected:
  std::span<const DispatchName> dispatchNames() const override {
    static constexpr DispatchName names[] = {{u"Members", 1}};
    return names;
  }
  void invokeMember(DISPID, WORD, const DispatchArguments &, Variant &result) override {
    result = Variant(static_cast<IDispatch *>(members.get()));
  }
};

class Repository : public FakeRemoteDomain {
public:
  // The pointer is borrowed without a reference, so the caller must keep the artifact type alive
  // until the schema has been loaded.
  explicit Repository(IDispatch *artifactType)
      : FakeRemoteDomain("Repository", 0, 1), artifactType(artifactType) {}
  void loadSchema() override {
    KivoClassRecord record;
    record.name = "Document";
    record.artifactType = artifactType;
    KivoClass document;
    addClass(document, record);
    addUnaryRelationship("Author", document, document, nullptr);
    KivoClass plain;
    // Plain gets no artifact type, which gives the test its null case.
    addClass(plain, "Plain", {}, {}, nullptr);
  }

private:
  IDispatch *artifactType;
};

std::u16string nameOf(IDispatch *member) {
  // The characters are copied within this one expression, while the value returned by the property
  // call still exists.
  return std::u16string(bstrView(dispatchPropertyGet(member, u"Name").bstrVal));
}

TEST(ArtifactMember, TheArtifactTypesMemberCollectionAnswersByName) {
  ComPtr<ArtifactType> artifactType = makeComObject<ArtifactType>();
  artifactType->members->items[u"Author"] = makeComObject<Member>(u"Author");
  artifactType->members->items[u"Title"] = makeComObject<Member>(u"Title");
  // Taken once the collection is filled and before a repository exists, as the baseline for both
  // later counts.
  const ULONG unheld = references(artifactType.get());
  {
    Repository repository(artifactType.get());
    KivoStatus status;
    const KivoClass document = KivoDomain(&repository).getClass("Document", status);
    EXPECT_EQ(references(artifactType.get()), unheld + 1);

    // The getter hands over a reference that already belongs to the caller; attach adopts it
    // without adding another, which would otherwise keep the count from returning to the baseline.
    ComPtr<IDispatch> title = ComPtr<IDispatch>::attach(document.getArtifactMember("Title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(nameOf(title.get()), u"Title");
    const KivoRelationship &author =
        document.findRelationship("Author", status, KivoRelationshipList::Unary);
    // No name is passed: the relationship asks under its own, Author.
    ComPtr<IDispatch> member = ComPtr<IDispatch>::attach(author.getArtifactMember());
    ASSERT_TRUE(member);
    EXPECT_EQ(nameOf(member.get()), u"Author");

    ComPtr<IDispatch> held = ComPtr<IDispatch>::attach(document.getArtifactType());
    EXPECT_EQ(held.get(), static_cast<IDispatch *>(artifactType.get()));

    try {
      document.getArtifactMember("Missing");
      ADD_FAILURE() << "a missing member must raise the COM error";
    } catch (const ComError &error) {
      EXPECT_EQ(error.Error(), E_INVALIDARG);
      EXPECT_EQ(error.Description(), u"No member Missing");
    }

    const KivoClass plain = KivoDomain(&repository).getClass("Plain", status);
    // Without an artifact type the answer is null and not an error, so callers must check before
    // use.
    EXPECT_EQ(plain.getArtifactMember("Title"), nullptr);
    EXPECT_EQ(plain.getArtifactType(), nullptr);
  }
  // The inner block has ended, so the repository and the pointers held there are gone and must
  // have released what they took.
  EXPECT_EQ(references(artifactType.get()), unheld);
}

} // namespace
