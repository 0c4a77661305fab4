// Changing a template through the typed handles, as the editors and the generator do: removing
// commands and deleting elements, copying a region, new picture fields; each change read back
// after a save and reload with every marker paired.
#include "kivo/word/elements/kivo_element.h"

#include "kivo/word/elements/handle_fixture.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

namespace kivo_test {
namespace {

using TypedHandleEdits = HandleTest;

// Checks what edits through node and field handles do to a template's markers and text. A test
// turns the element at a numbered mark into a handle, edits through it, and compares the whole
// document with an expected layout, in which a marker is its name in brackets and a paragraph mark
// is a slash. Several tests then save, reopen and check that the markers still pair, so the edit
// must hold in the file and not just in memory. The string here is the unedited template, used to
// show that a refused edit changed nothing.
constexpr const char *kTemplateLayout =
    "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
    "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./";

TEST_F(TypedHandleEdits, RemovalTakesOutTheMarkersOfItsOwnKindOnly) {
  openLibreOfficeTemplate();
  KivoStatus status;
  KivoNodeElement limit = elementOfMark(kLimitMark).toNodeElement(status);
  // A LIMIT is not a replicator, so the call below is refused with 17. The failure goes into a
  // status of its own, and the handle stays usable for the matching removal that follows.
  KivoStatus refused;
  limit.removeReplicator(refused);
  EXPECT_EQ(refused.getCode(), 17);
  EXPECT_EQ(refused.getMessage().str(), "The command cannot be removed; the element holds a "
                                        "command of another kind");
  EXPECT_EQ(layout(), kTemplateLayout);
  EXPECT_FALSE(limit.isNull());

  limit.removeStipulator(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(layout(), "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                      "[DISPLAY][ENDDISP]/Only big.[ENDREP][ENDMAST]/The end./");

  // The LIMIT pair stood after the REPEAT, so taking it out has not changed the number of the
  // REPEAT's mark.
  elementOfMark(kRepeatMark).toNodeElement(status).removeReplicator(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  saveAndReopen("removed.docx");
  EXPECT_EQ(layout(), "Report [OPEN]heading./Name: [DISPLAY]NAME[ENDDISP] size "
                      "[DISPLAY][ENDDISP]/Only big./The end./")
      << "the REPEAT goes with its MASTER pair";
  expectEveryMarkerPaired();

  // A handle that holds no element answers with code 12.
  KivoNodeElement empty;
  empty.removeLink(status);
  EXPECT_EQ(status, KivoStatus(12, kMsgRegionElementEmpty));
}

TEST_F(TypedHandleEdits, ALinkLosesItsMarkersAndKeepsItsText) {
  buildTemplate({{nullptr, "Text "},
                 {"LINK", "Plans:other"},
                 {nullptr, "linked"},
                 {"ENDLINK", "Plans:other"},
                 {nullptr, " end"}});
  KivoStatus status;
  KivoNodeElement link = elementOfMark(1).toNodeElement(status);
  EXPECT_EQ(link.getLinkText(status).str(), "Plans:other");
  // Both markers go and "linked" stays. The handle is empty afterwards, so the link text has to be
  // read before this call.
  link.removeLink(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(link.isNull());
  EXPECT_EQ(layout(), "Text linked end/");
}

TEST_F(TypedHandleEdits, DeleteAndRemoveThroughTheElement) {
  openLibreOfficeTemplate();
  KivoStatus status;
  const KivoElement name = elementOfMark(kNameMark);
  // Both handles hold the element at first. Deleting through the copy empties the copy alone; the
  // other handle is not told that its command has left the document.
  KivoElement copy = name;
  copy.deleteElement(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(copy.isNull());
  EXPECT_FALSE(name.isNull()) << "the first element still holds its body";
  EXPECT_EQ(layout(), "Report [OPEN]heading./[MASTER][REPEAT]Name:  size [DISPLAY][ENDDISP]/"
                      "[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./");

  KivoElement open = elementOfMark(kOpenMark);
  // The delete above took NAME along with its markers, hence the two spaces after "Name:".
  // Removing a command takes the marker only, and "heading." stays.
  open.removeCommand(status, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(open.isNull());
  saveAndReopen("deleted.docx");
  EXPECT_EQ(layout(), "Report heading./[MASTER][REPEAT]Name:  size [DISPLAY][ENDDISP]/"
                      "[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./");
  expectEveryMarkerPaired();
}

TEST_F(TypedHandleEdits, ARegionIsCopiedThroughItsHandle) {
  openLibreOfficeTemplate();
  KivoStatus status;
  KivoNodeElement limit = elementOfMark(kLimitMark).toNodeElement(status);
  EXPECT_EQ(limit.copyRegion(status), 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // Copying leaves the document as it was, so kTheEnd is still the position in front of "The
  // end.".
  setCursor(status, static_cast<int>(kTheEnd));
  pasteClipboard();
  // In the template ENDREP and ENDMAST stand between ENDLIM and the paragraph mark. The pasted
  // region leaves them out and still ends with a mark.
  EXPECT_EQ(layout(), "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                      "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/"
                      "[LIMIT]Only big.[ENDLIM]/The end./")
      << "the region comes with the paragraph mark that ends it";
}

TEST_F(TypedHandleEdits, ANewPictureFieldShowsThePlaceholderAndIsResized) {
  openLibreOfficeTemplate();
  KivoStatus status;
  setCursor(status, static_cast<int>(kTheEnd));
  // The size is 2 wide and 1 high in unit 0, which is inches.
  KivoFieldElement picture(status, "F:Files:FileSys:File::icon:", KivoGraphicSize(2, 1, 0));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(picture.isGraphic());
  EXPECT_EQ(selectionStart(), picture.getBody()->getEndPosition() + 1)
      << "the insertion point stands after the END marker";
  EXPECT_EQ(selectionEnd(), selectionStart());
  EXPECT_TRUE(picture.getGraphic().getFileName().str().ends_with(".930816"));
  EXPECT_EQ(picture.getGraphic().getSize(), KivoGraphicSize(2, 1, 0));
  picture.setGraphicSize(status, KivoGraphicSize(3, 1.5F, 0));
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  saveAndReopen("picture.docx");
  expectEveryMarkerPaired();
  // The picture went in after LIMIT, ENDLIM, ENDREP and ENDMAST, so its START is four marks past
  // the LIMIT.
  const KivoFieldElement again = elementOfMark(kLimitMark + 4).toFieldElement(status);
  EXPECT_TRUE(again.isGraphic());
  EXPECT_EQ(again.getGraphic().getSize(), KivoGraphicSize(3, 1.5F, 0));
}

TEST_F(TypedHandleEdits, OnlyAPictureFieldIsResized) {
  openLibreOfficeTemplate();
  KivoStatus status;
  KivoFieldElement name = elementOfMark(kNameMark).toFieldElement(status);
  testing::internal::CaptureStderr();
  name.setGraphicSize(status, KivoGraphicSize(2, 1, 0));
  // The refusal shows on stderr alone. The status stays ok, so a caller that checks only the
  // status does not learn that nothing was resized.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "### attempt to change dimensions of a non-graphic DISPLAY command\n");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(layout(), kTemplateLayout);
  // A text field and an empty handle both answer with a default KivoGraphic.
  EXPECT_EQ(name.getGraphic(), KivoGraphic());
  EXPECT_EQ(KivoFieldElement().getGraphic(), KivoGraphic());
}

} // namespace
} // namespace kivo_test
