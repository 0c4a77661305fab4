// The characters a word-processor story is made of, and the classes of characters the story
// counts so that positions of marks, paragraphs and lines are found without scanning.
#pragma once

#include <cstdint>

namespace host::word {

// A position counts Word characters (UTF-16 units) from the start of a story.
using Position = std::int64_t;

namespace wch {
inline constexpr char16_t Picture = 1;       // inline picture
inline constexpr char16_t NoteReference = 2; // footnote or endnote reference (kept, not modelled)
inline constexpr char16_t CommentMark = 5;   // comment reference mark
inline constexpr char16_t CellMark = 7;      // end of cell and end of row
inline constexpr char16_t ObjectAnchor = 8;  // floating drawing anchor, symbol (kept, not modelled)
inline constexpr char16_t Tab = 9;
inline constexpr char16_t LineBreak = 11;
inline constexpr char16_t PageBreak = 12;
inline constexpr char16_t ParagraphMark = 13;
inline constexpr char16_t FieldBegin = 19;
inline constexpr char16_t FieldSeparator = 20;
inline constexpr char16_t FieldEnd = 21;
} // namespace wch

// Classes a story keeps counts of. A character may belong to several.
enum class CharClass : std::uint8_t {
  ParagraphEnd,   // 13 and the cell and row marks
  LineEnd,        // 13, 11, 12 and the cell and row marks
  CommentMark,    // 5
  FieldBegin,     // 19
  FieldSeparator, // 20
  FieldEnd,       // 21
  Picture,        // 1
  TableMark,      // 7
  InlineObject,   // 2 and 8
};
inline constexpr int kCharClassCount = 9;

// Bit set of the classes of one character.
constexpr std::uint32_t charClasses(char16_t c) {
  auto bit = [](CharClass k) { return 1u << static_cast<int>(k); };
  switch (c) {
  case wch::ParagraphMark:
    return bit(CharClass::ParagraphEnd) | bit(CharClass::LineEnd);
  case wch::CellMark:
    return bit(CharClass::ParagraphEnd) | bit(CharClass::LineEnd) | bit(CharClass::TableMark);
  case wch::LineBreak:
  case wch::PageBreak:
    return bit(CharClass::LineEnd);
  case wch::CommentMark:
    return bit(CharClass::CommentMark);
  case wch::FieldBegin:
    return bit(CharClass::FieldBegin);
  case wch::FieldSeparator:
    return bit(CharClass::FieldSeparator);
  case wch::FieldEnd:
    return bit(CharClass::FieldEnd);
  case wch::Picture:
    return bit(CharClass::Picture);
  case wch::NoteReference:
  case wch::ObjectAnchor:
    return bit(CharClass::InlineObject);
  default:
    return 0;
  }
}

inline bool inClass(char16_t c, CharClass k) {
  return (charClasses(c) >> static_cast<int>(k)) & 1u;
}

// Characters that stand for an anchored object; they enter a story only together with that
// object, never as plain text.
inline bool isObjectChar(char16_t c) {
  return c == wch::Picture || c == wch::NoteReference || c == wch::CommentMark ||
         c == wch::CellMark || c == wch::ObjectAnchor || c == wch::FieldBegin ||
         c == wch::FieldSeparator || c == wch::FieldEnd;
}

} // namespace host::word
