// Names (of documents, templates, folders, requests) as a line on the person's terminal or in the
// log shows them. A name comes from a file in a folder or a Save As, so it may hold anything:
// its control characters are shown escaped, so that no name can move the terminal's cursor,
// change its colours, or hide or turn round the rest of its line.
#pragma once

#include <string>
#include <string_view>

namespace host::win32 {

// The name with each control character escaped: C0 ("\x1b", with "\t", "\n" and "\r") and DEL
// as bytes, C1 and the characters that change the direction of text ("\u202e") as characters.
// Every other byte stays as it is, so a name in a double-byte code page keeps its characters.
[[nodiscard]] std::string shownName(std::string_view name);

} // namespace host::win32
