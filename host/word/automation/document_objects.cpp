// Documents and Document: the open documents, opening, adding, saving and closing them, and the
// ways into a document's content.
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"

namespace host::word::automation {

// The weak reference is tested before held is used: held is a plain pointer that does not keep the
// document alive, so calling isOpen() through it after expiry would read freed memory. A document
// that still exists but has been closed fails in the same way as one that is gone.
OpenDocument &DocumentRef::open() const {
  if (held == nullptr || document.expired() || !held->isOpen()) {
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  return *held;
}

// open() is called for its failure and its result is dropped. Without it, a stale reference would
// give the caller an empty pointer from lock() instead of the "Object has been deleted" error.
std::shared_ptr<OpenDocument> DocumentRef::shared() const {
  open();
  return document.lock();
}

// The shared pointer and the raw pointer in a reference must name the same document: open() tests
// the first and then returns through the second.
DocumentRef refOf(const std::shared_ptr<WordEngine> &engine,
                  const std::shared_ptr<OpenDocument> &document) {
  return {engine, document, document.get()};
}

// activeDocument() must run before active() is read, and its own result is dropped. Both pointers
// of the reference then come from active(), so they agree.
DocumentRef activeRef(const std::shared_ptr<WordEngine> &engine) {
  engine->activeDocument();
  return {engine, engine->active(), engine->active().get()};
}

namespace {

// A document of the collection by 1-based number or by name (Name or FullName).
std::shared_ptr<OpenDocument> documentAt(const WordEngine &engine, const VARIANT *index) {
  // The vt test keeps numbers out of the name search, even where optionalText can give text for
  // them. A string that matches no name goes straight to the failure below; "2" as text is not
  // retried as a position.
  if (std::optional<std::u16string> name = optionalText(index); name && index->vt == VT_BSTR) {
    // The wanted name is normalised once and then compared exactly. Where two documents match, the
    // one earlier in the engine's order is returned.
    const std::string wanted = normalFileName(*name);
    for (const auto &document : engine.documents()) {
      if (document->model().name == wanted || document->model().fullName == wanted) {
        return document;
      }
    }
  } else if (std::optional<LONG> number = optionalLong(index);
             number && *number >= 1 &&
             static_cast<std::size_t>(*number) <= engine.documents().size()) {
    // The lower bound was tested before the cast, so a negative number cannot wrap into a large
    // index. With three documents open, 3 gives element 2, while 0 and 4 reach the failure below.
    return engine.documents()[static_cast<std::size_t>(*number) - 1];
  }
  fail(kNoSuchMember, u"The requested member of the collection does not exist.");
}

// The collection keeps no list of its own: counts and positions are read from the engine at each
// call, so a number can mean another document after one is opened or closed. Sharing ownership of
// the engine keeps it alive as long as this object.
class DocumentsObject final : public WordObject<Documents> {
public:
  explicit DocumentsObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(engine_->documents().size()); });
  }
  HRESULT Item(VARIANT *Index, Document **document) override {
    return member(
        [&] { putObject(document, makeDocument(refOf(engine_, documentAt(*engine_, Index)))); });
  }
  // Template is the one argument that has an effect; the three unnamed ones are accepted and
  // ignored. A template that was not given is passed on as an empty optional, which leaves the
  // choice to the engine.
  HRESULT Add(VARIANT *Template, VARIANT *, VARIANT *, VARIANT *, Document **document) override {
    return member([&] {
      auto added = engine_->addDocument(optionalText(Template));
      putObject(document, makeDocument(refOf(engine_, added)));
    });
  }
  // FileName and ReadOnly are used and the unnamed arguments ignored. Without ReadOnly the
  // document is opened for writing, and without a name the call fails before the engine is asked.
  HRESULT Open(VARIANT *FileName, VARIANT *, VARIANT *ReadOnly, VARIANT *, VARIANT *, VARIANT *,
               VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *,
               Document **document) override {
    return member([&] {
      std::optional<std::u16string> name = optionalText(FileName);
      if (!name) {
        fail(kBadParameter, u"Open needs a file name.");
      }
      auto opened = engine_->openDocument(*name, optionalBool(ReadOnly).value_or(false));
      putObject(document, makeDocument(refOf(engine_, opened)));
    });
  }

private:
  std::shared_ptr<WordEngine> engine_;
};

// The wrapper holds a reference and no document state, so several wrappers of one document see the
// same changes. Work that touches files or the set of open documents goes to the engine, while
// simple properties are read and written on the model.
class DocumentObject final : public WordObject<Document> {
public:
  explicit DocumentObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, utf16FromUtf8(model().name)); });
  }
  HRESULT get_FullName(BSTR *name) override {
    return member([&] { putText(name, utf16FromUtf8(model().fullName)); });
  }
  // A new full name goes through the engine's rename instead of being written into the model's
  // fullName here.
  HRESULT put_FullName(BSTR name) override {
    return member([&] { ref_.engine->rename(ref_.open(), textOf(name)); });
  }
  HRESULT get_Path(BSTR *path) override {
    return member([&] { putText(path, utf16FromUtf8(model().path)); });
  }
  HRESULT get_ReadOnly(VARIANT_BOOL *readOnly) override {
    return member([&] { slot(readOnly) = fromBool(model().readOnly); });
  }
  HRESULT get_Saved(VARIANT_BOOL *saved) override {
    return member([&] { slot(saved) = fromBool(model().saved()); });
  }
  // Comparing with VARIANT_FALSE makes any non-zero value count as true, so 1 works as well as
  // VARIANT_TRUE, which is -1.
  HRESULT put_Saved(VARIANT_BOOL saved) override {
    return member([&] { model().setSaved(saved != VARIANT_FALSE); });
  }
  HRESULT Save() override {
    return member([&] { ref_.engine->save(ref_.open()); });
  }
  // A name that was not given falls back to the document's own name without its path, and a format
  // that was not given to wdFormatDocument, not to the format the document already has. The
  // unnamed arguments are ignored.
  HRESULT SaveAs(VARIANT *FileName, VARIANT *FileFormat, VARIANT *, VARIANT *, VARIANT *, VARIANT *,
                 VARIANT *, VARIANT *, VARIANT *, VARIANT *, VARIANT *) override {
    return member([&] {
      std::u16string name = optionalText(FileName).value_or(utf16FromUtf8(model().name));
      ref_.engine->saveAs(ref_.open(), name, longOr(FileFormat, wdFormatDocument));
    });
  }
  // Without SaveChanges the engine is told to prompt. Once the document no longer counts as open,
  // wrappers still held by callers fail in DocumentRef::open().
  HRESULT Close(VARIANT *SaveChanges, VARIANT *, VARIANT *) override {
    return member([&] {
      ref_.engine->closeDocument(ref_.open(), longOr(SaveChanges, wdPromptToSaveChanges));
    });
  }
  HRESULT Reload() override {
    return member([&] { ref_.engine->reload(ref_.open()); });
  }
  // The engine takes the shared pointer here, so shared() is used in place of open(); it makes the
  // same check first.
  HRESULT Activate() override {
    return member([&] { ref_.engine->activate(ref_.shared()); });
  }
  // The child object receives a copy of the reference and nothing is read yet. For Characters and
  // Paragraphs the model is first touched when their Count is asked for.
  HRESULT get_Characters(Characters **characters) override {
    return member([&] { putObject(characters, makeCharacters(ref_)); });
  }
  // An empty optional means the whole document; a range here would limit the collection to the
  // paragraphs it touches.
  HRESULT get_Paragraphs(Paragraphs **paragraphs) override {
    return member([&] { putObject(paragraphs, makeParagraphs(ref_, std::nullopt)); });
  }
  HRESULT get_Comments(Comments **comments) override {
    return member([&] { putObject(comments, makeComments(ref_, std::nullopt)); });
  }
  HRESULT get_Fields(Fields **fields) override {
    return member([&] { putObject(fields, makeFields(ref_, std::nullopt)); });
  }
  HRESULT get_Bookmarks(Bookmarks **bookmarks) override {
    return member([&] { putObject(bookmarks, makeBookmarks(ref_)); });
  }
  HRESULT get_Hyperlinks(Hyperlinks **hyperlinks) override {
    return member([&] { putObject(hyperlinks, makeHyperlinks(ref_)); });
  }
  HRESULT get_InlineShapes(InlineShapes **shapes) override {
    return member([&] { putObject(shapes, makeInlineShapes(ref_, std::nullopt)); });
  }
  HRESULT get_Tables(Tables **tables) override {
    return member([&] { putObject(tables, makeTables(ref_, std::nullopt)); });
  }
  HRESULT get_TablesOfContents(TablesOfContents **tables) override {
    return member([&] { putObject(tables, makeTablesOfContents(ref_)); });
  }
  // Negative positions fail, but positions past the end are trimmed and an end before the start is
  // raised to it. With a length of 100, Start 120 and End 50 give {100, 100}, and Start 40 and End
  // 20 give {40, 40}.
  HRESULT Range(VARIANT *Start, VARIANT *End, automation::Range **range) override {
    return member([&] {
      const Position length = model().length();
      const Position start = longOr(Start, 0);
      const Position end = longOr(End, static_cast<LONG>(length));
      if (start < 0 || end < 0) {
        fail(kValueOutOfRange, u"Value out of range.");
      }
      // The start is limited first because std::clamp needs its lower bound to be no greater than
      // its upper one; from <= length guarantees that.
      const Position from = std::min(start, length);
      putObject(range, makeRange(ref_, StoryKind::Main, {from, std::clamp(end, from, length)}));
    });
  }
  // This is the same span that Range gives when both of its arguments are left out.
  HRESULT get_Content(automation::Range **range) override {
    return member([&] {
      putObject(range, makeRange(ref_, StoryKind::Main, {0, model().length()}));
    });
  }
  HRESULT get_TrackRevisions(VARIANT_BOOL *track) override {
    return member([&] { slot(track) = fromBool(model().trackRevisions); });
  }
  HRESULT put_TrackRevisions(VARIANT_BOOL track) override {
    return member([&] { model().trackRevisions = track != VARIANT_FALSE; });
  }
  HRESULT get_AttachedTemplate(VARIANT *templateObject) override {
    return member([&] {
      VARIANT &out = slot(templateObject);
      // The template object is made before the variant's type is set, so a failure here does not
      // leave a variant claiming to hold an object. detach() then hands the reference over to the
      // caller, who must release it.
      ComPtr<Template> attached = makeTemplate(ref_);
      out.vt = VT_DISPATCH;
      out.pdispVal = attached.detach();
    });
  }
  // Takes either a Template object, whose full name is read, or a value that can be turned into
  // text. Both ways end in one normalised name stored in the model; the object itself is not kept.
  HRESULT put_AttachedTemplate(VARIANT *templateObject) override {
    return member([&] {
      std::u16string name;
      Variant given(slot(templateObject));
      if (given.vt == VT_DISPATCH && given.pdispVal != nullptr) {
        ComPtr<Template> other;
        // The caller may pass an object of any kind, so it is asked for the Template interface
        // instead of being cast to it.
        if (FAILED(given.pdispVal->QueryInterface(Template::iid, other.putVoid()))) {
          fail(kBadParameter, u"AttachedTemplate takes a template name or a Template.");
        }
        BSTR full = nullptr;
        checkResult(other->get_FullName(&full), other.get(), Template::iid);
        name = textOf(full);
        // The string from get_FullName belongs to this caller, so it is freed here, after its text
        // has been taken into name.
        SysFreeString(full);
      } else {
        name = textOf(given.as(VT_BSTR).bstrVal);
      }
      model().attachedTemplate = normalFileName(name);
      // This flag belongs to the open document and not to its model, so storing the name above
      // does not set it.
      ref_.open().templateSaved = true;
    });
  }
  // The model is fetched and dropped, so that a reference which cannot yield one fails here
  // instead of reporting success.
  HRESULT CopyStylesFromTemplate(BSTR) override {
    // Styles live in the package and are written back unchanged; the model keeps style names
    // only, so there is nothing to copy into it.
    return member([&] { model(); });
  }
  // The flag picks the list: true for the built-in properties, false in the next getter for the
  // custom ones. Both are served by the same collection class.
  HRESULT get_BuiltInDocumentProperties(IDispatch **properties) override {
    return member([&] { putObject(properties, makeDocumentProperties(ref_, true)); });
  }
  HRESULT get_CustomDocumentProperties(IDispatch **properties) override {
    return member([&] { putObject(properties, makeDocumentProperties(ref_, false)); });
  }
  HRESULT get_ActiveWindow(Window **window) override {
    return member([&] { putObject(window, makeWindow(ref_)); });
  }
  HRESULT get_Styles(Styles **styles) override {
    return member([&] { putObject(styles, makeStyles(ref_)); });
  }
  HRESULT get_CustomXMLParts(CustomXMLParts **parts) override {
    return member([&] { putObject(parts, makeCustomXMLParts(ref_)); });
  }
  HRESULT get_ContentRevision(LONGLONG *revision) override {
    return member([&] { slot(revision) = static_cast<LONGLONG>(model().contentRevision()); });
  }
  // An empty result from the engine is not treated as an error: the out pointer is set to null and
  // the call completes, so callers must test the pointer as well as the HRESULT.
  HRESULT OpenFileShell(BSTR FileName, Document **document) override {
    return member([&] {
      const auto opened = ref_.engine->openFileShell(ref_.open(), textOf(FileName));
      if (opened)
        putObject(document, makeDocument(refOf(ref_.engine, opened)));
      else
        slot(document) = nullptr;
    });
  }

private:
  ModelDocument &model() const { return ref_.model(); }
  DocumentRef ref_;
};

class CharactersObject final : public WordObject<Characters> {
public:
  explicit CharactersObject(DocumentRef document) : ref_(std::move(document)) {}
  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(ref_.model().length()); });
  }

private:
  DocumentRef ref_;
};

// Counts the paragraphs of the document or those that a range touches. The range is a copy of
// positions made at creation, so later edits do not move it, although the paragraphs are looked up
// afresh for each count.
class ParagraphsObject final : public WordObject<Paragraphs> {
public:
  ParagraphsObject(DocumentRef document, std::optional<TextRange> within)
      : ref_(std::move(document)), within_(within) {}
  HRESULT get_Count(LONG *count) override {
    return member([&] {
      const ModelDocument &model = ref_.model();
      if (!within_) {
        slot(count) = static_cast<LONG>(model.paragraphCount());
        return;
      }
      const std::size_t first = model.paragraphIndexAt(within_->start);
      // The end is exclusive, so the last character is at end - 1. If the first paragraph fills
      // positions 0 to 7, the range {0, 8} looks up position 7 and counts 1, where looking up 8
      // would count 2. std::max covers the empty range: {8, 8} looks up 8 twice and counts 1, not
      // the paragraph before it.
      const std::size_t last = model.paragraphIndexAt(std::max(within_->start, within_->end - 1));
      slot(count) = static_cast<LONG>(last - first + 1);
    });
  }

private:
  DocumentRef ref_;
  std::optional<TextRange> within_;
};

} // namespace

// The table is a local static, built on the first call and shared by later ones, so the returned
// reference stays valid.
template <> const MemberTable<Documents> &memberTable<Documents>() {
  static const MemberTable<Documents> table{
      property<&Documents::get_Count>(u"Count"),
      function<&Documents::Item>(u"Item"),
      function<&Documents::Add>(u"Add"),
      function<&Documents::Open>(u"Open"),
  };
  return table;
}

template <> const MemberTable<Document> &memberTable<Document>() {
  using D = Document;
  // ContentRevision and OpenFileShell are not in this table, so they are reached through the
  // interface and not by a name looked up here. A new interface method needs an entry of its own
  // to be found by name.
  static const MemberTable<D> table{
      property<&D::get_Name>(u"Name"),
      property<&D::get_FullName, &D::put_FullName>(u"FullName"),
      property<&D::get_Path>(u"Path"),
      property<&D::get_ReadOnly>(u"ReadOnly"),
      property<&D::get_Saved, &D::put_Saved>(u"Saved"),
      statement<&D::Save>(u"Save"),
      statement<&D::SaveAs>(u"SaveAs"),
      statement<&D::Close>(u"Close"),
      statement<&D::Reload>(u"Reload"),
      statement<&D::Activate>(u"Activate"),
      property<&D::get_Characters>(u"Characters"),
      property<&D::get_Paragraphs>(u"Paragraphs"),
      property<&D::get_Comments>(u"Comments"),
      property<&D::get_Fields>(u"Fields"),
      property<&D::get_Bookmarks>(u"Bookmarks"),
      property<&D::get_Hyperlinks>(u"Hyperlinks"),
      property<&D::get_InlineShapes>(u"InlineShapes"),
      property<&D::get_Tables>(u"Tables"),
      property<&D::get_TablesOfContents>(u"TablesOfContents"),
      function<&D::Range>(u"Range"),
      property<&D::get_Content>(u"Content"),
      property<&D::get_TrackRevisions, &D::put_TrackRevisions>(u"TrackRevisions"),
      property<&D::get_AttachedTemplate, &D::put_AttachedTemplate>(u"AttachedTemplate"),
      statement<&D::CopyStylesFromTemplate>(u"CopyStylesFromTemplate"),
      property<&D::get_BuiltInDocumentProperties>(u"BuiltInDocumentProperties"),
      property<&D::get_CustomDocumentProperties>(u"CustomDocumentProperties"),
      property<&D::get_ActiveWindow>(u"ActiveWindow"),
      property<&D::get_Styles>(u"Styles"),
      property<&D::get_CustomXMLParts>(u"CustomXMLParts"),
  };
  return table;
}

template <> const MemberTable<Characters> &memberTable<Characters>() {
  static const MemberTable<Characters> table{property<&Characters::get_Count>(u"Count")};
  return table;
}

template <> const MemberTable<Paragraphs> &memberTable<Paragraphs>() {
  static const MemberTable<Paragraphs> table{property<&Paragraphs::get_Count>(u"Count")};
  return table;
}

// The object classes are local to this source file, so these functions are how other code gets
// one, typed as its interface.
ComPtr<Documents> makeDocuments(std::shared_ptr<WordEngine> engine) {
  return makeComObject<DocumentsObject>(std::move(engine));
}
// No existing wrapper is looked up, so two Document pointers that differ can stand for the same
// open document.
ComPtr<Document> makeDocument(DocumentRef document) {
  return makeComObject<DocumentObject>(std::move(document));
}
ComPtr<Characters> makeCharacters(DocumentRef document) {
  return makeComObject<CharactersObject>(std::move(document));
}
ComPtr<Paragraphs> makeParagraphs(DocumentRef document, std::optional<TextRange> within) {
  return makeComObject<ParagraphsObject>(std::move(document), within);
}

} // namespace host::word::automation
