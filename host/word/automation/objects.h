// The object model's objects as the engine makes them. Objects hold the engine; objects of a
// document hold it weakly, so a member of a closed document's object fails with Word's "object
// has been deleted" instead of reaching freed state.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/automation/borders_target.h"
#include "host/word/automation/font_target.h"
#include "host/word/automation/word_engine.h"
#include "host/word/interfaces/word_object_model.h"

#include <memory>
#include <optional>

namespace host::word::automation {

struct DocumentRef {
  std::shared_ptr<WordEngine> engine;
  std::weak_ptr<OpenDocument> document;
  // The document itself while `document` has not expired: open() asks nothing more of it than
  // whether it is alive and still open, without taking a share of it.
  OpenDocument *held = nullptr;

  OpenDocument &open() const;
  ModelDocument &model() const { return open().model(); }
  std::shared_ptr<OpenDocument> shared() const;
};

DocumentRef refOf(const std::shared_ptr<WordEngine> &engine,
                  const std::shared_ptr<OpenDocument> &document);
// The active document of the engine; raises when none is open.
DocumentRef activeRef(const std::shared_ptr<WordEngine> &engine);

ComPtr<Application> makeApplication(std::shared_ptr<WordEngine> engine);
ComPtr<Documents> makeDocuments(std::shared_ptr<WordEngine> engine);
ComPtr<Document> makeDocument(DocumentRef document);
ComPtr<Windows> makeWindows(std::shared_ptr<WordEngine> engine);
ComPtr<Window> makeWindow(DocumentRef document);
ComPtr<View> makeView(DocumentRef document, bool ofPane);
ComPtr<Pane> makePane(DocumentRef document);
ComPtr<Options> makeOptions(std::shared_ptr<WordEngine> engine);
ComPtr<AddIns> makeAddIns(std::shared_ptr<WordEngine> engine);
ComPtr<Template> makeTemplate(DocumentRef document);
ComPtr<System> makeSystem(std::shared_ptr<WordEngine> engine);
ComPtr<FontNames> makeFontNames(std::shared_ptr<WordEngine> engine);
ComPtr<IDispatch> makeWordBasic(std::shared_ptr<WordEngine> engine);
ComPtr<IDispatch> makeDocumentProperties(DocumentRef document, bool builtIn);
ComPtr<CustomXMLParts> makeCustomXMLParts(DocumentRef document);

ComPtr<Selection> makeSelection(DocumentRef document);
ComPtr<Range> makeRange(DocumentRef document, StoryKind story, TextRange range);
// A comment's text: setting its Text rewrites the comment.
ComPtr<Range> makeCommentTextRange(DocumentRef document, const ModelComment &comment);
ComPtr<Font> makeFont(FontTarget target);
FontTarget rangeFontTarget(DocumentRef document, StoryKind story, TextRange range);
// Applies what the font reads (name, size, bold, italic, hidden, underline, colour) to the
// target, as assigning one Font to another does.
void copyFontInto(automation::Font *font, const FontTarget &target);
ComPtr<ListFormat> makeListFormat(DocumentRef document, TextRange range);
ComPtr<Style> makeStyle(DocumentRef document, Position position);
ComPtr<Styles> makeStyles(DocumentRef document);
// Collections over the whole document, or over the things of a range.
ComPtr<Comments> makeComments(DocumentRef document, std::optional<TextRange> within);
ComPtr<Comment> makeComment(DocumentRef document, const ModelComment &comment);
ComPtr<Fields> makeFields(DocumentRef document, std::optional<TextRange> within);
ComPtr<Field> makeField(DocumentRef document, const ModelField &field);
ComPtr<Bookmarks> makeBookmarks(DocumentRef document);
ComPtr<Hyperlinks> makeHyperlinks(DocumentRef document);
ComPtr<InlineShape> makeInlineShape(DocumentRef document, const ModelPicture &picture);
ComPtr<InlineShapes> makeInlineShapes(DocumentRef document, std::optional<TextRange> within);
ComPtr<TablesOfContents> makeTablesOfContents(DocumentRef document);
ComPtr<Tables> makeTables(DocumentRef document, std::optional<TextRange> within);
ComPtr<Table> makeTable(DocumentRef document, const ModelTable &table);
ComPtr<Borders> makeBorders(BordersTarget target);
BordersTarget tableBorders(DocumentRef document, std::uint64_t tableId);
BordersTarget pictureBorders(DocumentRef document, std::uint64_t pictureId);
ComPtr<Cells> makeCells(DocumentRef document, TextRange within);
ComPtr<Characters> makeCharacters(DocumentRef document);
// Of the whole document, or of the paragraphs a range of the main story touches.
ComPtr<Paragraphs> makeParagraphs(DocumentRef document, std::optional<TextRange> within);

// The Range argument of a member as the engine's range: raises E_POINTER for none and Word's
// error for a range of another document or story than wanted.
TextRange rangeArgument(automation::Range *range, const DocumentRef &document,
                        StoryKind story = StoryKind::Main);

} // namespace host::word::automation
