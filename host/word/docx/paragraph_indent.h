// The left indent of a paragraph that has no numbering, which the model keeps among the
// paragraph properties it holds as XML.
#pragma once

#include <string>

namespace host::word::docx {

// One indent step in twips: Word's default tab stop, half an inch.
inline constexpr int kIndentStepTwips = 720;

// The kept paragraph properties with the left indent moved to the next step, as Word's Increase
// Indent moves a paragraph to its next default tab stop; an indent in a measure other than twips
// stays as it is.
std::string indentedOneStep(const std::string &keptXml);

} // namespace host::word::docx
