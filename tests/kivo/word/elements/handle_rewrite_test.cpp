// Rewriting a template's commands through the typed handles, as the command editors do: the
// command of each kind, a LIMIT turned into a LINK, a selection wrapped with REPEAT and LIMIT,
// new OPEN and DISPLAY commands; each change read back after a save and reload with every
// marker paired.
#include "kivo/word/elements/kivo_element.h"

#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/handle_fixture.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/marker_document_fixture.h"
#include "kivo/word/services/selection_helpers.h"

namespace kivo_test {
namespace {

using HandleRewrites = HandleTest;

// Every marker and every "/" takes one position in the document, which is how "The end." comes to
// start at 54, the value of kTheEnd.
constexpr const char *kTemplateLayout =
    "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
    "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./";

// Rewriting adds and removes no marker, so the mark numbers stay valid from one call to the next.
TEST_F(HandleRewrites, RewriteTheCommandOfEachKind) {
  openLibreOfficeTemplate();
  KivoStatus status;
  elementOfMark(kOpenMark).toConnectorElement(status).setCommandText(status,
                                                                     "C:FileSys:Folder:/other");
  elementOfMark(kNameMark).toFieldElement(status).setCommandText(status,
                                                                 "F:Files:FileSys:File::path:");
  elementOfMark(kLimitMark).toNodeElement(status).setStipulator(status, "S:Small", 1);
  // A REPEAT element rewrites its own pair only; its MASTER rewrites both pairs.
  elementOfMark(kRepeatMark).toNodeElement(status).setReplicator(status, "R:Inner", 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // The list counts from 0 and the marks from 1, so entry 1 is kMasterMark and entry 2 is
  // kRepeatMark.
  EXPECT_EQ(markerTexts()[1], "MASTER M:Files:FileSys:File:Root:FileSys:Folder::");
  EXPECT_EQ(markerTexts()[2], "REPEAT R:Inner");
  // Must come after the REPEAT's own rewrite, since it overwrites that text too: "R:Outer" gives
  // "M:Outer" on the MASTER and replaces "R:Inner" on the REPEAT.
  elementOfMark(kMasterMark).toNodeElement(status).setReplicator(status, "R:Outer", 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  saveAndReopen("rewritten.docx");
  // The layout shows only the kinds of markers and the text, so it stays the same although the
  // commands changed; the tree below checks the commands.
  EXPECT_EQ(layout(), kTemplateLayout) << "no marker added or lost";
  expectEveryMarkerPaired();
  EXPECT_EQ(elementTree(wholeDocument()), (std::vector<std::string>{
                                              "OPEN C:FileSys:Folder:/other",
                                              "MASTER M:Outer",
                                              "  REPEAT R:Outer",
                                              "    DISPLAY F:Files:FileSys:File::path:",
                                              "    DISPLAY F:Files:FileSys:File::size:",
                                              "    LIMIT S:Small",
                                          }));
}

TEST_F(HandleRewrites, ARewrittenFieldIsReadAgainByRefresh) {
  openLibreOfficeTemplate();
  KivoStatus status;
  KivoElement name = elementOfMark(kNameMark);
  // The write goes through the handle that toFieldElement returns, so it reaches the document
  // while "name" still holds its earlier reading.
  name.toFieldElement(status).setCommandText(status, "F:Files:FileSys:File::path:");
  EXPECT_EQ(name.getCommandText(status).str(), "F:Files:FileSys:File::name:")
      << "the element keeps what it read until it reads again";
  name.refresh(status);
  EXPECT_EQ(name.getCommandText(status).str(), "F:Files:FileSys:File::path:");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
}

TEST_F(HandleRewrites, ALimitBecomesALinkAndIsRemovedAsOne) {
  // Lives until the end of the test, because the link text below begins with this domain's name.
  const NamedDomain plans("Plans");
  openLibreOfficeTemplate();
  EXPECT_FALSE(documentHasLinkMarkers());
  KivoStatus status;
  KivoNodeElement region = elementOfMark(kLimitMark).toNodeElement(status);
  region.setLink(status, "Plans:other.docx", 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // The node handle answers with the new command at once, with no refresh, and the old LIMIT text
  // is no longer reported.
  EXPECT_EQ(region.getLinkText(status).str(), "Plans:other.docx");
  EXPECT_EQ(region.getStipulatorText(status).str(), "");
  EXPECT_TRUE(documentHasLinkMarkers());
  EXPECT_EQ(layout(), "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                      "[DISPLAY][ENDDISP]/[LINK]Only big.[ENDLINK][ENDREP][ENDMAST]/The end./");
  expectEveryMarkerPaired();
  // The LINK pair takes the LIMIT pair's place, so its start is still mark 8.
  KivoElement link = elementOfMark(kLimitMark);
  EXPECT_TRUE(link.isLink(status) && link.isLinked(status));

  // Takes away the two markers and keeps the text between them: "Only big." stays in the layout.
  region.removeLink(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(region.isNull()) << "its markers are gone";
  EXPECT_FALSE(documentHasLinkMarkers());
  EXPECT_EQ(layout(), "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                      "[DISPLAY][ENDDISP]/Only big.[ENDREP][ENDMAST]/The end./");
}

// Works from the end of the document towards its start, so that the fixed positions hold. Adding
// the OPEN and the field at 7 first would put in seven characters, three markers and "SIZE", and
// move "The end." from 54 to 61.
TEST_F(HandleRewrites, WrapASelectionAndAddCommandsAtTheInsertionPoint) {
  openLibreOfficeTemplate();
  KivoStatus status;
  elementAt(kTheEnd, kTheEnd + 3).toNodeElement(status).setReplicator(status, "R:Ends", 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // After "[MASTER][REPEAT]The[ENDREP][ENDMAST]": wrap " end" with a LIMIT.
  elementAt(kTheEnd + 7, kTheEnd + 11).toNodeElement(status).setStipulator(status, "S:Some", 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  // A region that is not a plain range is not wrapped again.
  const std::string before = layout();
  // A status of its own keeps the expected refusal out of the one that the later steps check.
  KivoStatus refused;
  // The wraps above added their markers further on, so the REPEAT is still mark 3. The last
  // argument is 0, as in those wraps, while the rewrites of existing commands pass 1.
  elementOfMark(kRepeatMark).toNodeElement(refused).setStipulator(refused, "S:Again", 0);
  EXPECT_EQ(refused.getCode(), 16);
  EXPECT_EQ(layout(), before);

  setCursor(status, 7);
  // Constructing the element from a text writes the command at the insertion point, so the cursor
  // has to be set first. It goes in at 7, just before the template's own OPEN.
  const KivoConnectorElement open(status, "C:FileSys:Folder:/more");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(selectionStart(), 8);
  EXPECT_EQ(selectionEnd(), 8) << "the insertion point stands after the new marker";
  // Goes in at 8, where the new OPEN left the insertion point, so it lands between the two OPEN
  // markers.
  const KivoFieldElement field(status, "F:Files:FileSys:File::size:", "SIZE");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(field.isTextField());
  EXPECT_EQ(field.getValueText().str(), "SIZE");
  // The insertion point must end up past the whole field, so that a further command would not land
  // inside its value.
  EXPECT_EQ(selectionStart(), field.getBody()->getEndPosition() + 1);

  saveAndReopen("added.docx");
  EXPECT_EQ(layout(),
            "Report [OPEN][DISPLAY]SIZE[ENDDISP][OPEN]heading./[MASTER][REPEAT]Name: "
            "[DISPLAY]NAME[ENDDISP] size [DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM]"
            "[ENDREP][ENDMAST]/[MASTER][REPEAT]The[ENDREP][ENDMAST][LIMIT] end[ENDLIM]./");
  expectEveryMarkerPaired();
}

} // namespace
} // namespace kivo_test
