// Tests of the element edits: templates built by the engine or converted by LibreOffice, the
// document read back as text with every marker shown by its keyword, and the check that each
// marker still finds its partner after a save and reload.
#pragma once

#include "kivo/word/elements/element_fixture.h"

#include <string>
#include <vector>

namespace kivo_test {

class ElementEditTest : public ElementTest {
protected:
  // The main text with each comment mark written as "[" + initials + "]", paragraph marks as
  // '/', cell and row marks as '#'; hidden text included.
  static std::string layout();
  // The text of each comment, in the order of the marks: "KEYWORD text".
  static std::vector<std::string> markerTexts();
  // Where the text first stands in the main text, hidden text and field codes counted.
  static long positionOf(const std::string &text);
  // The body for the plain range start..end, found as the editors find it.
  static ElementPtr selectionElement(long start, long end);
  // The element whose START marker is the n-th comment (from 1).
  static ElementPtr elementAtMark(int index);
  // Every START marker pairs with an END marker of its own keyword and text.
  static void expectEveryMarkerPaired();
  // The main text as it shows while hidden text is not shown: comment marks as '^', paragraph
  // marks as '/', cell and row marks as '#'.
  static std::string visibleText();
  // A copy of a template LibreOffice converted, from the fixtures beside the tests, opened and
  // registered.
  void openStoredTemplate(const std::string &docxName);
};

} // namespace kivo_test
