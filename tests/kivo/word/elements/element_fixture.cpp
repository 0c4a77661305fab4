/*
 * Brings a template into the engine, typed piece by piece or copied from a stored file, and ends
 * each way in by registering the active document, which saveAndReopen does again for the reloaded
 * file. Tests then read elements at marker positions, where one status is shared by the cursor
 * move and the read, and compare them as shapes.
 */
#include "kivo/word/elements/element_fixture.h"
#include "support/test_paths.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/services/selection_helpers.h"

#include <filesystem>
#include <ostream>

namespace kivo_test {

void ElementTest::buildTemplate(const std::vector<TemplatePiece> &pieces) {
  setSelectionBounds(0, 0);
  for (const TemplatePiece &piece : pieces) {
    // The null keyword alone tells plain text from a marker; for a marker, text holds the command
    // text.
    if (piece.keyword == nullptr) {
      type(piece.text);
    } else {
      addMarker(piece.keyword, piece.text);
    }
  }
  registerActiveDocument();
}

void ElementTest::openLibreOfficeTemplate() {
  const std::filesystem::path copy = folder_.path() / "element_template.docx";
  // copy_file throws when the target exists, so a test can call this once per folder.
  std::filesystem::copy_file(std::filesystem::path(KIVO_SOURCE_DIR) /
                                 "tests/kivo/word/elements/fixtures/element_template.docx",
                             copy);
  openDocument(copy.string(), 0);
  registerActiveDocument();
}

void ElementTest::saveAndReopen(const std::string &fileName) {
  const std::string path = (folder_.path() / fileName).string();
  // A failed save returns from this helper only; the calling test runs on with the document still
  // open.
  ASSERT_TRUE(saveActiveDocumentAs(path, 0).isOk());
  closeActiveDocument(0);
  openDocument(path, 0);
  registerActiveDocument();
}

void ElementTest::select(long start, long end) { setSelectionBounds(start, end); }

ElementShape shapeOf(const KivWordGenericKivoElement &element) {
  return {element.getKind(), element.getStartPosition(), element.getEndPosition(),
          element.getCommandText().str()};
}

ElementShape shapeOf(const ElementPtr &element) {
  return element == nullptr ? ElementShape{-1, 0, 0, ""} : shapeOf(*element);
}

std::ostream &operator<<(std::ostream &out, const ElementShape &shape) {
  return out << "{kind " << shape.kind << ", " << shape.start << ".." << shape.end << ", \""
             << shape.commandText << "\"}";
}

ElementPtr elementFromStartAt(KivoStatus &status, int position) {
  setCursor(status, position);
  return ElementPtr(fromStartMarker(status));
}

ElementPtr elementFromEndAt(KivoStatus &status, int position) {
  setCursor(status, position);
  return ElementPtr(fromEndMarker(status));
}

} // namespace kivo_test
