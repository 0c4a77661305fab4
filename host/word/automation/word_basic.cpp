// The late-bound WordBasic object: statements and functions by name, as old macros call them.
// A statement is a method; a function whose name ends in "$" is read as a property. Failures
// raise the dispatch exception with WordBasic's error number, not the COM error.
#include "host/com/dispatch_exception.h"
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"
#include "host/word/docx/style_sheet.h"

#include <array>

namespace host::word::automation {

namespace {

// WordBasic's error numbers for what fails here.
constexpr WORD kNoSuchBookmark = 5101;
constexpr WORD kNoSuchStyle = 5834;
constexpr WORD kBadArgument = 5890;

constexpr DISPID kEditGoto = 1;
constexpr DISPID kStyle = 2;
constexpr DISPID kStyleName = 3;
constexpr DISPID kAddCommand = 4;

[[noreturn]] void wordBasicError(WORD code, std::u16string description) {
  throw DispatchException(std::move(description), code, 0, u"WordBasic");
}

constexpr std::array<std::u16string_view, 16> kBuiltInStyles{
    u"Normal",    u"Heading 1",      u"Heading 2", u"Heading 3", u"Heading 4", u"Heading 5",
    u"Heading 6", u"Heading 7",      u"Heading 8", u"Heading 9", u"Title",     u"Subtitle",
    u"Caption",   u"List Paragraph", u"Body Text", u"Table Grid"};

bool styleExists(OpenDocument &open, const std::u16string &name) {
  for (std::u16string_view builtIn : kBuiltInStyles) {
    if (builtIn == name) {
      return true;
    }
  }
  if (!open.package() || !open.package()->hasPart("word/styles.xml")) {
    return false;
  }
  const docx::StyleSheet styles(open.package()->xml("word/styles.xml").child("w:styles"));
  return styles.hasStyle(name);
}

class WordBasicObject final : public DispatchObject<IDispatch> {
public:
  explicit WordBasicObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

protected:
  std::span<const DispatchName> dispatchNames() const override {
    static constexpr DispatchName names[] = {{u"WW7_EditGoto", kEditGoto},
                                             {u"EditGoto", kEditGoto},
                                             {u"Style", kStyle},
                                             {u"StyleName$", kStyleName},
                                             {u"wdAddCommand", kAddCommand}};
    return names;
  }

  void invokeMember(DISPID id, WORD, const DispatchArguments &arguments, Variant &result) override {
    switch (id) {
    case kEditGoto:
      editGoto(text(arguments, 0));
      return;
    case kStyle:
      style(text(arguments, 0));
      return;
    case kStyleName:
      result = Variant(std::u16string_view(styleName()));
      return;
    case kAddCommand:
      addCommand(arguments);
      return;
    default:
      raiseComError(DISP_E_MEMBERNOTFOUND);
    }
  }

private:
  static std::u16string text(const DispatchArguments &arguments, UINT index) {
    if (arguments.isMissing(index)) {
      wordBasicError(kBadArgument, u"WordBasic: an argument is missing.");
    }
    return std::u16string(bstrView(arguments.value(index, VT_BSTR).bstrVal));
  }

  DocumentRef active() const {
    if (!engine_->active()) {
      wordBasicError(kBadArgument, u"WordBasic: no document is open.");
    }
    return activeRef(engine_);
  }

  void editGoto(const std::u16string &target) {
    DocumentRef document = active();
    std::optional<TextRange> found = editGotoFromSelection(document, target);
    // Going to the next or previous table past the last one is no error in Word: the
    // insertion point stays, which is how its callers learn there is none.
    if (!found && (target == u"t+" || target == u"t-")) {
      return;
    }
    if (!found) {
      wordBasicError(kNoSuchBookmark, u"WordBasic: no such bookmark: " + target);
    }
    selectRange(document, *found);
  }

  void style(const std::u16string &name) {
    DocumentRef document = active();
    if (!styleExists(document.open(), name)) {
      wordBasicError(kNoSuchStyle, u"WordBasic: no such style: " + name);
    }
    ModelDocument &model = document.model();
    TextRange selection = selectionRange(document);
    ParagraphFormatChange change;
    change.style = name;
    const Position last = model.length() - 1;
    TextRange paragraphs{
        model.paragraphBounds(std::min(selection.start, last)).start,
        model.paragraphBounds(std::min(std::max(selection.end - 1, selection.start), last)).end};
    model.setParagraphFormat(paragraphs, change);
  }

  std::u16string styleName() {
    DocumentRef document = active();
    ModelDocument &model = document.model();
    const Position at = std::min(selectionRange(document).start, model.length() - 1);
    return model.paragraphFormatAt(at).style;
  }

  // wdAddCommand(module, name[, description]): the add-in's exported function becomes a
  // command run by name.
  void addCommand(const DispatchArguments &arguments) {
    if (arguments.isMissing(0) || arguments.isMissing(1)) {
      wordBasicError(kBadArgument, u"WordBasic: wdAddCommand needs a module and a name.");
    }
    const std::u16string name = text(arguments, 1);
    try {
      registerLibraryCommand(*engine_, name);
    } catch (const ComError &error) {
      // Callers of WordBasic read the failure from its error number alone.
      wordBasicError(kBadArgument, error.Description());
    }
  }

  std::shared_ptr<WordEngine> engine_;
};

} // namespace

ComPtr<IDispatch> makeWordBasic(std::shared_ptr<WordEngine> engine) {
  return makeComObject<WordBasicObject>(std::move(engine));
}

} // namespace host::word::automation
