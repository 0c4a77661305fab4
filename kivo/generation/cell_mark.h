#pragma once

// The character that ends each cell's text, and each row's, in the text Word gives of a table.
inline constexpr char kCellMark = '\a';
