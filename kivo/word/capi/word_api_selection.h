// WordAPI wrappers for the selection: its start and end, setting it, moving it by characters,
// lines and paragraphs, reading a range's text, inserting and clearing text.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstdint>

[[nodiscard]] std::int32_t wordGetSelectionStart();
[[nodiscard]] std::int32_t wordGetSelectionEnd();
void wordSetSelectionRange(std::int32_t start, std::int32_t end);

// The moves answer nonzero when the selection moved; extend is 1 to extend the selection.
short wordMoveToLineStart();
void wordMoveToLineEnd(short value);
short wordMoveLinesDown(short count, short extend);
short wordMoveLinesUp(short count, short extend);
short wordMoveParagraphsUp(short count, short extend);
short wordMoveParagraphsDown(short count, short extend);
short wordMoveCharsLeft(short count, short extend);
short wordMoveCharsRight(short count, short extend);

// The text of the main story between the positions, without the marks of pictures, comments,
// page breaks and fields (codes 1, 5, 12, 19, 20, 21); empty when end is not after start.
[[nodiscard]] KivoString wordGetRangeText(std::int32_t start, std::int32_t end);
// Every character of the main story between the positions, marks included, so that offsets in
// it (counted in UTF-16 units) are document positions.
[[nodiscard]] KivoString wordGetRawText(std::int32_t start, std::int32_t end);
// The raw characters into the caller's buffer; answers the dispatch result.
short wordGetRawRangeText(std::int32_t start, std::int32_t end, char *buffer, int bufferSize);

void wordInsertText(const KivoString &text);
void wordClearSelection();

// The selected text, at most length characters of it.
[[nodiscard]] KivoString wordGetSelectionText(int length);
// The whole selected text; empty for an insertion point.
[[nodiscard]] KivoString wordGetSelectedText();
