// The word processor's document model: the stories of a document as Word counts their
// characters, everything anchored in them, and the edits and queries the engine's Selection,
// Range, object model, C API and .docx reader and writer are built on.
//
// Data structures (a report holds tens of thousands of comments and fields):
// - A story's characters live in a TextRope: a treap of chunks of at most 512 characters, each
//   with its formatting runs and the number of characters of each CharClass it holds. Insertion,
//   deletion, the character at a position, and "the k-th character of a class" / "characters of
//   a class before p" are O(log n + chunk).
// - An object that has a character of its own (comment mark 5, field characters 19/20/21,
//   picture 1, cell and row marks 7, kept objects 2/8) is not given a position: it sits in an
//   AnchorTree list ranked like its characters, so the i-th comment mark of the story is the
//   i-th comment. Its position is the rank's character in the rope; a comment's Index is its
//   rank + 1. Both are O(log n), and no edit ever renumbers anything.
// - Positions without a character of their own (comment scopes, bookmarks, table starts,
//   revisions) are points of an AnchorTree per story kind that stores the distance to the
//   previous point, so an edit moves every later point by changing one gap: O(log n); a
//   deletion also visits the points inside the deleted range.
// - Tracked ranges (a selection, the ranges the object model hands out) are plain positions
//   that every edit of their story moves: there are a few alive at a time, and they are placed
//   far more often than text is edited.
// - The comments story holds, in mark order, each comment as its mark 5, its text and a final
//   paragraph mark, so the i-th comment's text is found from the i-th 5 there in O(log n).
// - Formats are interned (FormatTable); a run stores two ids.
// Amortised costs per edit are therefore logarithmic in the document plus linear in the text
// and the anchored things the edit itself touches.
//
// Decisions where Word's behaviour had to be chosen:
// - Text inserted at a point's position goes after the point: at a bookmark's or scope's start
//   it is inside, at its end outside; at a table's start it goes into the first cell. An empty
//   comment scope at its own mark is the exception: it goes on with the mark, as a reader
//   anchors the comment at its scope.
// - Text inserted takes the formatting of the preceding character; at a paragraph's start, of
//   the character at the position. A new paragraph mark takes its paragraph's format.
// - Object characters never enter as plain text; insertText refuses them.
// - Deletion keeps the story's final paragraph mark, the paragraph mark before a table that
//   survives, and the cell and row marks of rows not wholly deleted (their contents go);
//   rows wholly inside go, and a table without rows goes.
// - Range queries on fields return those that overlap the range; for a collapsed range, those
//   that hold the point.
// - A field never reaches across cells: wrapping a range that crosses one, or turning into a
//   table text whose field spans paragraphs, is refused. Separators inside fields stay text.
// - A fragment of whole rows inserted at a row's start or right after a table's last row
//   joins that table; other tables of a fragment become tables of their own (nested when they
//   land in a cell), splitting the paragraph they land in. A pasted bookmark whose name is
//   already taken is dropped, as the original keeps it.
// - Text to table refuses the last paragraph of a cell (its end is the cell's mark); the
//   story's last paragraph gets a new paragraph after the table.
#pragma once

#include "host/word/model/anchor_tree.h"
#include "host/word/model/custom_xml_part.h"
#include "host/word/model/document_properties.h"
#include "host/word/model/formats.h"
#include "host/word/model/fragment.h"
#include "host/word/model/records.h"
#include "host/word/model/story_tables.h"
#include "host/word/model/text_rope.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::word {

enum class ModelErrorCode {
  BadPosition,  // outside the story, or where nothing may go (a row's end mark)
  BadCharacter, // an object character given as plain text
  BadRange,     // a range that breaks a field or table apart
  NotFound,     // a record that is no longer in the document
};

class ModelError : public std::runtime_error {
public:
  ModelError(ModelErrorCode code, const std::string &what) : std::runtime_error(what), code(code) {}
  ModelErrorCode code;
};

enum class StoryKind { Main, Comments };

// How the views show text: hidden characters, and field codes in place of results.
struct ViewOptions {
  bool showHidden = false;
  bool showFieldCodes = false;
};

struct TrackedRangeId {
  std::uint64_t value = 0;
  bool operator==(const TrackedRangeId &) const = default;
};

class FragmentFormats;

// Records (Comment, Field, Picture, Table, ...) are owned by the document; a reference to one
// stays valid until the record goes. Holders that may outlive it (COM objects) keep its id and
// look it up again: the lookup gives null once the record is gone.
class Document {
public:
  Document();
  ~Document();
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  // --- Document state ---
  std::string name = "Document1"; // file name, or the new document's name
  std::string fullName = "Document1";
  std::string path;             // folder; empty until saved
  std::string attachedTemplate; // full name of the attached template
  bool readOnly = false;
  bool trackRevisions = false;
  DocumentProperties properties;
  // In the order the package relates them; the object model's edits mark the document unsaved.
  std::vector<CustomXmlPart> customXmlParts;
  bool saved() const { return saved_; }
  void setSaved(bool saved) { saved_ = saved; }
  // Counts the edits of everything but bookmarks: a host that wants to know whether a person's
  // content changed, apart from the places a program marked, compares two readings.
  std::uint64_t contentRevision() const { return contentRevision_; }

  // --- Characters and formatting ---
  Position length(StoryKind story = StoryKind::Main) const;
  char16_t charAt(Position position, StoryKind story = StoryKind::Main) const;
  std::u16string rawText(TextRange range, StoryKind story = StoryKind::Main) const;
  // The text as a view shows it (hidden text, field codes or results, "\r\a" for cell marks).
  std::u16string viewText(TextRange range, ViewOptions view,
                          StoryKind story = StoryKind::Main) const;
  CharFormat charFormatAt(Position position, StoryKind story = StoryKind::Main) const;
  ParagraphFormat paragraphFormatAt(Position position) const; // of the paragraph holding it
  std::vector<StyledRun> runs(TextRange range, StoryKind story = StoryKind::Main) const;
  const CharFormat &charFormat(std::uint32_t id) const { return charFormats_[id]; }
  const ParagraphFormat &paragraphFormat(std::uint32_t id) const { return paraFormats_[id]; }

  // Inserts plain text into the main story; `format` replaces the inherited formatting.
  void insertText(Position position, std::u16string_view text,
                  const std::optional<CharFormat> &format = std::nullopt);
  // Inserts text with given runs (styles from this document's format tables).
  void insertStyledText(Position position, std::u16string_view text,
                        const std::vector<StyledRun> &runs);
  // Deletes from the main story with Word's side effects; returns the range acted on, wider
  // than the one asked for when whole fields were taken along.
  TextRange deleteRange(TextRange range);
  void setCharFormat(TextRange range, const CharFormatChange &change,
                     StoryKind story = StoryKind::Main);
  void setParagraphFormat(TextRange range, const ParagraphFormatChange &change);
  std::uint32_t internCharFormat(const CharFormat &format) { return charFormats_.intern(format); }
  std::uint32_t internParagraphFormat(const ParagraphFormat &format) {
    return paraFormats_.intern(format);
  }

  // --- Paragraphs and lines ---
  // A paragraph ends with a paragraph mark or a cell or row mark; a line also ends at a line
  // or page break. Bounds include the ending character.
  TextRange paragraphBounds(Position position) const;
  TextRange lineBounds(Position position) const;
  std::size_t paragraphCount() const;
  TextRange paragraphByIndex(std::size_t index) const; // 1-based
  // 1-based, of the paragraph holding the position.
  std::size_t paragraphIndexAt(Position position) const;

  // --- Comments ---
  // The mark goes right after the scope; the comment's text may hold paragraph marks.
  Comment &addComment(TextRange scope, std::u16string_view text, std::u16string_view initials,
                      std::u16string_view author = u"", OleDate date = 0);
  void deleteComment(const Comment &comment);
  std::size_t commentCount() const { return commentMarks_.size(); }
  Comment &commentByIndex(std::size_t index) const; // 1-based
  std::size_t commentIndex(const Comment &comment) const;
  Position commentMark(const Comment &comment) const;
  TextRange commentScope(const Comment &comment) const;
  void setCommentScope(const Comment &comment, TextRange scope);
  TextRange commentTextRange(const Comment &comment) const; // in the comments story
  std::u16string commentText(const Comment &comment) const;
  void setCommentText(const Comment &comment, std::u16string_view text,
                      const std::optional<CharFormat> &format = std::nullopt);
  Comment *commentAt(Position position) const; // whose mark is the character at position
  Comment *commentAtOrAfter(Position position) const;
  Comment *commentBefore(Position position) const; // last whose mark starts before position
  // Comments whose mark lies in [start, end): the 1-based Index of the first and the count.
  std::pair<std::size_t, std::size_t> commentsIn(TextRange range) const;
  Comment *commentById(std::uint64_t id) const;

  // --- Fields ---
  // Inserts begin, code, separator, result and end at `position`.
  Field &insertField(Position position, std::u16string_view code, std::u16string_view result,
                     const std::optional<CharFormat> &format = std::nullopt);
  // Makes the existing text of `range` the result of a new field with `code`.
  Field &wrapInField(TextRange range, std::u16string_view code);
  void deleteField(const Field &field);
  std::size_t fieldCount() const { return fieldBegins_.size(); }
  Field &fieldByIndex(std::size_t index) const; // 1-based, in begin order
  std::size_t fieldIndex(const Field &field) const;
  FieldBounds fieldBounds(const Field &field) const;
  TextRange fieldRange(const Field &field) const; // begin to end inclusive
  std::u16string fieldCode(const Field &field) const;
  std::u16string fieldResult(const Field &field) const;
  int fieldType(const Field &field) const;
  void setFieldCode(const Field &field, std::u16string_view code);
  void setFieldResult(const Field &field, std::u16string_view result);
  std::vector<Field *> fieldsIn(TextRange range) const;
  Field *innermostFieldAt(Position position) const; // begin < position <= end
  Field *fieldBeginningAtOrAfter(Position position) const;
  Field *fieldEndingBefore(Position position) const; // the last whose end character is before
  Field *fieldById(std::uint64_t id) const;

  // --- Hyperlinks (HYPERLINK fields) ---
  // An empty screen tip leaves the code without its \o switch.
  Field &addHyperlink(TextRange anchor, std::u16string_view address,
                      std::u16string_view subAddress, std::u16string_view screenTip = {});
  struct HyperlinkTarget {
    std::u16string address;
    std::u16string subAddress;
    std::u16string screenTip;
  };
  static HyperlinkTarget hyperlinkTarget(std::u16string_view code);
  std::vector<Field *> hyperlinks() const;

  // --- Bookmarks (names ignore case; an existing name moves) ---
  Bookmark &addBookmark(std::u16string_view name, TextRange range);
  void deleteBookmark(std::u16string_view name);
  Bookmark *bookmark(std::u16string_view name) const;
  TextRange bookmarkRange(const Bookmark &bookmark) const;
  std::vector<Bookmark *> bookmarks() const; // by name
  // Those with an end in [start, end], in story order of the first such end.
  std::vector<Bookmark *> bookmarksMeeting(TextRange range) const;

  // --- Pictures and kept inline objects ---
  Picture &insertPicture(Position position, PictureData data);
  // A linked picture: an INCLUDEPICTURE field whose result is the picture.
  Picture &insertLinkedPicture(Position position, PictureData data);
  void deletePicture(const Picture &picture);
  std::size_t pictureCount() const { return pictures_.size(); }
  Picture &pictureByIndex(std::size_t index) const; // 1-based
  Position picturePosition(const Picture &picture) const;
  Picture *pictureById(std::uint64_t id) const;
  Picture *pictureAt(Position position) const;
  Picture *firstPictureIn(TextRange range) const; // the first whose character lies in the range
  Field *linkField(const Picture &picture) const; // the INCLUDEPICTURE field, if linked
  InlineObject &insertInlineObject(Position position, char16_t character, std::string payload);
  std::size_t inlineObjectCount() const { return inlineObjects_.size(); }
  InlineObject &inlineObjectByIndex(std::size_t index) const; // 1-based
  Position inlineObjectPosition(const InlineObject &object) const;

  // --- Tables ---
  std::vector<Table *> tables() const; // top-level tables in story order
  std::vector<Table *> nestedTables(const Table &table) const;
  std::optional<CellLocation> cellAt(Position position) const;   // innermost table
  TextRange tableRange(const Table &table) const;                // to the last row mark inclusive
  TextRange rowRange(const Table &table, std::size_t row) const; // with its end mark
  TextRange cellRange(const Table &table, std::size_t row, std::size_t cell) const; // with mark
  std::size_t columnCount(const Table &table) const; // the most cells of a row
  Table *tableById(std::uint64_t id) const;
  // Each paragraph of the range becomes a row, cut into cells at `separator`.
  Table &convertTextToTable(TextRange range, char16_t separator);
  // Each row becomes a paragraph, its cells joined by `separator`; returns the text's range.
  TextRange convertTableToText(Table &table, char16_t separator);
  // Only the rows first .. first + count - 1 become text, as Word converts the selected rows:
  // the rows above stay the table, the rows below become a table of their own.
  TextRange convertRowsToText(Table &table, std::size_t first, std::size_t count,
                              char16_t separator);
  void insertRowAbove(Table &table, std::size_t row);
  void deleteRows(Table &table, std::size_t first, std::size_t count);

  // --- Revisions ---
  Revision &addRevision(RevisionKind kind, TextRange range, std::u16string_view author,
                        OleDate date);
  void deleteRevision(const Revision &revision);
  std::vector<Revision *> revisions() const; // in story order
  TextRange revisionRange(const Revision &revision) const;
  Revision *revisionById(std::uint64_t id) const;

  // --- Wrappers (kept markup around ranges) ---
  // A deletion of exactly a wrapper's range leaves it empty; one reaching beyond it removes it.
  Wrapper &addWrapper(WrapperLevel level, std::string xml, TextRange range,
                      std::u16string placeholder = {});
  void deleteWrapper(const Wrapper &wrapper);
  // Outer before inner: by start, then the longer range first, then in the order added.
  std::vector<Wrapper *> wrappers() const;
  TextRange wrapperRange(const Wrapper &wrapper) const;

  // --- Fragments ---
  // Widened to whole fields and whole rows; comments whose mark lies inside come along, as new
  // comments: without the extension entries the originals had from their file.
  Fragment copy(TextRange range) const;
  // The same copy, to put back in place of the range (undo): its comments are the originals.
  Fragment copyToPutBack(TextRange range) const;
  // Returns the range the fragment now occupies.
  TextRange insertFragment(Position position, const Fragment &fragment);
  // The road between open documents: a copy whose runs keep this document's format ids (its
  // format lists stay empty), and its insertion into this or another document. Together they do
  // what copy and insertFragment do, without copying and interning each format every time.
  Fragment copyWithOwnFormats(TextRange range) const;
  // Copies the records of [0, end) into `into` for a writer that reads the story where it lies:
  // the fragment holds neither the text nor its runs, which `read` gives a stretch at a time,
  // nor the comments: `anchors` says where each sits and `comment` copies one when it is asked
  // for, nor the tables, which it gives as StoryTables from the document's own rows and cells,
  // so that no copy of the whole text, of all the comments or of a table's rows is ever held.
  // The formats the text and the comments use are in the fragment's lists from the start, in
  // the order a whole copy lists them. Neither the document nor `into` may go or change (but by
  // moving its members out and back) meanwhile.
  class StoryCopy : public StoryTables {
  public:
    StoryCopy(const Document &document, Position end, Fragment &into);
    ~StoryCopy();
    StoryCopy(const StoryCopy &) = delete;
    StoryCopy &operator=(const StoryCopy &) = delete;

    std::vector<Fragment::CommentAnchor> anchors;
    Fragment::CommentCopy comment(std::size_t index) const;
    // The length of the text copied, and its characters and runs (in the fragment's formats)
    // from `start` to `end`, as a whole copy would hold them there.
    Position length() const { return copied_.end - copied_.start; }
    void read(Position start, Position end, std::u16string &text,
              std::vector<StyledRun> &runs) const;

    std::size_t tableCount() const override { return tables_.size(); }
    Position tableStart(std::size_t table) const override;
    Position tableEnd(std::size_t table) const override;
    const TableProperties &tableProperties(std::size_t table) const override {
      return tables_[table]->properties;
    }
    std::size_t rowCount(std::size_t table) const override { return tables_[table]->rowCount(); }
    bool heading(std::size_t table, std::size_t row) const override {
      return tables_[table]->row(row).heading;
    }
    const std::string &rowKeptXml(std::size_t table, std::size_t row) const override {
      return tables_[table]->row(row).keptXml;
    }
    const std::string &rowElementXml(std::size_t table, std::size_t row) const override {
      return tables_[table]->row(row).elementXml;
    }
    std::size_t cellCount(std::size_t table, std::size_t row) const override {
      return tables_[table]->row(row).cellCount();
    }
    const CellProperties &cell(std::size_t table, std::size_t row,
                               std::size_t cell) const override {
      return tables_[table]->row(row).cell(cell).properties();
    }
    std::size_t markCount() const override { return markCount_; }
    Fragment::MarkCopy mark(std::size_t index) override;

  private:
    const Document &document_;
    std::unique_ptr<FragmentFormats> formats_;
    TextRange copied_;
    // The story's tables by start, outer before inner, and the index of each.
    std::vector<const Table *> tables_;
    std::unordered_map<const Table *, std::size_t> tableIndex_;
    std::size_t firstMark_ = 0, markCount_ = 0;
    // The mark asked for last, to step from.
    AnchorTree::Handle lastMark_ = nullptr;
    std::size_t lastMarkIndex_ = 0;
  };
  TextRange insertFragmentFrom(const Document &source, Position position, const Fragment &fragment);
  // A span of a source range that gives way to a text of its own in insertFilledFrom: [start,
  // end) in source positions; the text takes the character format of the source character at
  // formatAt, and the paragraph format that text typed at the insertion position would take.
  struct FilledSpan {
    Position start = 0;
    Position end = 0;
    Position formatAt = 0;
    std::u16string text;
  };
  // A comment of the source range whose copy takes a text of its own in insertFilledFrom, as
  // setCommentText would give it afterwards: the one whose mark is the source character at
  // `mark`. A copy that is renamed at once is never written twice.
  struct RenamedComment {
    Position mark = 0;
    std::u16string text;
  };
  // What insertFragmentFrom would do with a copy of the source range with each span (in order,
  // inside the range, apart) replaced by its text, the comments whose marks lie in a span left
  // out, and the renamed comment's copy given its text. The source's copy of the range is kept
  // and serves again while the source is unchanged. Nothing, with nothing changed, when the
  // range holds more than text and comments (outside tables, or in whole rows of one table), a
  // span holds a cell or row mark, a kept comment's scope meets a span, a left-out one
  // reaches out of its span, a span's format character ends a paragraph, no kept comment has
  // its mark where the renamed one's is, or a text holds an object character, which typing
  // refuses.
  std::optional<TextRange> insertFilledFrom(const Document &source, Position position,
                                            TextRange range, const std::vector<FilledSpan> &spans,
                                            const RenamedComment *renamed = nullptr);
  // Sets a comment's initials as an edit of the document.
  void setCommentInitials(const Comment &comment, std::u16string_view initials);

  // --- Properties changed in place ---
  // A caller that changed the properties of a table, of one of its rows or cells, or the data
  // of a picture, through the reference the document handed out, says so: the change counts as
  // an edit of the table's or the picture's stretch, so that a history of edits keeps it.
  void propertiesChanged(const Table &table);
  void propertiesChanged(const Picture &picture);

  // --- Watching where the main story changes ---
  // The stretch of the main story outside which nothing changed since the watch last began, in
  // today's positions: none when nothing changed; the whole story when an edit did not say where
  // it acted. An edit of a comment's text or initials counts at the comment's mark, one of a
  // bookmark where it lay and lies. Watching is no change of the document: its one watcher (the
  // history of a person's edits) begins it again from a const document.
  std::optional<TextRange> changedStretch() const;
  void restartChangeWatch() const;
  // The stretch of whole paragraphs around `range` (in a cell, of its text short of its mark)
  // holding whole every comment and field that reaches into it, so that a copy put in its place
  // before it goes gives the story back as it was, bookmarks apart; none where a table reaches
  // in otherwise, or a revision or a wrapper does. The final paragraph mark stays outside.
  std::optional<TextRange> restorableStretch(TextRange range) const;

  // --- Tracked ranges: positions that move with edits, such as a selection ---
  TrackedRangeId trackRange(StoryKind story, TextRange range);
  TextRange trackedRange(TrackedRangeId id) const;
  void setTrackedRange(TrackedRangeId id, TextRange range);
  void untrackRange(TrackedRangeId id);

private:
  struct Story {
    TextRope text;
    AnchorTree points; // comment scopes, table starts
    // The tracked ranges of the story (values of Document::tracked_).
    std::vector<TextRange *> tracked;
    AnchorTree marks;     // bookmark starts and ends (payload: the Bookmark)
    AnchorTree revisions; // revision starts and ends (payload: the Revision)
    AnchorTree wrappers;  // wrapper starts and ends (payload: the Wrapper)
    // `movePointsAtPosition` puts the new text before points at the insertion position.
    void inserted(Position position, Position length, bool movePointsAtPosition = false);
    void deleted(Position start, Position end);
  };
  struct Tracked {
    StoryKind story;
    TextRange range;
  };

  Story &story(StoryKind kind) { return kind == StoryKind::Main ? main_ : comments_; }
  const Story &story(StoryKind kind) const { return kind == StoryKind::Main ? main_ : comments_; }
  // A change of content somewhere the caller does not say: the watch takes the whole story.
  void touch() {
    saved_ = false;
    ++contentRevision_;
    watch_.everywhere = true;
  }
  // A change of content within `range` of the main story, in positions after it.
  void touch(TextRange range) {
    saved_ = false;
    ++contentRevision_;
    watchChange(range);
  }
  void touchBookmarks(TextRange range) {
    saved_ = false;
    ++bookmarkRevision_;
    watchChange(range);
  }
  void watchChange(TextRange range);
  // The span of main-story marks of the comments whose entries [start, end) of the comments
  // story touches.
  TextRange commentMarksOf(TextRange entries) const;
  // Widens [a, b) once to whole paragraphs, comments and fields; false when a table, revision
  // or wrapper reaches into it.
  bool widenToRestorable(Position &a, Position &b) const;
  // The source's copy of the range with its own format ids, from the kept one when neither the
  // text nor the bookmarks changed since it was made.
  const Fragment &keptCopyWithOwnFormats(TextRange range) const;
  // A source style of a fragment with its own format ids as this document's.
  RunStyle styleFrom(const Document &source, RunStyle style);
  void checkPosition(Position position, bool insertion) const;
  static void refuseObjectChars(std::u16string_view text);
  RunStyle insertionStyle(Position position, const std::optional<CharFormat> &format);
  // Only a paragraph's end carries its paragraph's format; the other characters carry none, as
  // the reader gives them, so that text typed into a paragraph joins the runs around it.
  std::vector<StyledRun> insertionRuns(Position position, std::u16string_view text,
                                       const std::optional<CharFormat> &format);
  // Inserts characters, object characters included, and moves the points; the caller adds
  // the records of any object characters.
  void rawInsert(Position position, std::u16string_view text, const std::vector<StyledRun> &runs,
                 bool movePointsAtPosition = false);
  AnchorTree::Handle registerChar(AnchorTree &list, CharClass k, Position position, void *payload);
  void replaceObjectChar(Position position, char16_t character);
  // `before` and `upTo`: the characters of each class before `start` and before `end`.
  void deleteSegment(Position start, Position end, const TextRope::ClassCounts &before,
                     const TextRope::ClassCounts &upTo, std::vector<TableRow *> &deadRows);
  void dropDeadRows(const std::vector<TableRow *> &deadRows);
  Position commentsStoryEntry(std::size_t rank) const;
  Position markPosition(const AnchorTree &list, CharClass k, AnchorTree::Handle h) const;
  Field &addFieldRecord(Position begin, Position separator, Position end);
  Position cellStart(const TableRow &row, std::size_t cell) const;
  // True when both ends lie in the same cell, or both outside tables, with no mark between.
  bool withinOneCell(TextRange range) const;
  Position rowStart(const TableRow &row) const;
  Position rowEnd(const TableRow &row) const; // the row mark
  // Copies the text, its runs, the comments and the tables too; or, when `commentAnchors` is
  // given, only the comments' anchors into it, leaving the text, runs and tables where they lie
  // (the formats of the text and of the comments join the lists all the same). Answers the range
  // copied, widened to whole fields and rows.
  template <class LocalStyle>
  TextRange copyRange(TextRange range, Fragment &fragment, const LocalStyle &localStyle,
                      std::vector<Fragment::CommentAnchor> *commentAnchors = nullptr) const;
  // Where a comment sits, as a copy of `range` holds it.
  Fragment::CommentAnchor commentAnchor(const Comment &comment, TextRange range) const;
  // Gives the formats of the comment of rank `rank` their local ids, as copyComment does.
  template <class LocalStyle>
  void localizeCommentFormats(std::size_t rank, const LocalStyle &localStyle) const;
  // The comment of rank `rank`, as a copy of `range` holds it.
  template <class LocalStyle>
  Fragment::CommentCopy copyComment(std::size_t rank, TextRange range,
                                    const LocalStyle &localStyle) const;
  template <class HereStyle>
  TextRange placeFragment(Position position, const Fragment &fragment, const HereStyle &hereStyle);
  // Places a fragment whose runs already hold this document's format ids.
  TextRange placeOwnFragment(Position position, const Fragment &fragment);
  TableRow &newRow(Table &table, std::size_t index, const Fragment::RowCopy &properties);
  // Gives the rows from `from` on their index: the rows above it kept theirs.
  void renumberRows(Table &table, std::size_t from = 0);
  Table &newTable(Position start, const CellLocation *parent);
  void removeTable(Table &table);
  void removeComment(Comment *comment);
  // Points of the main story for a comment's scope. An empty scope's two ends take one point:
  // every edit moves points at one position alike, so they never part, and a report's comments
  // mostly have empty scopes.
  void placeCommentScope(Comment &comment, TextRange scope);
  void dropCommentScope(Comment &comment);
  void removeBookmark(Bookmark *bookmark);

  bool saved_ = true;
  std::uint64_t contentRevision_ = 0;
  // Where the main story changed since the watch began; its range is tracked, so that later
  // edits move it as they move a selection.
  struct ChangeWatch {
    bool any = false;
    bool everywhere = false;
    TextRange range;
  };
  mutable ChangeWatch watch_;
  std::uint64_t bookmarkRevision_ = 0;
  // The last copy keptCopyWithOwnFormats made, with the range and revisions it was made at.
  struct KeptCopy {
    TextRange range;
    std::uint64_t contentRevision = 0;
    std::uint64_t bookmarkRevision = 0;
    std::optional<Fragment> fragment;
  };
  mutable KeptCopy keptCopy_;
  std::uint64_t nextId_ = 1;
  // Tells documents apart for the fragments that keep their source's format ids; never reused.
  const std::uint64_t serial_;
  // The formats of the last source document inserted from, by its ids, with this one's ids.
  struct FormatLinks {
    std::uint64_t source = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> chars;
    std::unordered_map<std::uint32_t, std::uint32_t> paras;
  };
  FormatLinks formatLinks_;
  Story main_;
  Story comments_;
  FormatTable<CharFormat> charFormats_;
  FormatTable<ParagraphFormat> paraFormats_;
  std::uint32_t commentParagraphFormat_ = 0;
  // The comments' authors and initials: one copy of each text, however many comments carry it.
  TextPool commentTexts_;

  // Ranked like their characters in the main story.
  AnchorTree commentMarks_;
  AnchorTree fieldBegins_;
  AnchorTree fieldSeparators_;
  AnchorTree fieldEnds_;
  AnchorTree pictureChars_;
  AnchorTree objectChars_;
  AnchorTree tableMarks_;

  std::unordered_map<std::uint64_t, std::unique_ptr<Comment>> commentRecords_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Field>> fields_;
  std::map<std::u16string, std::unique_ptr<Bookmark>> bookmarks_; // by lower-case name
  std::unordered_map<std::uint64_t, std::unique_ptr<Picture>> pictures_;
  std::unordered_map<std::uint64_t, std::unique_ptr<InlineObject>> inlineObjects_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Table>> tables_;
  // The cells' properties, one copy of each however many cells have it; a cell given its own to
  // change leaves the pool's unchanged.
  struct CellPropertiesHash {
    std::size_t operator()(const CellProperties &properties) const;
  };
  std::unordered_map<CellProperties, std::shared_ptr<CellProperties>, CellPropertiesHash>
      cellProperties_;
  std::shared_ptr<CellProperties> sharedCellProperties(const CellProperties &properties);
  std::unordered_map<std::uint64_t, std::unique_ptr<Revision>> revisions_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Wrapper>> wrappers_;
  std::unordered_map<std::uint64_t, Tracked> tracked_;
};

} // namespace host::word
