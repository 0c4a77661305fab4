// Styles: a document's style definitions as its styles part holds them. A style's Font reads
// and changes the definition itself, which the document then saves; the styles of a range stay
// names (Range.Style).
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/style_definitions.h"

namespace host::word::automation {

namespace {

// The package the document saves with; a document made without one gets a new document's.
docx::Package &packageOf(const DocumentRef &ref) {
  // The new package is stored in the open document, so later calls and the save work on the same
  // one. Even a read, such as counting styles, creates it if it is absent.
  OpenDocument &open = ref.open();
  if (!open.package())
    open.package() = docx::newDocxPackage();
  return *open.package();
}

// One style of the document, held by its identity and not by a node of the styles part, so the
// definition is looked up afresh on each read or change.
class DefinedStyleObject final : public WordObject<Style> {
public:
  DefinedStyleObject(DocumentRef document, docx::StyleIdentity style)
      : ref_(std::move(document)), style_(std::move(style)) {}
  HRESULT get_NameLocal(BSTR *name) override {
    return member([&] { putText(name, style_.name); });
  }
  HRESULT get_Font(Font **font) override {
    return member([&] {
      // Both functions capture copies of the document reference and the identity, not this object,
      // so the Font can outlive the Style it came from. The list they read always has one entry,
      // since a definition has a single format.
      FontTarget definition{
          [ref = ref_, style = style_] {
            return std::vector<CharFormat>{docx::definedFormat(packageOf(ref), style)};
          },
          [ref = ref_, style = style_](const CharFormatChange &change) {
            docx::changeDefinition(packageOf(ref), style, change);
            // The change lands in the package and bypasses the model, so the model has to be
            // marked as unsaved here. Otherwise the document could still count as saved.
            ref.model().setSaved(false);
          }};
      putObject(font, makeFont(std::move(definition)));
    });
  }

private:
  DocumentRef ref_;
  docx::StyleIdentity style_;
};

class StylesObject final : public WordObject<Styles> {
public:
  explicit StylesObject(DocumentRef document) : ref_(std::move(document)) {}
  HRESULT get_Count(LONG *count) override {
    return member([&] {
      LONG styles = 0;
      for (pugi::xml_node style : docx::stylesRoot(packageOf(ref_)).children("w:style")) {
        // Only paragraph and character styles are counted. A styles part with three paragraph, one
        // character and two table styles gives 4.
        const std::string_view type = style.attribute("w:type").value();
        styles += type == "paragraph" || type == "character" ? 1 : 0;
      }
      slot(count) = styles;
    });
  }
  HRESULT Item(VARIANT *Index, Style **style) override {
    return member([&] {
      std::optional<docx::StyleIdentity> found;
      // Index is read only after optionalText has returned a value, and only a real string counts
      // as a name. The string "-1" is looked up as a name, while the number -1 goes to the
      // built-in styles. A number is thus a built-in style's identifier and not a position from 1
      // to Count.
      if (std::optional<std::u16string> name = optionalText(Index); name && Index->vt == VT_BSTR)
        found = docx::namedStyle(packageOf(ref_), *name);
      else if (std::optional<LONG> number = optionalLong(Index))
        found = docx::builtInStyle(*number);
      if (!found)
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      putObject(style, ComPtr<Style>(makeComObject<DefinedStyleObject>(ref_, *found)));
    });
  }

private:
  DocumentRef ref_;
};

} // namespace

template <> const MemberTable<Styles> &memberTable<Styles>() {
  static const MemberTable<Styles> table{
      property<&Styles::get_Count>(u"Count"),
      function<&Styles::Item>(u"Item"),
  };
  return table;
}

ComPtr<Styles> makeStyles(DocumentRef document) {
  // Nothing is read from the document yet; the styles part is first consulted by Count or Item.
  return makeComObject<StylesObject>(std::move(document));
}

} // namespace host::word::automation
