// The anchored things of a document: comments, fields, bookmarks, pictures, kept inline
// objects, tables and revisions. The document owns them; their positions are asked of the
// document, which keeps the anchors that place them.
#pragma once

#include "host/word/model/anchor_tree.h"
#include "host/word/model/formats.h"
#include "host/word/model/shared_text.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::word {

class Document;

struct TextRange {
  Position start = 0;
  Position end = 0;
  bool operator==(const TextRange &) const = default;
};

// Dates are OLE automation dates (days since 30 December 1899), as Word reports them.
using OleDate = double;

// A relationship that kept markup refers to, resolved so that the markup can be written into
// another package: the target part's bytes travel along.
struct KeptLink {
  std::string id; // as the markup names it
  std::string type;
  std::string target; // the part name for an internal target, else the outside address
  bool external = false;
  std::shared_ptr<const std::string> bytes; // of the internal target part
  std::string contentType;
  bool operator==(const KeptLink &) const = default;
};

// A comment's text as a file wrote it, written back as it was while the text and its formats
// are still those it was read as: what the model does not hold of comment text (pictures,
// hyperlinks, content controls) survives that way.
struct KeptCommentText {
  std::u16string text;
  std::size_t formats = 0; // a digest of the text's formats when read
  std::string xml;         // the comment element's content
  std::vector<std::pair<std::string, std::string>> namespaces; // declarations it relies on
  std::vector<KeptLink> links;
};

// What the parts beside the comments part (extended state, durable ids, extensible data) held
// for a comment read from a file: written back for it while it lives, and for no other comment.
// A comment made or copied has none, as a file whose comments have none gets none.
struct CommentExtensions {
  bool extended = false; // an entry of its extended state, whose done state is
  bool done = false;
  bool durable = false;    // an entry of its durable id
  bool extensible = false; // an entry of its extensible data, keyed by that durable id
  // Its place in a thread, by the ids the file keyed the entries with (its last paragraph's),
  // 0 for none: its own when a reply names it, and its parent's when it is a reply.
  std::uint32_t threadKey = 0;
  std::uint32_t parentKey = 0;
  bool any() const { return extended || durable || extensible; }
  bool operator==(const CommentExtensions &) const = default;
};

// A report holds a few comments per record, all with one author and a few initials: those are
// shared texts, which the document pools.
struct Comment {
  std::uint64_t id = 0;
  SharedText initials;
  SharedText author;
  OleDate date = 0;
  std::shared_ptr<const KeptCommentText> keptText;
  CommentExtensions extensions;

private:
  friend class Document;
  AnchorTree::Handle mark_ = nullptr;       // in the comment-mark list
  AnchorTree::Handle scopeStart_ = nullptr; // points of the main story
  AnchorTree::Handle scopeEnd_ = nullptr;
};

// Field types Word reports for the first word of a field's code.
namespace field_type {
inline constexpr int Empty = -1;
inline constexpr int Ref = 3;
inline constexpr int If = 7;
inline constexpr int Sequence = 12;
inline constexpr int TableOfContents = 13;
inline constexpr int Title = 15;
inline constexpr int Author = 17;
inline constexpr int Comments = 19;
inline constexpr int CreateDate = 21;
inline constexpr int SaveDate = 22;
inline constexpr int PrintDate = 23;
inline constexpr int NumPages = 26;
inline constexpr int FileName = 29;
inline constexpr int Date = 31;
inline constexpr int Time = 32;
inline constexpr int Page = 33;
inline constexpr int Quote = 35;
inline constexpr int PageRef = 37;
inline constexpr int MergeField = 59;
inline constexpr int IncludePicture = 67;
inline constexpr int DocProperty = 85;
inline constexpr int Hyperlink = 88;
} // namespace field_type

// The type of a field whose code is `code` (its first word, ignoring case).
int fieldTypeOfCode(std::u16string_view code);
// The first word of a code for field `type`, upper case; empty for a type without one.
std::u16string fieldTypeKeyword(int type);
// The words of a field code; a quoted word loses its quotes.
std::vector<std::u16string> fieldCodeWords(std::u16string_view code);

struct Field {
  std::uint64_t id = 0;
  // The innermost field whose code or result holds this one; null at the top level.
  Field *parent = nullptr;

private:
  friend class Document;
  AnchorTree::Handle begin_ = nullptr;
  AnchorTree::Handle separator_ = nullptr; // null for a field without a result part
  AnchorTree::Handle end_ = nullptr;
};

struct FieldBounds {
  Position begin = 0;
  Position separator = -1; // -1 when the field has no result part
  Position end = 0;        // the end character itself; the field covers [begin, end]
};

struct Bookmark {
  std::uint64_t id = 0;
  std::u16string name;

private:
  friend class Document;
  AnchorTree::Handle start_ = nullptr;
  AnchorTree::Handle end_ = nullptr;
};

struct PictureBorder {
  int lineStyle = 0; // Word's line styles; 0 none
  int lineWidth = 0; // eighths of a point
  std::int32_t color = kAutomaticColor;
  bool operator==(const PictureBorder &) const = default;
};

struct PictureData {
  // Embedded image bytes; null for a picture that is only linked.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::string contentType; // "image/png" and the like
  std::string linkedFile;  // empty unless linked
  bool savedWithDocument = true;
  double naturalWidth = 0; // points, from the image header
  double naturalHeight = 0;
  double width = 0; // points as shown
  double height = 0;
  double cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0; // points
  PictureBorder border;
  // Scale in percent of the natural size; 100 when the natural size is unknown.
  double scaleWidth() const { return naturalWidth > 0 ? width * 100.0 / naturalWidth : 100.0; }
  double scaleHeight() const { return naturalHeight > 0 ? height * 100.0 / naturalHeight : 100.0; }
};

struct Picture {
  std::uint64_t id = 0;
  PictureData data;

private:
  friend class Document;
  AnchorTree::Handle char_ = nullptr;
};

// A character the model counts but does not interpret (a note reference, a floating drawing's
// anchor, a symbol): the reader's own description of it is kept for the writer.
struct InlineObject {
  std::uint64_t id = 0;
  char16_t character = wch::ObjectAnchor;
  std::string payload;

private:
  friend class Document;
  AnchorTree::Handle char_ = nullptr;
};

struct Border {
  int lineStyle = 0; // Word's line styles; 0 none
  int lineWidth = 0; // eighths of a point
  std::int32_t color = kAutomaticColor;
  bool operator==(const Border &) const = default;
};

// Sides in the order of Word's border indexes -1 top .. -6 vertical.
enum class BorderSide { Top, Left, Bottom, Right, Horizontal, Vertical };

struct TableRow;
struct Table;

// What a cell or row mark stands for: cell index, or -1 for the row's end mark.
struct TableMark {
  TableRow *row = nullptr;
  int cell = -1;
};

struct CellProperties {
  double width = 0; // points; 0 when automatic
  std::array<Border, 4> borders{};
  std::map<int, std::int64_t> values; // numbered cell values stored for the C API
  // Cell properties the model has no member for (merging, shading, ...), as XML a file reader
  // kept for its writer.
  std::string keptXml;
  bool operator==(const CellProperties &) const = default;
};

// A report's rows repeat a few cells' properties: cells share them, as runs share formats.
struct TableCell {
  const CellProperties &properties() const { return *properties_; }
  // The cell's own properties, to change: the cells that shared them keep theirs.
  CellProperties &editProperties() {
    if (properties_.use_count() > 1)
      properties_ = std::make_shared<CellProperties>(*properties_);
    return *properties_;
  }

private:
  friend class Document;
  std::shared_ptr<CellProperties> properties_;
  TableMark mark_;
  AnchorTree::Handle markAnchor_ = nullptr;
};

struct TableRow {
  bool heading = false;
  std::string keptXml; // row properties the model has no member for, kept as XML
  // The row element as a file had it, without its properties and cells: its attributes (row
  // and revision-session ids) and the table property exceptions of the row.
  std::string elementXml;
  std::size_t cellCount() const { return cells_.size(); }
  TableCell &cell(std::size_t i) { return *cells_.at(i); }
  const TableCell &cell(std::size_t i) const { return *cells_.at(i); }
  Table &table() const { return *table_; }
  std::size_t index() const { return index_; }

private:
  friend class Document;
  Table *table_ = nullptr;
  std::size_t index_ = 0;
  std::vector<std::unique_ptr<TableCell>> cells_;
  TableMark endMark_;
  AnchorTree::Handle endAnchor_ = nullptr;
};

struct TableProperties {
  std::array<Border, 6> borders{};
  std::map<int, std::int64_t> values; // numbered table values stored for the C API
  // Table properties the model has no member for (widths, layout, ...) and the column grid as
  // the file had it, as XML a file reader kept for its writer.
  std::string keptXml;
  std::string gridXml;
  std::string elementXml; // the table element's own attributes, as an empty element
  bool operator==(const TableProperties &) const = default;
};

struct Table {
  std::uint64_t id = 0;
  TableProperties properties;
  // The cell that holds this table when it is nested; null at the top level.
  TableRow *parentRow = nullptr;
  int parentCell = -1;

  std::size_t rowCount() const { return rows_.size(); }
  TableRow &row(std::size_t i) { return *rows_.at(i); }
  const TableRow &row(std::size_t i) const { return *rows_.at(i); }
  std::size_t headingRowCount() const;

private:
  friend class Document;
  std::vector<std::unique_ptr<TableRow>> rows_;
  AnchorTree::Handle start_ = nullptr; // a point of the main story
};

// Where a position lies in a table: the innermost table, the row and the cell (-1 when the
// position is the row's end mark).
struct CellLocation {
  Table *table = nullptr;
  std::size_t row = 0;
  int cell = -1;
};

// Markup around a range that the model keeps without interpreting it: a content control or a
// custom XML element around paragraphs and tables, runs, rows or cells. Its content counts as
// ordinary text; edits move its ends like a bookmark's, and it goes when its whole range does.
enum class WrapperLevel { Block, Inline, Row, Cell };

struct Wrapper {
  std::uint64_t id = 0;
  WrapperLevel level = WrapperLevel::Inline;
  // The wrapping element without its content (its attributes and properties), as the reader
  // of a file kept it for its writer.
  std::string xml;
  // The text a content control showed as its placeholder when read; once the text differs, the
  // control no longer shows its placeholder.
  std::u16string placeholder;

private:
  friend class Document;
  AnchorTree::Handle start_ = nullptr;
  AnchorTree::Handle end_ = nullptr;
};

// Revision kinds as Word numbers them.
enum class RevisionKind { Insert = 1, Delete = 2 };

struct Revision {
  std::uint64_t id = 0;
  RevisionKind kind = RevisionKind::Insert;
  std::u16string author;
  OleDate date = 0;

private:
  friend class Document;
  AnchorTree::Handle start_ = nullptr;
  AnchorTree::Handle end_ = nullptr;
};

} // namespace host::word
