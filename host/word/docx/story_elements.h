// The elements of a story that its reader tells apart. The reader asks once what an element is,
// rather than holding its name against a chain of names at each step: a long document has
// hundreds of thousands of them.
#pragma once

#include <cstdint>
#include <string_view>

namespace host::word::docx {

enum class StoryElement : std::uint8_t {
  Other,
  Paragraph,         // w:p
  Table,             // w:tbl
  Row,               // w:tr
  Cell,              // w:tc
  Run,               // w:r
  Text,              // w:t
  DeletedText,       // w:delText
  FieldCode,         // w:instrText
  DeletedFieldCode,  // w:delInstrText
  Tab,               // w:tab
  PositionalTab,     // w:ptab
  Break,             // w:br
  CarriageReturn,    // w:cr
  NoBreakHyphen,     // w:noBreakHyphen
  SoftHyphen,        // w:softHyphen
  FieldChar,         // w:fldChar
  SimpleField,       // w:fldSimple
  Hyperlink,         // w:hyperlink
  CommentReference,  // w:commentReference
  FootnoteReference, // w:footnoteReference
  EndnoteReference,  // w:endnoteReference
  Drawing,           // w:drawing
  Symbol,            // w:sym
  Picture,           // w:pict
  Object,            // w:object
  AlternateContent,  // mc:AlternateContent
  Insertion,         // w:ins
  Deletion,          // w:del
  MoveTo,            // w:moveTo
  MoveFrom,          // w:moveFrom
  ContentControl,    // w:sdt
  CustomXml,         // w:customXml
  SmartTag,          // w:smartTag
  Direction,         // w:dir
  BidiOverride,      // w:bdo
  Math,              // m:oMath
  MathParagraph,     // m:oMathPara
  BookmarkStart,     // w:bookmarkStart
  BookmarkEnd,       // w:bookmarkEnd
  CommentRangeStart, // w:commentRangeStart
  CommentRangeEnd,   // w:commentRangeEnd
};

// What the element named `name` (with its canonical prefix) is; Other for any element the
// reader does not tell apart.
StoryElement storyElementOf(std::string_view name);

} // namespace host::word::docx
