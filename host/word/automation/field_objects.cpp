// Fields, Field, Hyperlinks, Hyperlink, TablesOfContents and TableOfContents: the fields of the
// main story in begin order, those of a range, and the kinds of field Word lists apart.
#include "host/word/automation/field_editing.h"
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"

namespace host::word::automation {

namespace {

// Finds the field by id at each use, so an object whose field has been deleted fails with a clear
// error instead of following a dead pointer. Use the reference at once and do not keep it across
// edits.
ModelField &liveField(const DocumentRef &ref, std::uint64_t id) {
  ModelField *found = ref.model().fieldById(id);
  if (found == nullptr) {
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  return *found;
}

[[noreturn]] void noSuchItem() {
  fail(kNoSuchMember, u"The requested member of the collection does not exist.");
}

// Keeps the field's id and not its position or address, so edits elsewhere in the document do not
// make it mean another field.
class FieldObject final : public WordObject<Field> {
public:
  FieldObject(DocumentRef document, std::uint64_t id) : ref_(std::move(document)), id_(id) {}

  HRESULT get_Type(LONG *type) override {
    return member([&] { slot(type) = ref_.model().fieldType(field()); });
  }
  // The code lies between the begin mark and the separator, or the end mark when there is no
  // separator, which a negative position shows. With begin 10, separator 18 and end 25 the range
  // is {11, 18}; without the separator it is {11, 25}.
  HRESULT get_Code(Range **code) override {
    return member([&] {
      FieldBounds bounds = ref_.model().fieldBounds(field());
      Position codeEnd = bounds.separator >= 0 ? bounds.separator : bounds.end;
      putObject(code, makeRange(ref_, StoryKind::Main, {bounds.begin + 1, codeEnd}));
    });
  }
  // The result runs from just after the separator up to the end mark: separator 18 and end 25 give
  // {19, 25}. A field without a separator has no result, so the range is empty and stands at the
  // end mark, {25, 25}.
  HRESULT get_Result(Range **result) override {
    return member([&] {
      FieldBounds bounds = ref_.model().fieldBounds(field());
      Position from = bounds.separator >= 0 ? bounds.separator + 1 : bounds.end;
      putObject(result, makeRange(ref_, StoryKind::Main, {from, bounds.end}));
    });
  }
  HRESULT Select() override {
    return member([&] {
      // The field is looked up before the document is activated, so a deleted field fails without
      // changing which document is active.
      TextRange whole = ref_.model().fieldRange(field());
      ref_.engine->activate(ref_.shared());
      selectRange(ref_, whole);
    });
  }
  // After the model drops the field its id is no longer found, so further calls on this object
  // fail in liveField.
  HRESULT Delete() override {
    return member([&] { ref_.model().deleteField(field()); });
  }
  HRESULT Update(VARIANT_BOOL *updated) override {
    return member([&] { slot(updated) = fromBool(updateOneField(ref_, field())); });
  }

private:
  ModelField &field() const { return liveField(ref_, id_); }
  DocumentRef ref_;
  std::uint64_t id_;
};

// Covers the whole main story, or a range fixed when the collection was made. The list is rebuilt
// at each call, so numbers shift when fields are added or deleted, while Field objects already
// handed out keep their field.
class FieldsObject final : public WordObject<Fields> {
public:
  FieldsObject(DocumentRef document, std::optional<TextRange> within)
      : ref_(std::move(document)), within_(within) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(list().size()); });
  }
  HRESULT Item(LONG Index, Field **field) override {
    return member([&] {
      std::vector<ModelField *> fields = list();
      if (Index < 1 || static_cast<std::size_t>(Index) > fields.size()) {
        noSuchItem();
      }
      putObject(field, makeField(ref_, *fields[static_cast<std::size_t>(Index) - 1]));
    });
  }
  // A type that was not given becomes wdFieldEmpty, but a text that was not given stays absent and
  // is not turned into empty text. The collection's own range plays no part, so a field added
  // outside it does not show up in Count.
  HRESULT Add(Range *Range, VARIANT *Type, VARIANT *Text, VARIANT *PreserveFormatting,
              Field **field) override {
    return member([&] {
      TextRange target = rangeArgument(Range, ref_);
      ModelField &added = addNewField(ref_, target, longOr(Type, wdFieldEmpty), optionalText(Text),
                                      optionalBool(PreserveFormatting).value_or(false));
      putObject(field, makeField(ref_, added));
    });
  }
  HRESULT Update(LONG *failed) override {
    return member([&] {
      // A collection without a range updates from 0 to the model's current length, which is read
      // at the time of the call.
      updateFieldsOf(ref_, within_.value_or(TextRange{0, ref_.model().length()}));
      slot(failed) = 0;
    });
  }

private:
  // The pointers lead into the model, so they serve only the current call and must not be kept
  // across an edit.
  std::vector<ModelField *> list() const {
    ModelDocument &model = ref_.model();
    if (within_) {
      return model.fieldsIn(*within_);
    }
    std::vector<ModelField *> all;
    // The model numbers its fields from 1, so the loop includes fieldCount() itself.
    for (std::size_t i = 1; i <= model.fieldCount(); ++i) {
      all.push_back(&model.fieldByIndex(i));
    }
    return all;
  }
  DocumentRef ref_;
  std::optional<TextRange> within_;
};

// A hyperlink is a field of the document, held by id like FieldObject; its address is not stored
// here.
class HyperlinkObject final : public WordObject<Hyperlink> {
public:
  HyperlinkObject(DocumentRef document, std::uint64_t id) : ref_(std::move(document)), id_(id) {}

  HRESULT get_Address(BSTR *address) override {
    return member([&] { putText(address, target().address); });
  }
  HRESULT get_SubAddress(BSTR *subAddress) override {
    return member([&] { putText(subAddress, target().subAddress); });
  }
  // Covers the text shown for the link, without the field code: the part after the separator, or
  // an empty range at the end mark if there is no separator.
  HRESULT get_Range(Range **range) override {
    return member([&] {
      FieldBounds bounds = ref_.model().fieldBounds(liveField(ref_, id_));
      Position from = bounds.separator >= 0 ? bounds.separator + 1 : bounds.end;
      putObject(range, makeRange(ref_, StoryKind::Main, {from, bounds.end}));
    });
  }
  HRESULT Delete() override {
    return member([&] { ref_.model().deleteField(liveField(ref_, id_)); });
  }

private:
  // The target is read out of the field code at each call, so both address getters follow a change
  // to the code.
  ModelDocument::HyperlinkTarget target() const {
    return ModelDocument::hyperlinkTarget(ref_.model().fieldCode(liveField(ref_, id_)));
  }
  DocumentRef ref_;
  std::uint64_t id_;
};

class HyperlinksObject final : public WordObject<Hyperlinks> {
public:
  explicit HyperlinksObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(ref_.model().hyperlinks().size()); });
  }
  // The index must be readable as a number, counted from 1 among the hyperlinks and not among all
  // fields. A missing index is reported in the same way as one out of range.
  HRESULT Item(VARIANT *Index, Hyperlink **hyperlink) override {
    return member([&] {
      std::vector<ModelField *> links = ref_.model().hyperlinks();
      std::optional<LONG> number = optionalLong(Index);
      if (!number || *number < 1 || static_cast<std::size_t>(*number) > links.size()) {
        noSuchItem();
      }
      putObject(hyperlink, object(*links[static_cast<std::size_t>(*number) - 1]));
    });
  }
  // The anchor arrives as a general object: null fails with E_POINTER, and an object without the
  // Range interface is refused as a bad parameter. Address, sub-address and screen tip become
  // empty text when not given, and the two unnamed arguments are ignored.
  HRESULT Add(IDispatch *Anchor, VARIANT *Address, VARIANT *SubAddress, VARIANT *ScreenTip,
              VARIANT *, VARIANT *, Hyperlink **hyperlink) override {
    return member([&] {
      if (Anchor == nullptr) {
        raiseComError(E_POINTER);
      }
      ComPtr<Range> range;
      if (FAILED(Anchor->QueryInterface(Range::iid, range.putVoid()))) {
        fail(kBadParameter, u"The anchor of a hyperlink must be a Range.");
      }
      TextRange anchor = rangeArgument(range.get(), ref_);
      ModelField &added = ref_.model().addHyperlink(anchor, optionalText(Address).value_or(u""),
                                                    optionalText(SubAddress).value_or(u""),
                                                    optionalText(ScreenTip).value_or(u""));
      putObject(hyperlink, object(added));
    });
  }

private:
  // Only the id is taken from the field, so the object does not depend on the field staying at the
  // same address.
  ComPtr<Hyperlink> object(const ModelField &field) const {
    return makeComObject<HyperlinkObject>(ref_, field.id);
  }
  DocumentRef ref_;
};

// A table of contents is a TOC field; its entries are what the field last showed.
class TableOfContentsObject final : public WordObject<TableOfContents> {
public:
  TableOfContentsObject(DocumentRef document, std::uint64_t id)
      : ref_(std::move(document)), id_(id) {}
  // The interface has no out parameter for the outcome, so the bool from updateOneField is
  // dropped. A table whose field was deleted still fails, in liveField.
  HRESULT Update() override {
    return member([&] { updateOneField(ref_, liveField(ref_, id_)); });
  }
  // The range holds the entries without the field code, and it is empty when the field has no
  // separator.
  HRESULT get_Range(Range **range) override {
    return member([&] {
      FieldBounds bounds = ref_.model().fieldBounds(liveField(ref_, id_));
      Position from = bounds.separator >= 0 ? bounds.separator + 1 : bounds.end;
      putObject(range, makeRange(ref_, StoryKind::Main, {from, bounds.end}));
    });
  }

private:
  DocumentRef ref_;
  std::uint64_t id_;
};

// Picks the tables of contents out of the document's fields at each call, so it needs no list that
// would have to follow edits.
class TablesOfContentsObject final : public WordObject<TablesOfContents> {
public:
  explicit TablesOfContentsObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(list().size()); });
  }
  HRESULT Item(LONG Index, TableOfContents **table) override {
    return member([&] {
      std::vector<ModelField *> tables = list();
      if (Index < 1 || static_cast<std::size_t>(Index) > tables.size()) {
        noSuchItem();
      }
      putObject(table, ComPtr<TableOfContents>(makeComObject<TableOfContentsObject>(
                           ref_, tables[static_cast<std::size_t>(Index) - 1]->id)));
    });
  }

private:
  // Keeps the model's field order, and the numbering counts matching fields only. If fields 2 and
  // 5 are tables of contents, Item(1) gives field 2 and Item(2) gives field 5.
  std::vector<ModelField *> list() const {
    ModelDocument &model = ref_.model();
    std::vector<ModelField *> tables;
    for (std::size_t i = 1; i <= model.fieldCount(); ++i) {
      ModelField &field = model.fieldByIndex(i);
      if (model.fieldType(field) == field_type::TableOfContents) {
        tables.push_back(&field);
      }
    }
    return tables;
  }
  DocumentRef ref_;
};

} // namespace

// As with the other member tables here, this is built once on first use and then shared.
template <> const MemberTable<Fields> &memberTable<Fields>() {
  static const MemberTable<Fields> table{
      property<&Fields::get_Count>(u"Count"),
      function<&Fields::Item>(u"Item"),
      function<&Fields::Add>(u"Add"),
      function<&Fields::Update>(u"Update"),
  };
  return table;
}

template <> const MemberTable<Field> &memberTable<Field>() {
  static const MemberTable<Field> table{
      property<&Field::get_Type>(u"Type"),     property<&Field::get_Code>(u"Code"),
      property<&Field::get_Result>(u"Result"), statement<&Field::Select>(u"Select"),
      statement<&Field::Delete>(u"Delete"),    function<&Field::Update>(u"Update"),
  };
  return table;
}

template <> const MemberTable<Hyperlinks> &memberTable<Hyperlinks>() {
  static const MemberTable<Hyperlinks> table{
      property<&Hyperlinks::get_Count>(u"Count"),
      function<&Hyperlinks::Item>(u"Item"),
      function<&Hyperlinks::Add>(u"Add"),
  };
  return table;
}

template <> const MemberTable<Hyperlink> &memberTable<Hyperlink>() {
  static const MemberTable<Hyperlink> table{
      property<&Hyperlink::get_Address>(u"Address"),
      property<&Hyperlink::get_SubAddress>(u"SubAddress"),
      property<&Hyperlink::get_Range>(u"Range"),
      statement<&Hyperlink::Delete>(u"Delete"),
  };
  return table;
}

template <> const MemberTable<TablesOfContents> &memberTable<TablesOfContents>() {
  static const MemberTable<TablesOfContents> table{
      property<&TablesOfContents::get_Count>(u"Count"),
      function<&TablesOfContents::Item>(u"Item"),
  };
  return table;
}

template <> const MemberTable<TableOfContents> &memberTable<TableOfContents>() {
  static const MemberTable<TableOfContents> table{
      statement<&TableOfContents::Update>(u"Update"),
      property<&TableOfContents::get_Range>(u"Range"),
  };
  return table;
}

ComPtr<Fields> makeFields(DocumentRef document, std::optional<TextRange> within) {
  return makeComObject<FieldsObject>(std::move(document), within);
}
// The field is needed only during the call, since its id is what the new object keeps.
ComPtr<Field> makeField(DocumentRef document, const ModelField &field) {
  return makeComObject<FieldObject>(std::move(document), field.id);
}
ComPtr<Hyperlinks> makeHyperlinks(DocumentRef document) {
  return makeComObject<HyperlinksObject>(std::move(document));
}
ComPtr<TablesOfContents> makeTablesOfContents(DocumentRef document) {
  return makeComObject<TablesOfContentsObject>(std::move(document));
}

} // namespace host::word::automation
