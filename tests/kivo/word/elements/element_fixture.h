// Element tests against the word engine hosted as the running Word: a template is built by the
// engine or opened from a copy of the one LibreOffice made, and registered in the document map
// as the active document, as the macro entries do.
#pragma once

#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/word_state_fixture.h"
#include "support/temp_dir.h"

#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

// One piece of a template: text, or a marker comment with its keyword and command text.
struct TemplatePiece {
  const char *keyword;
  const char *text;
};

class ElementTest : public WordStateTest {
protected:
  // Types the pieces into the new document from its start and registers it.
  void buildTemplate(const std::vector<TemplatePiece> &pieces);
  // A copy of the template LibreOffice wrote: "Report " [OPEN] "heading." / [MASTER][REPEAT]
  // "Name: " [DISPLAY] "NAME" [ENDDISP] " size " [DISPLAY][ENDDISP] / [LIMIT] "Only big."
  // [ENDLIM][ENDREP][ENDMAST] / "The end.", opened and registered.
  void openLibreOfficeTemplate();
  // Saves the active document into the test folder, closes it, opens it again and registers it.
  void saveAndReopen(const std::string &fileName);

  static void select(long start, long end);

  TempDir folder_;
};

using ElementPtr = std::unique_ptr<KivWordGenericKivoElement>;

// What a test expects of an element: kind, start and end positions, command text.
struct ElementShape {
  int kind;
  int start;
  int end;
  std::string commandText;

  bool operator==(const ElementShape &) const = default;
};

ElementShape shapeOf(const KivWordGenericKivoElement &element);
// The shape of a body that may be missing: kind -1 for none.
ElementShape shapeOf(const ElementPtr &element);
std::ostream &operator<<(std::ostream &out, const ElementShape &shape);

// The element whose START (END) marker is at the position, read as the editors read it.
ElementPtr elementFromStartAt(KivoStatus &status, int position);
ElementPtr elementFromEndAt(KivoStatus &status, int position);

} // namespace kivo_test
