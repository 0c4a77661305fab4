// Comments and Comment: the document's comments in mark order, or those whose mark lies in a
// range; a comment's initials, text, reference mark and scope.
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"

namespace host::word::automation {

namespace {

// Serves a document's comments to COM callers, either all of them or those a fixed range selects.
// The collection turns its 1-based index into a document-wide one and hands out objects that keep
// the comment's id. Each such object finds its comment again by id on every call, so it survives
// insertions and deletions around it and fails with kObjectDeleted once its own comment is gone.
// New comments take their author, initials and time from the engine's session.
class CommentObject final : public WordObject<Comment> {
public:
  CommentObject(DocumentRef document, std::uint64_t id) : ref_(std::move(document)), id_(id) {}

  HRESULT get_Initial(BSTR *initials) override {
    return member([&] { putText(initials, comment().initials); });
  }
  HRESULT put_Initial(BSTR initials) override {
    return member([&] { ref_.model().setCommentInitials(comment(), textOf(initials)); });
  }
  HRESULT get_Author(BSTR *author) override {
    return member([&] { putText(author, comment().author); });
  }
  // Counts within the whole document, even when the object came from a range's collection.
  HRESULT get_Index(LONG *index) override {
    return member([&] { slot(index) = static_cast<LONG>(ref_.model().commentIndex(comment())); });
  }
  HRESULT get_Range(Range **range) override {
    return member([&] { putObject(range, makeCommentTextRange(ref_, comment())); });
  }
  HRESULT get_Reference(Range **range) override {
    return member([&] {
      const Position mark = ref_.model().commentMark(comment());
      // The reference mark takes up one character, so its range runs from mark to mark + 1.
      putObject(range, makeRange(ref_, StoryKind::Main, {mark, mark + 1}));
    });
  }
  HRESULT get_Scope(Range **range) override {
    return member([&] {
      putObject(range, makeRange(ref_, StoryKind::Main, ref_.model().commentScope(comment())));
    });
  }
  HRESULT Delete() override {
    return member([&] { ref_.model().deleteComment(comment()); });
  }

private:
  // The reference is meant for the current member call; callers fetch it anew each time instead of
  // storing it.
  ModelComment &comment() const {
    ModelComment *found = ref_.model().commentById(id_);
    if (found == nullptr) {
      fail(kObjectDeleted, u"Object has been deleted.");
    }
    return *found;
  }
  DocumentRef ref_;
  std::uint64_t id_;
};

class CommentsObject final : public WordObject<Comments> {
public:
  // Without a range the collection covers the whole document. A given range is kept as a copy of
  // its positions, while the comments in it are worked out again on each call.
  CommentsObject(DocumentRef document, std::optional<TextRange> within)
      : ref_(std::move(document)), within_(within) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(span().second); });
  }
  HRESULT Item(LONG Index, Comment **comment) override {
    return member([&] {
      auto [first, count] = span();
      if (Index < 1 || static_cast<std::size_t>(Index) > count) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      // Both numbers are 1-based, hence the minus one. If the range's first comment is the
      // document's fourth, Item(2) asks for 4 + 2 - 1 = 5.
      ModelComment &found = ref_.model().commentByIndex(first + Index - 1);
      putObject(comment, makeComment(ref_, found));
    });
  }
  // The mark goes right after the range, which becomes the scope; the initials are the
  // user's initials of the moment.
  HRESULT Add(Range *Range, VARIANT *Text, Comment **comment) override {
    return member([&] {
      // The scope comes from the argument alone and within_ is not consulted, so a collection made
      // for one range can add a comment outside it, which its own Count may then not include.
      TextRange scope = rangeArgument(Range, ref_);
      const EditingSession &user = ref_.engine->session;
      // Omitted text gives an empty comment. Name and initials are handed over now, and clock() is
      // called once per added comment.
      ModelComment &added = ref_.model().addComment(scope, optionalText(Text).value_or(u""),
                                                    user.userInitials, user.userName, user.clock());
      putObject(comment, makeComment(ref_, added));
    });
  }

private:
  // The 1-based index of the first comment and the count.
  std::pair<std::size_t, std::size_t> span() const {
    // Worked out afresh for Count and Item alike, so neither relies on a number that an edit has
    // made stale.
    ModelDocument &model = ref_.model();
    if (!within_) {
      return {1, model.commentCount()};
    }
    return model.commentsIn(*within_);
  }
  DocumentRef ref_;
  std::optional<TextRange> within_;
};

} // namespace

template <> const MemberTable<Comments> &memberTable<Comments>() {
  static const MemberTable<Comments> table{
      property<&Comments::get_Count>(u"Count"),
      function<&Comments::Item>(u"Item"),
      function<&Comments::Add>(u"Add"),
  };
  return table;
}

// Initial is the one property with a setter; late-bound assignment to any other member here fails
// with DISP_E_MEMBERNOTFOUND.
template <> const MemberTable<Comment> &memberTable<Comment>() {
  using C = Comment;
  static const MemberTable<C> table{
      property<&C::get_Initial, &C::put_Initial>(u"Initial"),
      property<&C::get_Author>(u"Author"),
      property<&C::get_Index>(u"Index"),
      property<&C::get_Range>(u"Range"),
      property<&C::get_Reference>(u"Reference"),
      property<&C::get_Scope>(u"Scope"),
      statement<&C::Delete>(u"Delete"),
  };
  return table;
}

ComPtr<Comments> makeComments(DocumentRef document, std::optional<TextRange> within) {
  return makeComObject<CommentsObject>(std::move(document), within);
}

// Takes just the id from the comment, so the reference need not outlive this call.
ComPtr<Comment> makeComment(DocumentRef document, const ModelComment &comment) {
  return makeComObject<CommentObject>(std::move(document), comment.id);
}

} // namespace host::word::automation
