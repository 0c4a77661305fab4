// A template that LibreOffice makes from a flat ODT, with a picture in a DISPLAY field: the
// engine, as the running Word, reads the picture back and resizes it; LibreOffice reads what the
// engine saved, prints it and writes it back with the picture between the markers at its new
// size.
#include "kivo/word/elements/word_graphic_object.h"
#include "support/test_paths.h"

#include "host/word/docx/check/structure_check.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word_interop/libreoffice.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word::automation;

constexpr LONG kCentimetres = 1;

long markPosition(LONG index) {
  ComPtr<Comment> comment = wordGet(
      wordGet(kivo_test::activeWordDocument(), &Document::get_Comments), &Comments::Item, index);
  return wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
}

KivoWordRange valueRange() {
  KivoStatus status;
  return KivoWordRange(status, static_cast<int>(markPosition(1) + 1),
                       static_cast<int>(markPosition(2)));
}

// The DISPLAY field's picture as the element body builds it.
KivoWordGraphicObject fieldObject() {
  KivoWordEdit edit;
  KivoString text = getDocumentRangeText(valueRange().getStart(), valueRange().getEnd());
  return KivoWordGraphicObject(getActiveDocumentFullName(), text, valueRange());
}

void expectPictureSize(float width, float height) {
  ASSERT_EQ(wordGet(wordGet(kivo_test::activeWordDocument(), &Document::get_Comments),
                    &Comments::get_Count),
            2);
  ASSERT_TRUE(rangeHasPicture(valueRange().getStart(), valueRange().getEnd()));
  const KivoGraphicSize size = fieldObject().getGraphic().getSize();
  EXPECT_NEAR(size.getWidth(), width, 0.01);
  EXPECT_NEAR(size.getHeight(), height, 0.01);
  EXPECT_EQ(size.getUnits(), 1);
}

using GraphicElementInterop = kivo_test::WordFacadeTest;

TEST_F(GraphicElementInterop, PictureResizedByTheEngineComesBackFromLibreOffice) {
  // Resizing goes through the C API, which finds Word's entry among this program's exports.
  ASSERT_NE(kivo_test::exportedCommandDispatch(), nullptr);
  kivo_test::TempDir dir;
  wordCall(wordGet(wordApplication, &Application::get_Options), &Options::put_MeasurementUnit,
           kCentimetres);
  const std::filesystem::path source = std::filesystem::path(KIVO_SOURCE_DIR) /
                                       "tests/kivo/word/elements/fixtures/display_picture.fodt";
  const std::filesystem::path made =
      interop::convertWithLibreOffice(source, "docx", dir.path() / "made");
  openDocument(made.string(), 0);
  expectPictureSize(4, 2);

  KivoStatus status;
  fieldObject().setPictureSize(status, KivoGraphicSize(5, 2.5f, 1));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const std::filesystem::path ours = dir.path() / "ours.docx";
  ASSERT_TRUE(saveActiveDocumentAs(ours.string(), 0).isOk());
  EXPECT_EQ(host::word::docx::checkStructure(ours), std::vector<std::string>{});
  closeActiveDocument(0);

  const std::string printed =
      interop::pdfText(interop::convertWithLibreOffice(ours, "pdf", dir.path() / "pdf"));
  EXPECT_NE(printed.find("Logo:"), std::string::npos) << printed;
  EXPECT_NE(printed.find("end."), std::string::npos) << printed;

  openDocument(interop::convertWithLibreOffice(ours, "docx", dir.path() / "theirs").string(), 0);
  expectPictureSize(5, 2.5f);
}

} // namespace
