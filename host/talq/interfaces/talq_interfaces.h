// The interfaces of the repository data-source layer that the add-in's repository domains call:
// the session and the data-source types it offers, artifacts with their types, locators,
// members, filters, viewers and images, and the collections of each. The session class is
// created through the registry from "TALQCore.Session".
#pragma once

#include "host/com/dispatch.h"

namespace host::talq {

using namespace host::com;

inline constexpr char16_t kSessionProgId[] = u"TALQCore.Session";
inline constexpr CLSID CLSID_TALQSession = makeGuid("{4D2F9A61-7C3B-4E85-9B10-6A2C5E8F3D47}");

// Locator modes: 1 names an artifact by its identity, 2 by the keys a user gives.
inline constexpr LONG kIdentityLocator = 1;
inline constexpr LONG kKeyLocator = 2;

// Kinds of locator arguments: 1 a file name, 6 the user name, 7 the password, 0 anything else.
inline constexpr LONG kPlainArgument = 0;
inline constexpr LONG kFileArgument = 1;
inline constexpr LONG kUserNameArgument = 6;
inline constexpr LONG kPasswordArgument = 7;

// Relationship cardinalities.
inline constexpr LONG kUnaryRelationship = 0;
inline constexpr LONG kNaryRelationship = 1;

// Change codes of a container.
inline constexpr LONG kNoChange = 0;
inline constexpr LONG kDataChanged = 1;
inline constexpr LONG kSchemaChanged = 3;

// The only text an artifact gives by number: 1, its identity within the process.
inline constexpr LONG kIdentityText = 1;

struct TALQSession;
struct TALQDataSourceType;
struct TALQDataSourceTypes;
struct TALQArtifact;
struct TALQArtifactType;
struct TALQArtifactTypes;
struct TALQArtifactCollection;
struct TALQArtifactEnumerator;
struct TALQContainerStatus;
struct TALQLocator;
struct TALQLocatorSource;
struct TALQLocatorArgument;
struct TALQLocatorArguments;
struct TALQAttributeMember;
struct TALQAttributeMembers;
struct TALQRelationshipMember;
struct TALQRelationshipMembers;
struct TALQFilter;
struct TALQSecondQuery;
struct TALQViewer;
struct TALQImageFormat;
struct TALQImageFormats;

struct TALQSession : IDispatch {
  static constexpr IID iid = makeGuid("{ED2DCDC8-2828-445F-B8D5-9FF26D6A06E5}");
  virtual HRESULT get_DataSourceTypes(TALQDataSourceTypes **types) = 0;
  // S_FALSE and null when the locator is sound but names no artifact; E_PENDING when the
  // repository needs a login and none was given, E_ACCESSDENIED when the one given is refused.
  virtual HRESULT Open(BSTR locatorText, TALQArtifact **artifact) = 0;
};

struct TALQDataSourceType : IDispatch {
  static constexpr IID iid = makeGuid("{11083886-2019-4ABB-A1C9-B52ADA23BBE2}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_Description(BSTR *description) = 0;
  virtual HRESULT get_ArtifactTypes(TALQArtifactTypes **types) = 0;
};

struct TALQArtifact : IDispatch {
  static constexpr IID iid = makeGuid("{8A1AED29-A293-4C3E-BDA2-4408639A6E28}");
  virtual HRESULT get_DataSourceType(TALQDataSourceType **type) = 0;
  // Null at the top of the containment.
  virtual HRESULT get_Parent(TALQArtifact **parent) = 0;
  virtual HRESULT get_ArtifactType(TALQArtifactType **type) = 0;
  // Every artifact type of the artifact's repository.
  virtual HRESULT get_ArtifactTypes(TALQArtifactTypes **types) = 0;
  virtual HRESULT GetLocator(LONG mode, TALQLocator **locator) = 0;
  virtual HRESULT GetText(LONG which, BSTR *text) = 0;
  // Null for artifacts that are not a repository's top container.
  virtual HRESULT get_ContainerStatus(TALQContainerStatus **status) = 0;
  // Null when the artifact's type has no viewer.
  virtual HRESULT get_Viewer(TALQViewer **viewer) = 0;
  virtual HRESULT get_Name(BSTR *name) = 0;
  // VT_EMPTY when the artifact holds no value for the member.
  virtual HRESULT GetValue(TALQAttributeMember *member, VARIANT *value) = 0;
  virtual HRESULT GetRelatedArtifacts(TALQRelationshipMember *member, TALQFilter *filter,
                                      LONG flags, TALQArtifactCollection **related) = 0;
  // Writes the image the request names (a property-bag text) and answers where and how big.
  virtual HRESULT GetImage(TALQImageFormat *format, BSTR request, BSTR *answer) = 0;
};

struct TALQContainerStatus : IDispatch {
  static constexpr IID iid = makeGuid("{675CBF5F-46D4-41B3-B34A-7AFE7C7708BE}");
  virtual HRESULT get_Changed(VARIANT_BOOL *changed) = 0;
  // Takes the repository as it is now as seen: Changed answers false until it changes again.
  virtual HRESULT Acknowledge() = 0;
  virtual HRESULT get_ChangeCode(LONG *code) = 0;
};

struct TALQArtifactType : IDispatch {
  static constexpr IID iid = makeGuid("{340A54A4-8AB5-408B-A627-D4AF9DB4FD39}");
  virtual HRESULT NewLocator(LONG mode, TALQLocator **locator) = 0;
  virtual HRESULT get_AttributeMembers(TALQAttributeMembers **members) = 0;
  virtual HRESULT GetRelationshipMembers(LONG flags, TALQRelationshipMembers **members) = 0;
  // Null for a type without a base type.
  virtual HRESULT get_ParentType(TALQArtifactType **parent) = 0;
  virtual HRESULT get_ImageFormats(TALQImageFormats **formats) = 0;
  virtual HRESULT get_Name(BSTR *name) = 0;
};

struct TALQLocatorSource : IDispatch {
  static constexpr IID iid = makeGuid("{905F31D7-E7D5-4585-A3B5-29F1FAA346DA}");
  virtual HRESULT get_Name(BSTR *name) = 0;
};

struct TALQLocator : IDispatch {
  static constexpr IID iid = makeGuid("{869E858D-AFD0-4FA5-B2FB-AB6036953F3A}");
  virtual HRESULT get_Source(TALQLocatorSource **source) = 0;
  // The locator of the container; null at the top. It shares its arguments with this one.
  virtual HRESULT get_Parent(TALQLocator **parent) = 0;
  virtual HRESULT GetText(LONG mode, BSTR *text) = 0;
  virtual HRESULT get_Arguments(TALQLocatorArguments **arguments) = 0;
};

struct TALQLocatorArgument : IDispatch {
  static constexpr IID iid = makeGuid("{CA2E5C01-1BF3-4C67-B989-DFAE1194B065}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  // The artifact type the argument belongs to.
  virtual HRESULT get_TypeName(BSTR *name) = 0;
  virtual HRESULT get_IsKey(VARIANT_BOOL *key) = 0;
  virtual HRESULT get_Value(VARIANT *value) = 0;
  virtual HRESULT put_Value(VARIANT value) = 0;
  virtual HRESULT get_DefaultValue(VARIANT *value) = 0;
  virtual HRESULT get_Kind(LONG *kind) = 0;
};

struct TALQAttributeMember : IDispatch {
  static constexpr IID iid = makeGuid("{3326D2C5-1C33-476D-BC5C-AF21EAD4BD8F}");
  virtual HRESULT get_Name(BSTR *name) = 0;
};

struct TALQSecondQuery : IDispatch {
  static constexpr IID iid = makeGuid("{523733AC-7A3B-4FF4-835D-52FFD41B5789}");
  virtual HRESULT get_Text(BSTR *text) = 0;
  virtual HRESULT put_Text(BSTR text) = 0;
};

struct TALQRelationshipMember : IDispatch {
  static constexpr IID iid = makeGuid("{788B95B4-9A15-4F5C-AD62-D04F2F056F62}");
  virtual HRESULT get_Cardinality(LONG *cardinality) = 0;
  virtual HRESULT get_TargetType(TALQArtifactType **type) = 0;
  // A new, empty filter on every call, so that one query's terms never reach the next.
  virtual HRESULT get_Filter(TALQFilter **filter) = 0;
  virtual HRESULT get_SecondQuery(TALQSecondQuery **query) = 0;
  virtual HRESULT get_Name(BSTR *name) = 0;
};

// A query filter: a group of kind "and" or "or" over terms and inner groups. Its text is
// "and(...)" / "or(...)" over the members, a term "term(name,op,\"value\")".
struct TALQFilter : IDispatch {
  static constexpr IID iid = makeGuid("{234914BB-B24A-4A38-8AA3-9ACB2E7AED6C}");
  virtual HRESULT get_Text(BSTR *text) = 0;
  // Replaces the whole filter by the one the text describes; E_INVALIDARG for a bad text.
  virtual HRESULT put_Text(BSTR text) = 0;
  // orGroup: 1 when the new group's members combine with Or, 0 for And.
  virtual HRESULT AddGroup(LONG orGroup, TALQFilter **group) = 0;
  // Operators: 0 == 1 != 2 < 3 <= 4 > 5 >= 6 matches 7 does not match (POSIX extended
  // regular expressions), 10 in a list ("a, b"), 12 of the class named by the value (empty
  // name). The term handed back may be null; callers release it at once.
  virtual HRESULT AddTerm(BSTR name, LONG op, VARIANT value, IUnknown **term) = 0;
  virtual HRESULT RemoveGroup(TALQFilter *group) = 0;
};

struct TALQArtifactEnumerator : IDispatch {
  static constexpr IID iid = makeGuid("{F4BD3A7B-0A27-4DE5-AF72-2F6705CCC02F}");
  virtual HRESULT HasNext(VARIANT_BOOL *more) = 0;
  virtual HRESULT Next(TALQArtifact **artifact) = 0;
};

struct TALQViewer : IDispatch {
  static constexpr IID iid = makeGuid("{FCB875BA-DABB-489A-B103-54A73F4EC98C}");
  virtual HRESULT CanShow(TALQArtifact *artifact, VARIANT_BOOL *can) = 0;
  // S_OK when shown, S_FALSE when the artifact's document could not be opened.
  virtual HRESULT Show(TALQArtifact *artifact) = 0;
};

struct TALQImageFormat : IDispatch {
  static constexpr IID iid = makeGuid("{02BC5282-8F21-4E6A-8DD0-01024664CF4D}");
  virtual HRESULT get_Name(BSTR *name) = 0;
};

// Collections: items by a 0-based VT_I4 index (attribute members also by name).
template <class Item> struct TALQCollection : IDispatch {
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT get_Item(VARIANT index, Item **item) = 0;
};

struct TALQDataSourceTypes : TALQCollection<TALQDataSourceType> {
  static constexpr IID iid = makeGuid("{D2AC1075-0733-441D-BF8E-AEB4F2424ED0}");
};
struct TALQArtifactTypes : TALQCollection<TALQArtifactType> {
  static constexpr IID iid = makeGuid("{83B41874-DC88-4AF3-BAED-F9DBD992A6FA}");
};
struct TALQAttributeMembers : TALQCollection<TALQAttributeMember> {
  static constexpr IID iid = makeGuid("{BB477F90-1709-40A2-9A29-245AF80316B5}");
};
struct TALQLocatorArguments : TALQCollection<TALQLocatorArgument> {
  static constexpr IID iid = makeGuid("{72216C66-48F0-429E-8DF1-84478AA4A7E8}");
};
struct TALQRelationshipMembers : TALQCollection<TALQRelationshipMember> {
  static constexpr IID iid = makeGuid("{CF445AD0-2CB1-4F99-98CC-8ACC1AAE055D}");
};
struct TALQImageFormats : TALQCollection<TALQImageFormat> {
  static constexpr IID iid = makeGuid("{57C73296-E44A-4F6A-98C7-8A8A2837C254}");
};
struct TALQArtifactCollection : TALQCollection<TALQArtifact> {
  static constexpr IID iid = makeGuid("{BFD36AB3-B1AA-4F7B-AD50-EE3F90AF8BB2}");
  virtual HRESULT GetEnumerator(TALQArtifactEnumerator **enumerator) = 0;
};

} // namespace host::talq
