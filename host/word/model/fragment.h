// A rich copy of a range of a main story, independent of the document it came from: the
// characters with their formatting and every anchored thing inside, so that it can be inserted
// into the same or another document (the clipboard holds one). A reader of files builds one
// for a whole body (without the story's final paragraph mark) and inserts it into a new
// document: one pass, however many comments and fields it holds.
#pragma once

#include "host/word/model/formats.h"
#include "host/word/model/records.h"
#include "host/word/model/text_rope.h"

#include <optional>
#include <string>
#include <vector>

namespace host::word {

struct Fragment {
  // Offsets below count from the fragment's first character. Run styles index the two format
  // lists of the fragment.
  std::u16string text;
  std::vector<StyledRun> runs;
  std::vector<CharFormat> charFormats;
  std::vector<ParagraphFormat> paraFormats;

  struct CommentCopy {
    Position mark = 0;
    TextRange scope;
    SharedText initials;
    SharedText author;
    OleDate date = 0;
    std::u16string text;
    std::vector<StyledRun> textRuns;
    // The formatting of the paragraph mark that ends the text in the comments story (the last
    // paragraph's); none for the comments story's own.
    std::optional<RunStyle> endStyle;
    std::shared_ptr<const KeptCommentText> keptText;
    // Only a copy that puts the comment back, or a file's, carries them.
    CommentExtensions extensions;
  };
  // Where a comment sits, for a writer that takes its copy apart from the fragment's.
  struct CommentAnchor {
    Position mark = 0;
    TextRange scope;
  };
  struct FieldCopy {
    Position begin = 0;
    Position separator = -1;
    Position end = 0;
  };
  struct BookmarkCopy {
    std::u16string name;
    TextRange range;
  };
  struct RevisionCopy {
    RevisionKind kind = RevisionKind::Insert;
    std::u16string author;
    OleDate date = 0;
    TextRange range;
  };
  struct WrapperCopy {
    WrapperLevel level = WrapperLevel::Inline;
    std::string xml;
    TextRange range;
    std::u16string placeholder;
    bool operator==(const WrapperCopy &) const = default;
  };
  struct ObjectCopy {
    char16_t character = wch::ObjectAnchor;
    std::string payload;
  };
  struct RowCopy {
    bool heading = false;
    std::string keptXml;
    std::string elementXml;
    std::vector<CellProperties> cells;
  };
  struct TableCopy {
    Position start = 0;
    TableProperties properties;
    std::vector<RowCopy> rows;
    // The fragment table and cell holding this one; -1 when it sits at the fragment's level.
    int parentTable = -1;
    std::size_t parentRow = 0;
    int parentCell = -1;
  };
  // What each cell or row mark of `text` stands for, in text order.
  struct MarkCopy {
    std::size_t table = 0;
    std::size_t row = 0;
    int cell = -1;
  };

  std::vector<CommentCopy> comments; // in mark order
  std::vector<FieldCopy> fields;     // in begin order
  std::vector<BookmarkCopy> bookmarks;
  std::vector<RevisionCopy> revisions;
  std::vector<WrapperCopy> wrappers; // by start, outer before inner
  std::vector<PictureData> pictures; // in text order
  std::vector<ObjectCopy> objects;   // in text order
  std::vector<TableCopy> tables;     // by start, outer before inner
  std::vector<MarkCopy> marks;

  // Nonzero when the run styles are the format ids of the document with this serial and the
  // format lists are empty (Document::copyWithOwnFormats): only that road inserts it.
  std::uint64_t formatSource = 0;

  Position length() const { return static_cast<Position>(text.size()); }
  // True when the fragment is nothing but whole rows of one table (and what they hold).
  bool isRowsOnly() const {
    if (tables.empty() || tables[0].start != 0 || marks.empty() || text.back() != wch::CellMark)
      return false;
    for (std::size_t i = 1; i < tables.size(); ++i)
      if (tables[i].parentTable == -1)
        return false;
    const MarkCopy &last = marks.back();
    return last.table == 0 && last.cell == -1 && last.row + 1 == tables[0].rows.size();
  }
};

// Offsets of the characters of class `k` in `text`.
std::vector<Position> positionsOf(std::u16string_view text, CharClass k);

// Empty when the fragment's records agree with its text; otherwise what is wrong.
std::string fragmentFault(const Fragment &fragment);

} // namespace host::word
