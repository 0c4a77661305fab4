// The Office DocumentProperties and DocumentProperty objects of a document: built-in
// properties by Office's numbers or names, and custom properties by name or order.
//
// A built-in property the document has no value for reads as empty text, except a date, whose
// reading fails as Office's does.
#include "host/com/variant_date.h"
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"

#include <array>

namespace host::word::automation {

using StoredProperty = host::word::DocumentProperty;

namespace {

// The number is both Office's index and the key of the stored value in the model. The type decides
// how a new value is converted and what reading gives when nothing is stored.
struct BuiltInName {
  int number;
  std::u16string_view name;
  int type;
};

// Entry n must stand at index n - 1, because builtIn() indexes by number and get_Item accepts 1 up
// to the array's size. Creation Date, number 11, is element 10. A gap or a change of order would
// pair numbers with the wrong names and types.
constexpr std::array<BuiltInName, 14> kBuiltIn{{
    {1, u"Title", msoPropertyTypeString},
    {2, u"Subject", msoPropertyTypeString},
    {3, u"Author", msoPropertyTypeString},
    {4, u"Keywords", msoPropertyTypeString},
    {5, u"Comments", msoPropertyTypeString},
    {6, u"Template", msoPropertyTypeString},
    {7, u"Last Author", msoPropertyTypeString},
    {8, u"Revision Number", msoPropertyTypeString},
    {9, u"Application Name", msoPropertyTypeString},
    {10, u"Last Print Date", msoPropertyTypeDate},
    {11, u"Creation Date", msoPropertyTypeDate},
    {12, u"Last Save Time", msoPropertyTypeDate},
    {13, u"Total Editing Time", msoPropertyTypeNumber},
    {14, u"Number of Pages", msoPropertyTypeNumber},
}};

// Ignores case for A to Z only, so "title" matches "Title" but "É" does not match "é". The size
// test comes first because the loop indexes b by the length of a.
bool sameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

[[noreturn]] void noSuchProperty() {
  fail(E_INVALIDARG, u"The document has no property of that name or number.");
}

// The variant's type follows the kind of value that is stored, and the declared property type is
// consulted only for the last case.
Variant variantOf(const StoredProperty &property) {
  return std::visit(
      [&](const auto &value) -> Variant {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::u16string>) {
          return Variant(std::u16string_view(value));
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          return Variant(static_cast<LONG>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
          return Variant(value);
        } else {
          // Dates and floating-point values are stored as the same kind of number, so the declared
          // type tells them apart. A stored 2.5 is noon on 1 January 1900 as a date, and plain 2.5
          // otherwise.
          return property.type == msoPropertyTypeDate ? Variant::fromDate(value) : Variant(value);
        }
      },
      property.value);
}

// The reverse of variantOf: the declared type, not the type of the incoming variant, decides what
// is stored, so a property keeps its type when it is given a new value. Types not listed are
// stored as text.
PropertyValue valueOf(const VARIANT &given, int type) {
  Variant value(given);
  switch (type) {
  case msoPropertyTypeNumber:
    return static_cast<std::int32_t>(value.as(VT_I4).lVal);
  case msoPropertyTypeBoolean:
    return value.as(VT_BOOL).boolVal != VARIANT_FALSE;
  case msoPropertyTypeDate:
    return value.as(VT_DATE).date;
  case msoPropertyTypeFloat:
    return value.as(VT_R8).dblVal;
  default:
    return std::u16string(bstrView(value.as(VT_BSTR).bstrVal));
  }
}

// Stands for a built-in property by number or a custom one by name, and finds the stored value
// again at each call. A pointer into the custom list would not do, since adding or deleting
// entries can move the others.
class PropertyObject final : public WordObject<DocumentProperty> {
public:
  PropertyObject(DocumentRef document, int builtInNumber, std::u16string customName)
      : ref_(std::move(document)), number_(builtInNumber), name_(std::move(customName)) {}

  HRESULT get_Name(LCID, BSTR *name) override {
    return member([&] { putText(name, number_ != 0 ? builtIn().name : custom().name); });
  }
  // A built-in string with no stored value reads as empty text, but a date or a number such as
  // Number of Pages fails. A custom property has a value from the moment it is added, so it needs
  // no such case.
  HRESULT get_Value(LCID, VARIANT *value) override {
    return member([&] {
      VARIANT &out = slot(value);
      if (number_ == 0) {
        // detach() passes ownership of the value to the caller's variant; otherwise the temporary
        // would free a string that the caller still holds.
        out = variantOf(custom()).detach();
        return;
      }
      const BuiltInName &known = builtIn();
      auto &stored = ref_.model().properties.builtIn;
      auto found = stored.find(number_);
      if (found != stored.end()) {
        out = variantOf(found->second).detach();
      } else if (known.type == msoPropertyTypeString) {
        out = Variant(u"").detach();
      } else {
        fail(E_FAIL, u"The document has no value for this property.");
      }
    });
  }
  // The document is marked as changed last, so a value that cannot be converted leaves its saved
  // state alone.
  HRESULT put_Value(LCID, VARIANT value) override {
    return member([&] {
      if (number_ == 0) {
        StoredProperty &property = custom();
        property.value = valueOf(value, property.type);
      } else {
        const BuiltInName &known = builtIn();
        // The new value is converted before the map entry is created, so a failed conversion does
        // not leave an empty entry behind.
        ref_.model().properties.builtIn[number_] =
            StoredProperty{std::u16string(known.name), known.type, valueOf(value, known.type)};
      }
      ref_.model().setSaved(false);
    });
  }
  HRESULT get_Type(LCID, LONG *type) override {
    return member([&] { slot(type) = number_ != 0 ? builtIn().type : custom().type; });
  }
  HRESULT Delete() override {
    return member([&] {
      if (number_ != 0) {
        fail(E_FAIL, u"Built-in properties cannot be deleted.");
      }
      auto &list = ref_.model().properties.custom;
      // custom() returns a reference into the vector, so its distance from data() is the index to
      // erase: the second entry gives 1. If the property is already gone, custom() fails before
      // anything is erased.
      list.erase(list.begin() + (&custom() - list.data()));
      ref_.model().setSaved(false);
    });
  }

private:
  // Call this only when number_ is not 0, as 0 would index far outside the array. The model is
  // fetched first and dropped, so the table is not read for a reference that cannot yield a model.
  const BuiltInName &builtIn() const {
    ref_.model();
    return kBuiltIn[static_cast<std::size_t>(number_) - 1];
  }
  // Returns the first entry whose name matches, which is enough because Add refuses duplicates.
  // The reference holds until the custom list changes. A wrapper whose property was deleted fails
  // here, but finds a property added later under the same name.
  StoredProperty &custom() const {
    for (StoredProperty &property : ref_.model().properties.custom) {
      if (sameName(property.name, name_)) {
        return property;
      }
    }
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  DocumentRef ref_;
  int number_; // 0 for a custom property
  std::u16string name_;
};

class PropertiesObject final : public WordObject<DocumentProperties> {
public:
  PropertiesObject(DocumentRef document, bool builtIn)
      : ref_(std::move(document)), builtIn_(builtIn) {}

  // The built-in count is the size of the table, whether or not the document has values for those
  // properties.
  HRESULT get_Count(LONG *count) override {
    return member([&] {
      slot(count) =
          static_cast<LONG>(builtIn_ ? kBuiltIn.size() : ref_.model().properties.custom.size());
    });
  }
  HRESULT get_Item(VARIANT Index, LCID, DocumentProperty **property) override {
    return member([&] {
      auto &custom = ref_.model().properties.custom;
      if (Index.vt == VT_BSTR) {
        const std::u16string_view name = bstrView(Index.bstrVal);
        if (builtIn_) {
          for (const BuiltInName &known : kBuiltIn) {
            if (sameName(known.name, name)) {
              putObject(property, object(known.number, {}));
              return;
            }
          }
        } else {
          for (const StoredProperty &entry : custom) {
            if (sameName(entry.name, name)) {
              putObject(property, object(0, entry.name));
              return;
            }
          }
        }
        // This does not return, so text that matches no name is not tried as a number.
        noSuchProperty();
      }
      const LONG number = Variant(Index).as(VT_I4).lVal;
      const std::size_t count = builtIn_ ? kBuiltIn.size() : custom.size();
      if (number < 1 || static_cast<std::size_t>(number) > count) {
        noSuchProperty();
      }
      // A custom position is turned into a name at once, so the property object goes on meaning
      // the same property after an earlier entry is deleted.
      putObject(property, builtIn_ ? object(number, {})
                                   : object(0, custom[static_cast<std::size_t>(number) - 1].name));
    });
  }
  // The checks and the conversion come before the list is changed, so a refused call leaves the
  // document as it was. The unnamed variant is ignored.
  HRESULT Add(BSTR Name, VARIANT_BOOL LinkToContent, VARIANT Type, VARIANT Value, VARIANT, LCID,
              DocumentProperty **property) override {
    return member([&] {
      if (builtIn_) {
        fail(E_FAIL, u"Built-in properties cannot be added.");
      }
      if (LinkToContent != VARIANT_FALSE) {
        fail(E_INVALIDARG, u"Properties linked to content are not supported.");
      }
      const std::u16string name = textOf(Name);
      auto &custom = ref_.model().properties.custom;
      for (const StoredProperty &entry : custom) {
        if (sameName(entry.name, name)) {
          fail(E_INVALIDARG, u"A property of that name exists already.");
        }
      }
      const LONG type = Variant(Type).as(VT_I4).lVal;
      // The range test works because Office numbers these types without gaps: number 1, boolean 2,
      // date 3, string 4, float 5.
      if (type < msoPropertyTypeNumber || type > msoPropertyTypeFloat) {
        fail(E_INVALIDARG, u"Unknown property type.");
      }
      custom.push_back({name, static_cast<int>(type), valueOf(Value, static_cast<int>(type))});
      ref_.model().setSaved(false);
      putObject(property, object(0, name));
    });
  }

private:
  ComPtr<DocumentProperty> object(int number, const std::u16string &name) const {
    return makeComObject<PropertyObject>(ref_, number, name);
  }
  DocumentRef ref_;
  bool builtIn_;
};

} // namespace

template <> const MemberTable<DocumentProperties> &memberTable<DocumentProperties>() {
  using P = DocumentProperties;
  static const MemberTable<P> table{
      property<&P::get_Count>(u"Count"),
      function<&P::get_Item>(u"Item"),
      function<&P::Add>(u"Add"),
  };
  return table;
}

template <> const MemberTable<DocumentProperty> &memberTable<DocumentProperty>() {
  using P = DocumentProperty;
  static const MemberTable<P> table{
      function<&P::get_Name>(u"Name"),
      property<&P::get_Value, &P::put_Value>(u"Value"),
      function<&P::get_Type>(u"Type"),
      statement<&P::Delete>(u"Delete"),
  };
  return table;
}

// Returned as IDispatch because that is the type both document getters hand out.
ComPtr<IDispatch> makeDocumentProperties(DocumentRef document, bool builtIn) {
  return ComPtr<DocumentProperties>(makeComObject<PropertiesObject>(std::move(document), builtIn));
}

} // namespace host::word::automation
