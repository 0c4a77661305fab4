// Bookmarks and Bookmark: named ranges of the main story, listed by name.
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"

namespace host::word::automation {

namespace {

// Serves a document's bookmarks to COM callers through small objects that hold a document
// reference and a name, never a pointer into the model. The collection resolves a name or a number
// to a model bookmark and hands back an object carrying its name. That object looks the name up
// again on each call, so it follows later changes and fails with kObjectDeleted once the name is
// gone. The member tables at the end publish the same methods to late-bound callers.
class BookmarkObject final : public WordObject<Bookmark> {
public:
  BookmarkObject(DocumentRef document, std::u16string name)
      : ref_(std::move(document)), name_(std::move(name)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, bookmark().name); });
  }
  HRESULT get_Start(LONG *start) override {
    return member([&] { slot(start) = static_cast<LONG>(range().start); });
  }
  HRESULT get_End(LONG *end) override {
    return member([&] { slot(end) = static_cast<LONG>(range().end); });
  }
  HRESULT get_Range(Range **range) override {
    // The parameter hides the member function of the same name, hence this->range().
    return member([&] { putObject(range, makeRange(ref_, StoryKind::Main, this->range())); });
  }
  // The document is activated before the bookmark is looked up, so a call on a deleted bookmark
  // fails with the document already brought forward.
  HRESULT Select() override {
    return member([&] {
      ref_.engine->activate(ref_.shared());
      selectRange(ref_, range());
    });
  }
  // Going through bookmark() makes a second Delete fail with kObjectDeleted.
  HRESULT Delete() override {
    return member([&] { ref_.model().deleteBookmark(bookmark().name); });
  }

private:
  // Don't keep the returned reference beyond the current member call: the next call looks it up
  // afresh. Because the name is the identity, an old object works again if a bookmark of that name
  // is added after a deletion.
  ModelBookmark &bookmark() const {
    ModelBookmark *found = ref_.model().bookmark(name_);
    if (found == nullptr) {
      fail(kObjectDeleted, u"Object has been deleted.");
    }
    return *found;
  }
  TextRange range() const { return ref_.model().bookmarkRange(bookmark()); }
  DocumentRef ref_;
  std::u16string name_;
};

// Word's rule for bookmark names: a letter first, then letters, digits and underscores, at most
// 40 characters.
bool validBookmarkName(std::u16string_view name) {
  // Any UTF-16 unit above 0x7F counts as a letter, which admits accented and non-Latin names
  // without a character table.
  auto letter = [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c > 0x7F;
  };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  // empty() has to be tested before front(), which is undefined on an empty view. The length is in
  // UTF-16 units, so a character stored as a surrogate pair uses two of the 40. "a_1" passes,
  // while "_a" and "1a" stop here.
  if (name.empty() || name.size() > 40 || !letter(name.front())) {
    return false;
  }
  for (char16_t c : name) {
    if (!letter(c) && !digit(c) && c != u'_') {
      return false;
    }
  }
  return true;
}

class BookmarksObject final : public WordObject<Bookmarks> {
public:
  explicit BookmarksObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(ref_.model().bookmarks().size()); });
  }
  HRESULT Item(VARIANT *Index, Bookmark **bookmark) override {
    return member([&] {
      ModelDocument &model = ref_.model();
      ModelBookmark *found = nullptr;
      // A string is taken as a name even when it looks like a number: "2" finds a bookmark called
      // 2, not the second one.
      if (Index != nullptr && Index->vt == VT_BSTR) {
        found = model.bookmark(optionalText(Index).value_or(u""));
      } else if (std::optional<LONG> number = optionalLong(Index)) {
        std::vector<ModelBookmark *> all = model.bookmarks();
        // The lower bound guards the subtraction below: 0 would pass the size test and then index
        // before the first element. With three bookmarks, 3 picks all[2], while 0 and 4 leave
        // found null and fail.
        if (*number >= 1 && static_cast<std::size_t>(*number) <= all.size()) {
          found = all[static_cast<std::size_t>(*number) - 1];
        }
      }
      if (found == nullptr) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      putObject(bookmark, object(found->name));
    });
  }
  // An existing name moves to the new range.
  HRESULT Add(BSTR Name, VARIANT *Range, Bookmark **bookmark) override {
    return member([&] {
      const std::u16string name = textOf(Name);
      if (!validBookmarkName(name)) {
        fail(kBadParameter, u"Bad bookmark name.");
      }
      // This is the target when Range is omitted: the new bookmark covers the current selection.
      TextRange target = selectionRange(ref_);
      if (Range != nullptr && !isMissingArgument(*Range)) {
        Variant given = Variant(*Range).as(VT_DISPATCH);
        // The qualified name is needed because the parameter Range hides the interface type.
        ComPtr<automation::Range> range;
        if (given.pdispVal == nullptr ||
            FAILED(given.pdispVal->QueryInterface(automation::Range::iid, range.putVoid()))) {
          fail(kBadParameter, u"The bookmark's range must be a Range.");
        }
        target = rangeArgument(range.get(), ref_);
      }
      ModelBookmark &added = ref_.model().addBookmark(name, target);
      putObject(bookmark, object(added.name));
    });
  }
  HRESULT Exists(BSTR Name, VARIANT_BOOL *exists) override {
    return member(
        [&] { slot(exists) = fromBool(ref_.model().bookmark(bstrView(Name)) != nullptr); });
  }

private:
  ComPtr<Bookmark> object(const std::u16string &name) const {
    return makeComObject<BookmarkObject>(ref_, name);
  }
  DocumentRef ref_;
};

} // namespace

// Item gets DISPID_VALUE and the others their position in the table, so Count is 1, Add is 3 and
// Exists is 4. Inserting an entry earlier shifts the ids after it.
template <> const MemberTable<Bookmarks> &memberTable<Bookmarks>() {
  static const MemberTable<Bookmarks> table{
      property<&Bookmarks::get_Count>(u"Count"),
      function<&Bookmarks::Item>(u"Item"),
      function<&Bookmarks::Add>(u"Add"),
      function<&Bookmarks::Exists>(u"Exists"),
  };
  return table;
}

template <> const MemberTable<Bookmark> &memberTable<Bookmark>() {
  static const MemberTable<Bookmark> table{
      property<&Bookmark::get_Name>(u"Name"),  property<&Bookmark::get_Start>(u"Start"),
      property<&Bookmark::get_End>(u"End"),    property<&Bookmark::get_Range>(u"Range"),
      statement<&Bookmark::Select>(u"Select"), statement<&Bookmark::Delete>(u"Delete"),
  };
  return table;
}

ComPtr<Bookmarks> makeBookmarks(DocumentRef document) {
  return makeComObject<BookmarksObject>(std::move(document));
}

} // namespace host::word::automation
