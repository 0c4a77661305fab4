// Word's integer codes for the selection verbs: units, collapse directions, Information
// types and go-to targets, as the object model and the C API pass them.
#pragma once

namespace host::word {

namespace unit {
inline constexpr int Character = 1;
inline constexpr int Word = 2;
inline constexpr int Paragraph = 4;
inline constexpr int Line = 5;
inline constexpr int Story = 6;
inline constexpr int Row = 10;
inline constexpr int Cell = 12;
inline constexpr int Table = 15;
} // namespace unit

namespace collapse {
inline constexpr int End = 0;
inline constexpr int Start = 1;
} // namespace collapse

namespace information {
inline constexpr int WithInTable = 12;
inline constexpr int StartOfRangeRowNumber = 13;
inline constexpr int EndOfRangeRowNumber = 14;
inline constexpr int MaximumNumberOfRows = 15;
inline constexpr int StartOfRangeColumnNumber = 16;
inline constexpr int EndOfRangeColumnNumber = 17;
inline constexpr int MaximumNumberOfColumns = 18;
inline constexpr int AtEndOfRowMarker = 31;
} // namespace information

// Word's booleans as Information and the C API report them.
inline constexpr int kWordTrue = -1;
inline constexpr int kWordFalse = 0;

namespace go_to {
inline constexpr int Comment = 6; // what
inline constexpr int Field = 7;
inline constexpr int First = 1; // which
inline constexpr int Next = 2;
inline constexpr int Previous = 3;
inline constexpr int Last = -1;
} // namespace go_to

} // namespace host::word
