// Word's object model as the add-in sees it: the dual interfaces of Word's published objects
// (the counterpart of Word's type library), Word's class id and the integer codes the members
// take. Properties are get_/put_ methods, optional arguments are VARIANT pointers (the
// missing-argument value when omitted), results come last; every member answers an HRESULT
// and leaves error info with Word's description when it fails. Member names are also reachable
// by name through IDispatch.
#pragma once

#include "host/com/dispatch.h"
#include "host/word/interfaces/office_command_bars.h"
#include "host/word/interfaces/office_custom_xml_parts.h"
#include "host/word/interfaces/office_document_properties.h"

namespace host::word::automation {

using namespace host::com;

// The running Word registers its Application under this class.
inline constexpr CLSID CLSID_WordApplication = makeGuid("{000209FF-0000-0000-C000-000000000046}");

struct Application;
struct Documents;
struct Document;
struct Windows;
struct Window;
struct View;
struct Pane;
struct Zoom;
struct Options;
struct AddIns;
struct AddIn;
struct Template;
struct System;
struct FontNames;
struct Selection;
struct Range;
struct Font;
struct Shading;
struct Borders;
struct Border;
struct Comments;
struct Comment;
struct Fields;
struct Field;
struct Bookmarks;
struct Bookmark;
struct Hyperlinks;
struct Hyperlink;
struct InlineShapes;
struct InlineShape;
struct PictureFormat;
struct LinkFormat;
struct Paragraphs;
struct Characters;
struct ListFormat;
struct Style;
struct Styles;
struct TablesOfContents;
struct TableOfContents;
struct Tables;
struct Table;
struct Rows;
struct Row;
struct Columns;
struct Cells;
struct Cell;

// Word's own failure codes (facility 10, Word's error number).
inline constexpr HRESULT wordError(unsigned number) { return MAKE_HRESULT(1, 10, number); }
inline constexpr HRESULT kCommandFailed = wordError(4198);
inline constexpr HRESULT kBadParameter = wordError(4120);
inline constexpr HRESULT kValueOutOfRange = wordError(4608);
inline constexpr HRESULT kNoSuchMember = wordError(5941); // collection item
inline constexpr HRESULT kObjectDeleted = wordError(5825);
inline constexpr HRESULT kFileError = wordError(5174);

// Word's codes used by the members below.
inline constexpr LONG wdCharacter = 1, wdWord = 2, wdParagraph = 4, wdLine = 5, wdStory = 6,
                      wdCell = 12;
inline constexpr LONG wdCollapseEnd = 0, wdCollapseStart = 1;
inline constexpr LONG wdMove = 0, wdExtend = 1;
inline constexpr LONG wdGoToField = 7, wdGoToComment = 6, wdGoToNext = 2, wdGoToPrevious = 3;
inline constexpr LONG wdFieldEmpty = -1, wdFieldComments = 19;
inline constexpr LONG wdPaneComments = 15, wdPaneNone = 0;
inline constexpr LONG wdNormalView = 1;
inline constexpr LONG wdWindowStateNormal = 0, wdWindowStateMaximize = 1, wdWindowStateMinimize = 2;
inline constexpr LONG wdDoNotSaveChanges = 0, wdSaveChanges = -1, wdPromptToSaveChanges = -2;
inline constexpr LONG wdFormatDocument = 0, wdFormatHTML = 8;
inline constexpr LONG wdBorderTop = -1, wdBorderLeft = -2, wdBorderBottom = -3, wdBorderRight = -4,
                      wdBorderHorizontal = -5, wdBorderVertical = -6;
inline constexpr LONG wdUndefined = 9999999;
inline constexpr LONG wdColorAutomatic = static_cast<LONG>(0xFF000000u);
inline constexpr LONG wdWithInTable = 12, wdStartOfRangeRowNumber = 13, wdEndOfRangeRowNumber = 14,
                      wdMaximumNumberOfRows = 15, wdStartOfRangeColumnNumber = 16,
                      wdEndOfRangeColumnNumber = 17, wdMaximumNumberOfColumns = 18,
                      wdAtEndOfRowMarker = 31;

// The Application's event interface (ApplicationEvents2): sinks connect through its connection
// point. Events by dispatch id: 1 Startup, 2 Quit, 4 DocumentOpen(Doc), 6
// DocumentBeforeClose(Doc, Cancel by reference), 9 NewDocument(Doc), 10 WindowActivate(Doc,
// Wn), 11 WindowDeactivate(Doc, Wn).
inline constexpr IID DIID_ApplicationEvents = makeGuid("{000209FE-0000-0000-C000-000000000046}");
enum class ApplicationEvent {
  Startup = 1,
  Quit = 2,
  DocumentOpen = 4,
  DocumentBeforeClose = 6,
  NewDocument = 9,
  WindowActivate = 10,
  WindowDeactivate = 11,
};

struct Application : IDispatch {
  static constexpr IID iid = makeGuid("{00020970-0000-0000-C000-000000000046}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_Version(BSTR *version) = 0;
  virtual HRESULT get_Caption(BSTR *caption) = 0;
  virtual HRESULT put_Caption(BSTR caption) = 0;
  virtual HRESULT get_Visible(VARIANT_BOOL *visible) = 0;
  virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
  virtual HRESULT Activate() = 0;
  virtual HRESULT get_Documents(Documents **documents) = 0;
  virtual HRESULT get_Windows(Windows **windows) = 0;
  virtual HRESULT get_ActiveDocument(Document **document) = 0;
  virtual HRESULT get_ActiveWindow(Window **window) = 0;
  virtual HRESULT get_Selection(Selection **selection) = 0;
  virtual HRESULT get_Options(Options **options) = 0;
  virtual HRESULT get_System(System **system) = 0;
  virtual HRESULT get_WordBasic(IDispatch **wordBasic) = 0;
  virtual HRESULT get_FontNames(FontNames **names) = 0;
  virtual HRESULT get_AddIns(AddIns **addIns) = 0;
  virtual HRESULT get_ScreenUpdating(VARIANT_BOOL *updating) = 0;
  virtual HRESULT put_ScreenUpdating(VARIANT_BOOL updating) = 0;
  virtual HRESULT ScreenRefresh() = 0;
  virtual HRESULT get_PrintPreview(VARIANT_BOOL *preview) = 0;
  virtual HRESULT put_PrintPreview(VARIANT_BOOL preview) = 0;
  virtual HRESULT get_WindowState(LONG *state) = 0;
  virtual HRESULT put_WindowState(LONG state) = 0;
  virtual HRESULT get_UserInitials(BSTR *initials) = 0;
  virtual HRESULT put_UserInitials(BSTR initials) = 0;
  virtual HRESULT get_DefaultSaveFormat(BSTR *format) = 0;
  virtual HRESULT put_DefaultSaveFormat(BSTR format) = 0;
  virtual HRESULT get_StatusBar(BSTR *text) = 0;
  virtual HRESULT put_StatusBar(BSTR text) = 0;
  // Runs a macro registered with the engine by name; up to thirty optional arguments.
  virtual HRESULT Run(BSTR MacroName, VARIANT *a1, VARIANT *a2, VARIANT *a3, VARIANT *a4,
                      VARIANT *a5, VARIANT *a6, VARIANT *a7, VARIANT *a8, VARIANT *a9, VARIANT *a10,
                      VARIANT *a11, VARIANT *a12, VARIANT *a13, VARIANT *a14, VARIANT *a15,
                      VARIANT *a16, VARIANT *a17, VARIANT *a18, VARIANT *a19, VARIANT *a20,
                      VARIANT *a21, VARIANT *a22, VARIANT *a23, VARIANT *a24, VARIANT *a25,
                      VARIANT *a26, VARIANT *a27, VARIANT *a28, VARIANT *a29, VARIANT *a30,
                      VARIANT *result) = 0;
  virtual HRESULT get_CommandBars(CommandBars **bars) = 0;
  // The Template whose customizations change; null when it is not the active document's.
  virtual HRESULT get_CustomizationContext(IDispatch **context) = 0;
  virtual HRESULT put_CustomizationContext(IDispatch *context) = 0;
};
using _Application = Application;

struct Documents : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000001}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(VARIANT *Index, Document **document) = 0;
  virtual HRESULT Add(VARIANT *Template, VARIANT *NewTemplate, VARIANT *DocumentType,
                      VARIANT *Visible, Document **document) = 0;
  virtual HRESULT Open(VARIANT *FileName, VARIANT *ConfirmConversions, VARIANT *ReadOnly,
                       VARIANT *AddToRecentFiles, VARIANT *PasswordDocument,
                       VARIANT *PasswordTemplate, VARIANT *Revert, VARIANT *WritePasswordDocument,
                       VARIANT *WritePasswordTemplate, VARIANT *Format, VARIANT *Encoding,
                       VARIANT *Visible, Document **document) = 0;
};

struct Document : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000002}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_FullName(BSTR *name) = 0;
  // Ours, not Word's: the document takes the name without being written. Its file is written at
  // the next save, so a file already under that name stays as it is until the new one replaces it.
  virtual HRESULT put_FullName(BSTR name) = 0;
  virtual HRESULT get_Path(BSTR *path) = 0;
  virtual HRESULT get_ReadOnly(VARIANT_BOOL *readOnly) = 0;
  virtual HRESULT get_Saved(VARIANT_BOOL *saved) = 0;
  virtual HRESULT put_Saved(VARIANT_BOOL saved) = 0;
  virtual HRESULT Save() = 0;
  virtual HRESULT SaveAs(VARIANT *FileName, VARIANT *FileFormat, VARIANT *LockComments,
                         VARIANT *Password, VARIANT *AddToRecentFiles, VARIANT *WritePassword,
                         VARIANT *ReadOnlyRecommended, VARIANT *EmbedTrueTypeFonts,
                         VARIANT *SaveNativePictureFormat, VARIANT *SaveFormsData,
                         VARIANT *SaveAsAOCELetter) = 0;
  virtual HRESULT Close(VARIANT *SaveChanges, VARIANT *OriginalFormat, VARIANT *RouteDocument) = 0;
  virtual HRESULT Reload() = 0;
  virtual HRESULT Activate() = 0;
  virtual HRESULT get_Characters(Characters **characters) = 0;
  virtual HRESULT get_Paragraphs(Paragraphs **paragraphs) = 0;
  virtual HRESULT get_Comments(Comments **comments) = 0;
  virtual HRESULT get_Fields(Fields **fields) = 0;
  virtual HRESULT get_Bookmarks(Bookmarks **bookmarks) = 0;
  virtual HRESULT get_Hyperlinks(Hyperlinks **hyperlinks) = 0;
  virtual HRESULT get_InlineShapes(InlineShapes **shapes) = 0;
  virtual HRESULT get_Tables(Tables **tables) = 0;
  virtual HRESULT get_TablesOfContents(TablesOfContents **tables) = 0;
  virtual HRESULT Range(VARIANT *Start, VARIANT *End, automation::Range **range) = 0;
  virtual HRESULT get_Content(automation::Range **range) = 0;
  virtual HRESULT get_TrackRevisions(VARIANT_BOOL *track) = 0;
  virtual HRESULT put_TrackRevisions(VARIANT_BOOL track) = 0;
  // A VARIANT holding the Template object; set with a template's name or a Template.
  virtual HRESULT get_AttachedTemplate(VARIANT *templateObject) = 0;
  virtual HRESULT put_AttachedTemplate(VARIANT *templateObject) = 0;
  virtual HRESULT CopyStylesFromTemplate(BSTR Template) = 0;
  // Both answer the Office DocumentProperties interface.
  virtual HRESULT get_BuiltInDocumentProperties(IDispatch **properties) = 0;
  virtual HRESULT get_CustomDocumentProperties(IDispatch **properties) = 0;
  virtual HRESULT get_ActiveWindow(Window **window) = 0;
  virtual HRESULT get_Styles(Styles **styles) = 0;
  virtual HRESULT get_CustomXMLParts(CustomXMLParts **parts) = 0;
  // Ours, not Word's: moves on with every change of the document but its bookmarks, so that two
  // equal readings say nothing else changed between them.
  virtual HRESULT get_ContentRevision(LONGLONG *revision) = 0;
  // Ours, not Word's: opens the file this document was read from, named by `FileName`, as a new
  // document with its body deleted, from what the document kept of the file when it read it;
  // `document` is null, and nothing opened, when the file or this document's package changed
  // since, or deleting the body would leave more than the final paragraph mark.
  virtual HRESULT OpenFileShell(BSTR FileName, Document **document) = 0;
};

struct Windows : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000003}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(VARIANT *Index, Window **window) = 0;
};

struct Window : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000004}");
  virtual HRESULT get_Caption(BSTR *caption) = 0;
  virtual HRESULT get_Active(VARIANT_BOOL *active) = 0;
  virtual HRESULT Activate() = 0;
  virtual HRESULT get_Next(Window **next) = 0;
  virtual HRESULT get_WindowState(LONG *state) = 0;
  virtual HRESULT put_WindowState(LONG state) = 0;
  virtual HRESULT get_DocumentMap(VARIANT_BOOL *shown) = 0;
  virtual HRESULT put_DocumentMap(VARIANT_BOOL shown) = 0;
  virtual HRESULT get_View(View **view) = 0;
  virtual HRESULT get_ActivePane(Pane **pane) = 0;
  virtual HRESULT get_Document(Document **document) = 0;
  virtual HRESULT get_Selection(Selection **selection) = 0;
};

struct View : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000005}");
  virtual HRESULT get_ShowAll(VARIANT_BOOL *show) = 0;
  virtual HRESULT put_ShowAll(VARIANT_BOOL show) = 0;
  virtual HRESULT get_ShowFieldCodes(VARIANT_BOOL *show) = 0;
  virtual HRESULT put_ShowFieldCodes(VARIANT_BOOL show) = 0;
  virtual HRESULT get_ShowHiddenText(VARIANT_BOOL *show) = 0;
  virtual HRESULT put_ShowHiddenText(VARIANT_BOOL show) = 0;
  virtual HRESULT get_SplitSpecial(LONG *pane) = 0;
  virtual HRESULT put_SplitSpecial(LONG pane) = 0;
  virtual HRESULT get_Type(LONG *type) = 0;
  virtual HRESULT put_Type(LONG type) = 0;
  virtual HRESULT get_Zoom(Zoom **zoom) = 0;
};

struct Pane : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000006}");
  virtual HRESULT Close() = 0;
  virtual HRESULT get_View(View **view) = 0;
};

struct Zoom : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000007}");
  virtual HRESULT get_Percentage(LONG *percentage) = 0;
  virtual HRESULT put_Percentage(LONG percentage) = 0;
};

struct Options : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000008}");
  virtual HRESULT get_SaveInterval(LONG *minutes) = 0;
  virtual HRESULT put_SaveInterval(LONG minutes) = 0;
  virtual HRESULT get_SavePropertiesPrompt(VARIANT_BOOL *prompt) = 0;
  virtual HRESULT put_SavePropertiesPrompt(VARIANT_BOOL prompt) = 0;
  virtual HRESULT get_Pagination(VARIANT_BOOL *on) = 0;
  virtual HRESULT put_Pagination(VARIANT_BOOL on) = 0;
  virtual HRESULT get_BackgroundSave(VARIANT_BOOL *on) = 0;
  virtual HRESULT put_BackgroundSave(VARIANT_BOOL on) = 0;
  virtual HRESULT get_SmartCutPaste(VARIANT_BOOL *on) = 0;
  virtual HRESULT put_SmartCutPaste(VARIANT_BOOL on) = 0;
  // 0 inches, 1 centimetres, 2 millimetres, 3 points, 4 picas.
  virtual HRESULT get_MeasurementUnit(LONG *unit) = 0;
  virtual HRESULT put_MeasurementUnit(LONG unit) = 0;
  virtual HRESULT get_DefaultBorderLineStyle(LONG *style) = 0;
  virtual HRESULT put_DefaultBorderLineStyle(LONG style) = 0;
  // Path 0 is the documents folder, 2 the user's templates folder.
  virtual HRESULT get_DefaultFilePath(LONG Path, BSTR *folder) = 0;
  virtual HRESULT put_DefaultFilePath(LONG Path, BSTR folder) = 0;
};

struct AddIns : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-000000000009}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(VARIANT *Index, AddIn **addIn) = 0;
  virtual HRESULT Add(BSTR FileName, VARIANT *Install, AddIn **addIn) = 0;
};

struct AddIn : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-00000000000A}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_Path(BSTR *path) = 0;
  virtual HRESULT get_Installed(VARIANT_BOOL *installed) = 0;
  virtual HRESULT put_Installed(VARIANT_BOOL installed) = 0;
  virtual HRESULT Delete() = 0;
};

struct Template : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-00000000000B}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_FullName(BSTR *name) = 0;
  virtual HRESULT get_Saved(VARIANT_BOOL *saved) = 0;
  virtual HRESULT put_Saved(VARIANT_BOOL saved) = 0;
};

struct System : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-00000000000C}");
  // With an empty file name the section is a registry key path and the key a value name.
  virtual HRESULT get_PrivateProfileString(BSTR FileName, BSTR Section, BSTR Key, BSTR *value) = 0;
  virtual HRESULT put_PrivateProfileString(BSTR FileName, BSTR Section, BSTR Key, BSTR value) = 0;
};

struct FontNames : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0001-4000-8000-00000000000D}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, BSTR *name) = 0;
};

struct Selection : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000001}");
  virtual HRESULT get_Start(LONG *start) = 0;
  virtual HRESULT put_Start(LONG start) = 0;
  virtual HRESULT get_End(LONG *end) = 0;
  virtual HRESULT put_End(LONG end) = 0;
  virtual HRESULT get_Text(BSTR *text) = 0;
  virtual HRESULT put_Text(BSTR text) = 0;
  virtual HRESULT SetRange(LONG Start, LONG End) = 0;
  virtual HRESULT Collapse(VARIANT *Direction) = 0;
  virtual HRESULT InsertAfter(BSTR Text) = 0;
  virtual HRESULT TypeText(BSTR Text) = 0;
  virtual HRESULT TypeBackspace() = 0;
  virtual HRESULT Delete(VARIANT *Unit, VARIANT *Count, LONG *deleted) = 0;
  virtual HRESULT MoveLeft(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT MoveRight(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT MoveUp(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT MoveDown(VARIANT *Unit, VARIANT *Count, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT MoveEnd(VARIANT *Unit, VARIANT *Count, LONG *moved) = 0;
  virtual HRESULT HomeKey(VARIANT *Unit, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT EndKey(VARIANT *Unit, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT Expand(VARIANT *Unit, LONG *added) = 0;
  virtual HRESULT WholeStory() = 0;
  virtual HRESULT SelectCell() = 0;
  virtual HRESULT Information(LONG Type, VARIANT *value) = 0;
  virtual HRESULT GoTo(VARIANT *What, VARIANT *Which, VARIANT *Count, VARIANT *Name,
                       automation::Range **range) = 0;
  virtual HRESULT GoToNext(LONG What, automation::Range **range) = 0;
  virtual HRESULT GoToPrevious(LONG What, automation::Range **range) = 0;
  // Select and answer the field found; null when there is none.
  virtual HRESULT PreviousField(Field **field) = 0;
  virtual HRESULT NextField(Field **field) = 0;
  virtual HRESULT Copy() = 0;
  virtual HRESULT Paste() = 0;
  virtual HRESULT PasteSpecial(VARIANT *IconIndex, VARIANT *Link, VARIANT *Placement,
                               VARIANT *DisplayAsIcon, VARIANT *DataType, VARIANT *IconFileName,
                               VARIANT *IconLabel) = 0;
  virtual HRESULT get_LanguageID(LONG *language) = 0;
  virtual HRESULT put_LanguageID(LONG language) = 0;
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT get_Document(automation::Document **document) = 0;
  virtual HRESULT get_Font(automation::Font **font) = 0;
  virtual HRESULT put_Font(automation::Font *font) = 0;
  virtual HRESULT get_Borders(automation::Borders **borders) = 0;
  virtual HRESULT get_Comments(automation::Comments **comments) = 0;
  virtual HRESULT get_Fields(automation::Fields **fields) = 0;
  virtual HRESULT get_Tables(automation::Tables **tables) = 0;
  virtual HRESULT get_Cells(automation::Cells **cells) = 0;
  virtual HRESULT get_InlineShapes(automation::InlineShapes **shapes) = 0;
};

struct Range : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000002}");
  virtual HRESULT get_Start(LONG *start) = 0;
  virtual HRESULT put_Start(LONG start) = 0;
  virtual HRESULT get_End(LONG *end) = 0;
  virtual HRESULT put_End(LONG end) = 0;
  virtual HRESULT get_Text(BSTR *text) = 0;
  virtual HRESULT put_Text(BSTR text) = 0;
  virtual HRESULT SetRange(LONG Start, LONG End) = 0;
  virtual HRESULT Collapse(VARIANT *Direction) = 0;
  virtual HRESULT InsertAfter(BSTR Text) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT Delete(VARIANT *Unit, VARIANT *Count, LONG *deleted) = 0;
  virtual HRESULT EndOf(VARIANT *Unit, VARIANT *Extend, LONG *moved) = 0;
  virtual HRESULT ConvertToTable(VARIANT *Separator, VARIANT *NumRows, VARIANT *NumColumns,
                                 automation::Table **table) = 0;
  virtual HRESULT get_Document(automation::Document **document) = 0;
  virtual HRESULT get_Font(automation::Font **font) = 0;
  virtual HRESULT put_Font(automation::Font *font) = 0;
  // A VARIANT holding the Style object of the range's first paragraph.
  virtual HRESULT get_Style(VARIANT *style) = 0;
  virtual HRESULT get_ListFormat(automation::ListFormat **format) = 0;
  virtual HRESULT get_Comments(automation::Comments **comments) = 0;
  virtual HRESULT get_Fields(automation::Fields **fields) = 0;
  virtual HRESULT get_Tables(automation::Tables **tables) = 0;
  virtual HRESULT get_Cells(automation::Cells **cells) = 0;
  virtual HRESULT get_InlineShapes(automation::InlineShapes **shapes) = 0;
  // The range's text with its formatting, comments, fields and pictures; setting it replaces
  // the range with a copy of another range of the same document, without the clipboard.
  virtual HRESULT get_FormattedText(automation::Range **range) = 0;
  virtual HRESULT put_FormattedText(automation::Range *range) = 0;
  // The paragraphs the range touches, an empty range the one holding it (main story only).
  virtual HRESULT get_Paragraphs(automation::Paragraphs **paragraphs) = 0;
  // Ours, not Word's: as setting FormattedText to the source, with `count` spans of the source
  // given texts of their own. `spans` holds three positions a span, in order and apart: its
  // start and end, and the character whose format its text takes; the comments marked in a span
  // are left out. The result is what pasting the pieces between the spans and typing each text
  // after its format character, that character and the rest of its span then deleted, would
  // leave. The source's copy is made once and kept while the source is unchanged. *done is
  // VARIANT_FALSE, with nothing changed, when the source holds more than text and comments
  // (outside tables, or in whole rows of one table), a span holds a cell or row mark, a span
  // cuts a comment's scope, a format character ends a paragraph, a text holds a character
  // that cannot be typed, or the document tracks its revisions. With `renamedMark` at or above
  // 0, the copy of the comment whose mark is that source position gets `renamedText` as its
  // text (as setting the text of its Range afterwards would), and *done is VARIANT_FALSE when no
  // comment of the copy has its mark there.
  virtual HRESULT PutFilledFormattedText(automation::Range *source, LONG count, const LONG *spans,
                                         const BSTR *texts, LONG renamedMark, BSTR renamedText,
                                         VARIANT_BOOL *done) = 0;
};

struct Font : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000003}");
  // "" when the text mixes fonts.
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Size(FLOAT *size) = 0;
  virtual HRESULT put_Size(FLOAT size) = 0;
  // Tri-state values: -1 all, 0 none, 9999999 mixed.
  virtual HRESULT get_Bold(LONG *bold) = 0;
  virtual HRESULT put_Bold(LONG bold) = 0;
  virtual HRESULT get_Italic(LONG *italic) = 0;
  virtual HRESULT put_Italic(LONG italic) = 0;
  virtual HRESULT get_Underline(LONG *underline) = 0;
  virtual HRESULT put_Underline(LONG underline) = 0;
  virtual HRESULT get_Hidden(LONG *hidden) = 0;
  virtual HRESULT put_Hidden(LONG hidden) = 0;
  // BGR; wdColorAutomatic for automatic.
  virtual HRESULT get_Color(LONG *color) = 0;
  virtual HRESULT put_Color(LONG color) = 0;
  virtual HRESULT get_Shading(automation::Shading **shading) = 0;
  virtual HRESULT Reset() = 0;
};

struct Shading : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000004}");
  virtual HRESULT get_BackgroundPatternColor(LONG *color) = 0;
  virtual HRESULT put_BackgroundPatternColor(LONG color) = 0;
};

struct Borders : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000005}");
  virtual HRESULT get_Count(LONG *count) = 0;
  // Index: wdBorderTop (-1) .. wdBorderVertical (-6).
  virtual HRESULT Item(LONG Index, Border **border) = 0;
  virtual HRESULT get_Enable(LONG *enable) = 0;
  virtual HRESULT put_Enable(LONG enable) = 0;
  virtual HRESULT get_OutsideLineStyle(LONG *style) = 0;
  virtual HRESULT put_OutsideLineStyle(LONG style) = 0;
  virtual HRESULT get_OutsideColorIndex(LONG *color) = 0;
  virtual HRESULT put_OutsideColorIndex(LONG color) = 0;
};

struct Border : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000006}");
  virtual HRESULT get_LineStyle(LONG *style) = 0;
  virtual HRESULT put_LineStyle(LONG style) = 0;
  virtual HRESULT get_LineWidth(LONG *width) = 0;
  virtual HRESULT put_LineWidth(LONG width) = 0;
  virtual HRESULT get_Color(LONG *color) = 0;
  virtual HRESULT put_Color(LONG color) = 0;
};

struct Comments : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000007}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, Comment **comment) = 0;
  virtual HRESULT Add(automation::Range *Range, VARIANT *Text, Comment **comment) = 0;
};

struct Comment : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000008}");
  virtual HRESULT get_Initial(BSTR *initials) = 0;
  virtual HRESULT put_Initial(BSTR initials) = 0;
  virtual HRESULT get_Author(BSTR *author) = 0;
  virtual HRESULT get_Index(LONG *index) = 0;
  // The comment's text in the comments story.
  virtual HRESULT get_Range(automation::Range **range) = 0;
  // The reference mark: one character of the main story.
  virtual HRESULT get_Reference(automation::Range **range) = 0;
  virtual HRESULT get_Scope(automation::Range **range) = 0;
  virtual HRESULT Delete() = 0;
};

struct Fields : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000009}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, Field **field) = 0;
  virtual HRESULT Add(automation::Range *Range, VARIANT *Type, VARIANT *Text,
                      VARIANT *PreserveFormatting, Field **field) = 0;
  // 0 when every field updated, else the index of the first that failed.
  virtual HRESULT Update(LONG *failed) = 0;
};

struct Field : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-00000000000A}");
  virtual HRESULT get_Type(LONG *type) = 0;
  virtual HRESULT get_Code(automation::Range **code) = 0;
  virtual HRESULT get_Result(automation::Range **result) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT Delete() = 0;
  virtual HRESULT Update(VARIANT_BOOL *updated) = 0;
};

struct Bookmarks : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-00000000000B}");
  virtual HRESULT get_Count(LONG *count) = 0;
  // Index: a 1-based number (bookmarks by name) or a name.
  virtual HRESULT Item(VARIANT *Index, Bookmark **bookmark) = 0;
  virtual HRESULT Add(BSTR Name, VARIANT *Range, Bookmark **bookmark) = 0;
  virtual HRESULT Exists(BSTR Name, VARIANT_BOOL *exists) = 0;
};

struct Bookmark : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-00000000000C}");
  virtual HRESULT get_Name(BSTR *name) = 0;
  virtual HRESULT get_Start(LONG *start) = 0;
  virtual HRESULT get_End(LONG *end) = 0;
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT Delete() = 0;
};

struct Hyperlinks : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-00000000000D}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(VARIANT *Index, Hyperlink **hyperlink) = 0;
  virtual HRESULT Add(IDispatch *Anchor, VARIANT *Address, VARIANT *SubAddress, VARIANT *ScreenTip,
                      VARIANT *TextToDisplay, VARIANT *Target, Hyperlink **hyperlink) = 0;
};

struct Hyperlink : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-00000000000E}");
  virtual HRESULT get_Address(BSTR *address) = 0;
  virtual HRESULT get_SubAddress(BSTR *subAddress) = 0;
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT Delete() = 0;
};

struct InlineShapes : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-00000000000F}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, InlineShape **shape) = 0;
  virtual HRESULT AddPicture(BSTR FileName, VARIANT *LinkToFile, VARIANT *SaveWithDocument,
                             VARIANT *Range, InlineShape **shape) = 0;
};

struct InlineShape : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000010}");
  virtual HRESULT get_Width(FLOAT *width) = 0;
  virtual HRESULT put_Width(FLOAT width) = 0;
  virtual HRESULT get_Height(FLOAT *height) = 0;
  virtual HRESULT put_Height(FLOAT height) = 0;
  virtual HRESULT get_ScaleWidth(FLOAT *percent) = 0;
  virtual HRESULT put_ScaleWidth(FLOAT percent) = 0;
  virtual HRESULT get_ScaleHeight(FLOAT *percent) = 0;
  virtual HRESULT put_ScaleHeight(FLOAT percent) = 0;
  virtual HRESULT get_PictureFormat(automation::PictureFormat **format) = 0;
  virtual HRESULT get_LinkFormat(automation::LinkFormat **format) = 0;
  virtual HRESULT get_Borders(automation::Borders **borders) = 0;
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT Delete() = 0;
};

struct PictureFormat : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000011}");
  virtual HRESULT get_CropLeft(FLOAT *points) = 0;
  virtual HRESULT put_CropLeft(FLOAT points) = 0;
  virtual HRESULT get_CropRight(FLOAT *points) = 0;
  virtual HRESULT put_CropRight(FLOAT points) = 0;
  virtual HRESULT get_CropTop(FLOAT *points) = 0;
  virtual HRESULT put_CropTop(FLOAT points) = 0;
  virtual HRESULT get_CropBottom(FLOAT *points) = 0;
  virtual HRESULT put_CropBottom(FLOAT points) = 0;
};

struct LinkFormat : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000012}");
  virtual HRESULT get_SourceFullName(BSTR *name) = 0;
  virtual HRESULT get_SavePictureWithDocument(VARIANT_BOOL *save) = 0;
  virtual HRESULT put_SavePictureWithDocument(VARIANT_BOOL save) = 0;
  virtual HRESULT BreakLink() = 0;
};

struct Paragraphs : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000013}");
  virtual HRESULT get_Count(LONG *count) = 0;
};

struct Characters : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000014}");
  virtual HRESULT get_Count(LONG *count) = 0;
};

struct ListFormat : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000015}");
  virtual HRESULT ListIndent() = 0;
  virtual HRESULT RemoveNumbers(VARIANT *NumberType) = 0;
};

struct Style : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000016}");
  virtual HRESULT get_NameLocal(BSTR *name) = 0;
  virtual HRESULT get_Font(automation::Font **font) = 0;
};

// A document's styles: by name, or by Word's number of a built-in style (-1 Normal, -31 comment
// text, -40 comment reference). Their Font changes the definition, which the document saves.
struct Styles : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000019}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(VARIANT *Index, automation::Style **style) = 0;
};

struct TablesOfContents : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000017}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, TableOfContents **table) = 0;
};

struct TableOfContents : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0002-4000-8000-000000000018}");
  virtual HRESULT Update() = 0;
  virtual HRESULT get_Range(automation::Range **range) = 0;
};

struct Tables : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000001}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, Table **table) = 0;
};

struct Table : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000002}");
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT get_Rows(automation::Rows **rows) = 0;
  virtual HRESULT get_Columns(automation::Columns **columns) = 0;
  virtual HRESULT get_Borders(automation::Borders **borders) = 0;
  virtual HRESULT Cell(LONG Row, LONG Column, automation::Cell **cell) = 0;
  virtual HRESULT Select() = 0;
  // Each row becomes a paragraph, its cells joined by Separator (a character or its code).
  virtual HRESULT ConvertToText(VARIANT *Separator, automation::Range **range) = 0;
};

struct Rows : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000003}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, Row **row) = 0;
  // -1 when every row repeats as heading, 0 when none, 9999999 when mixed.
  virtual HRESULT get_HeadingFormat(LONG *heading) = 0;
  virtual HRESULT put_HeadingFormat(LONG heading) = 0;
};

struct Row : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000004}");
  virtual HRESULT get_Index(LONG *index) = 0;
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT get_HeadingFormat(LONG *heading) = 0;
  virtual HRESULT put_HeadingFormat(LONG heading) = 0;
  virtual HRESULT get_Cells(automation::Cells **cells) = 0;
  virtual HRESULT Delete() = 0;
};

struct Columns : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000005}");
  virtual HRESULT get_Count(LONG *count) = 0;
};

struct Cells : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000006}");
  virtual HRESULT get_Count(LONG *count) = 0;
  virtual HRESULT Item(LONG Index, automation::Cell **cell) = 0;
};

struct Cell : IDispatch {
  static constexpr IID iid = makeGuid("{4B495630-0003-4000-8000-000000000007}");
  virtual HRESULT get_RowIndex(LONG *row) = 0;
  virtual HRESULT get_ColumnIndex(LONG *column) = 0;
  // The cell's content with its end mark.
  virtual HRESULT get_Range(automation::Range **range) = 0;
  virtual HRESULT Select() = 0;
};

} // namespace host::word::automation
