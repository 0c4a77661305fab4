// Element bodies read from the markers of real templates: one written by LibreOffice, others
// built by the engine.
#include "host/word/automation/automation_test_support.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_fixture.h"
#include "kivo/word/services/selection_helpers.h"

namespace kivo_test {
namespace {

// These texts are compared whole by shapeOf, so each must match its marker in the template
// character for character. kRepeat and kMaster differ only in their first letter.
const std::string kOpen = "C:FileSys:Folder:/data";
const std::string kRepeat = "R:Files:FileSys:File:Root:FileSys:Folder::";
const std::string kMaster = "M:Files:FileSys:File:Root:FileSys:Folder::";
const std::string kName = "F:Files:FileSys:File::name:";
const std::string kSize = "F:Files:FileSys:File::size:";
const std::string kLimit = "S:Big:FileSys:File:Files:FileSys:File::";

// Tests on this fixture use fixed character positions, which hold only while the template's text
// and markers stay as they are.
class LibreOfficeTemplate : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    openLibreOfficeTemplate();
  }
};

// Each element read from its START marker and again from its END marker: the same element.
TEST_F(LibreOfficeTemplate, ElementsFromStartAndEndMarkersOfEachKind) {
  // The marks say where to read, and shape holds the kind, start, end and marker text that both
  // reads must give.
  struct Case {
    int startMark, endMark;
    ElementShape shape;
    const char *image;
  };
  // An OPEN is a single mark, so its row starts and ends at 7. The other rows pair two marks, and
  // the image is the text between them without any markers: the field at 25 has "NAME" at 26 to 29
  // and its END at 30. The REPEAT at 18 to 51 sits directly inside the MASTER at 17 to 52, so both
  // have the same image.
  const Case cases[] = {
      {7, 7, {0, 7, 7, kOpen}, ""},
      {17, 52, {3, 17, 52, kMaster}, "Name: NAME size \rOnly big."},
      {18, 51, {2, 18, 51, kRepeat}, "Name: NAME size \rOnly big."},
      {25, 30, {1, 25, 30, kName}, "NAME"},
      {37, 38, {1, 37, 38, kSize}, ""},
      {40, 50, {4, 40, 50, kLimit}, "Only big."},
  };
  for (const Case &row : cases) {
    // A new status for each row keeps a failure in one row from showing up in the next.
    KivoStatus status;
    const ElementPtr fromStart = elementFromStartAt(status, row.startMark);
    ASSERT_TRUE(status.isOk()) << row.startMark << ": " << status.getMessage();
    EXPECT_EQ(shapeOf(fromStart), row.shape);
    const ElementPtr fromEnd = elementFromEndAt(status, row.endMark);
    ASSERT_TRUE(status.isOk()) << row.endMark << ": " << status.getMessage();
    EXPECT_EQ(shapeOf(fromEnd), row.shape);
    // This goes through the body's own operator, while the shape checks above compare only what
    // shapeOf extracts.
    EXPECT_TRUE(*fromStart == *fromEnd);
    EXPECT_EQ(fromStart->doImage(status).str(), row.image) << row.shape;
    // Kind 1, a field, answers 0 here because it shows plain text; the other kinds answer 3. A
    // field holding a picture answers 1, as the engine-built template below shows.
    EXPECT_EQ(fromStart->getGraphicState(), row.shape.kind == 1 ? 0 : 3);
    EXPECT_FALSE(fromStart->isNull()) << "belongs to the registered document";
  }
}

TEST_F(LibreOfficeTemplate, KindTestsFollowTheKind) {
  KivoStatus status;
  const ElementPtr open = elementFromStartAt(status, 7);
  const ElementPtr master = elementFromStartAt(status, 17);
  const ElementPtr repeat = elementFromStartAt(status, 18);
  const ElementPtr field = elementFromStartAt(status, 25);
  const ElementPtr limit = elementFromStartAt(status, 40);
  // Kinds that hold other elements or text regions count as nodes, namely 2, 3 and 4 in this test.
  // An OPEN and a field do not, even though a field also has a START and an END.
  EXPECT_TRUE(open->isConnector() && !open->isNode());
  EXPECT_TRUE(field->isField() && !field->isNode());
  EXPECT_TRUE(master->isMasterSection() && master->isNode());
  EXPECT_TRUE(repeat->isReplicator() && repeat->isNode());
  EXPECT_TRUE(limit->isStipulator() && limit->isNode());
  EXPECT_FALSE(limit->isSelection() || limit->isLink());
}

TEST_F(LibreOfficeTemplate, SelectingCoversTheMarkers) {
  KivoStatus status;
  const ElementPtr open = elementFromStartAt(status, 7);
  open->select(status, 1);
  EXPECT_EQ(currentSelectionStart(), 7);
  EXPECT_EQ(currentSelectionEnd(), 8) << "its one mark";
  const ElementPtr field = elementFromStartAt(status, 25);
  // The field's END mark is at 30 and must be selected too, so the selection ends one past it, at
  // 31.
  field->select(status, 0);
  EXPECT_EQ(currentSelectionStart(), 25);
  EXPECT_EQ(currentSelectionEnd(), 31);
  // This element is built from two positions and a document id instead of being read from a
  // marker, so it has no END mark to add: the selection stops at 62, not 63.
  KivWordGenericKivoElement whole(status, field->getDocumentId(), KivoWordMarker(0, 0),
                                  KivoWordMarker(62, 1));
  whole.select(status, 0);
  EXPECT_EQ(currentSelectionEnd(), 62) << "a plain range's end is exclusive";
}

TEST_F(LibreOfficeTemplate, ImageHeadingAndCopies) {
  KivoStatus status;
  const ElementPtr field = elementFromStartAt(status, 25);
  const std::string image = field->doWriteImage(status).str();
  EXPECT_TRUE(status.isOk());
  // The written image is the document's name, an "@" and the start position, which is enough to
  // find the element again later.
  EXPECT_EQ(image, documentNameForId(status, field->getDocumentId()).str() + "@25");
  EXPECT_EQ(field->doHeading(status).str(), kName) << "no '='";
  EXPECT_EQ(field->doParaNumber(status).str(), "");

  KivWordGenericKivoElement copy(*field);
  EXPECT_TRUE(copy == *field);
  KivWordGenericKivoElement assigned;
  assigned = copy;
  EXPECT_TRUE(assigned == *field);
  EXPECT_EQ(assigned.getDocumentId(), field->getDocumentId());
  // Both calls must leave the body as it was, so the comparison with the field still holds after
  // them.
  assigned.assign(nullptr);
  assigned = assigned;
  EXPECT_TRUE(assigned == *field) << "from itself or from none nothing changes";
  // The field ends at 30, so changing the end alone is enough to make the two bodies unequal.
  assigned.setEndPosition(31);
  EXPECT_TRUE(assigned != *field);

  // A reset body has kind 7 and positions 0 and 0, whereas a newly constructed one has -1 and -1.
  // Both are null, so isNull is the test to use, not the positions.
  assigned.reset();
  EXPECT_TRUE(assigned.isNull());
  EXPECT_EQ(shapeOf(assigned), (ElementShape{7, 0, 0, ""}));
  EXPECT_EQ(assigned.doWriteImage(status).str(), "") << "no registered document";
  EXPECT_FALSE(status.isOk());
}

TEST_F(LibreOfficeTemplate, ElementRebuiltFromItsImage) {
  KivoStatus status;
  const ElementPtr limit = elementFromStartAt(status, 40);
  const KivoString image = limit->doWriteImage(status);
  // The selection is moved to 3, outside the limit's 40 to 50, so the element must be found from
  // the position in the image and not from where the selection stands.
  select(3, 3);
  KivWordGenericKivoElement rebuilt(status, image, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(rebuilt == *limit);
  EXPECT_EQ(rebuilt.getDocumentId(), limit->getDocumentId());

  // Without an "@" and a position there is nothing to look up. The status was good until here, so
  // code 59 comes from this constructor, which leaves a null body behind.
  KivWordGenericKivoElement noPosition(status, "just a name", 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(status.getCode(), 59);
  EXPECT_TRUE(noPosition.isNull());
}

// No fixture and no open document are used here: a default body must answer these calls by itself.
TEST(ElementBodyDefaults, NewBodyAndHeading) {
  KivWordGenericKivoElement body;
  EXPECT_EQ(shapeOf(body), (ElementShape{7, -1, -1, ""}));
  EXPECT_EQ(body.getGraphicState(), 3);
  EXPECT_TRUE(body.isNull());
  EXPECT_TRUE(body.isNode()) << "an unknown kind is no OPEN and no DISPLAY";
  EXPECT_EQ(body.classId(), KivWordGenericKivoElement::elementClassId());
  // The capture has to start before the call, and the text is compared exactly, with its line end.
  testing::internal::CaptureStderr();
  body.dumpImage();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KivWordGenericKivoElement::dumpImage() called, but not defined\n");
}

// Adds nothing to the base fixture; each test builds its own template, so its positions follow
// from the parts it passes.
class EngineTemplate : public ElementTest {};

// "Top " [OPEN 4] [LINK 5] "linked " [DISPLAY 13] a linked picture [ENDDISP] [ENDLINK]
TEST_F(EngineTemplate, ElementsOfEachKindIncludingAPictureField) {
  writePng(folder_.path() / "dot.png");
  buildTemplate({{nullptr, "Top "},
                 {"OPEN", "N:FileSys:Folder:/data"},
                 {"LINK", "FileSys:Folder:/data"},
                 {nullptr, "linked "},
                 {"DISPLAY", "F:Files:FileSys:File::icon:"}});
  insertPicture((folder_.path() / "dot.png").string(), 1, 0);
  // This is measured after the picture is inserted, because the field's length depends on it. One
  // less than the story end is the place just before the final paragraph mark.
  const int endDisplay = static_cast<int>(storyEnd() - 1);
  select(endDisplay, endDisplay);
  // The order matters: ENDDISP takes endDisplay and ENDLINK the position after it, so the field
  // closes inside the link.
  addMarker("ENDDISP", "F:Files:FileSys:File::icon:");
  addMarker("ENDLINK", "FileSys:Folder:/data");
  struct Case {
    int startMark, endMark;
    ElementShape shape;
    int graphicState;
  };
  // The link's end is endDisplay + 1 because its END follows the field's. Only the field reports
  // graphic state 1, although the link encloses the same picture.
  const Case cases[] = {
      {4, 4, {0, 4, 4, "N:FileSys:Folder:/data"}, 3},
      {5, endDisplay + 1, {5, 5, endDisplay + 1, "FileSys:Folder:/data"}, 3},
      {13, endDisplay, {1, 13, endDisplay, "F:Files:FileSys:File::icon:"}, 1},
  };
  for (const Case &row : cases) {
    KivoStatus status;
    const ElementPtr fromStart = elementFromStartAt(status, row.startMark);
    ASSERT_TRUE(status.isOk()) << row.startMark << ": " << status.getMessage();
    EXPECT_EQ(shapeOf(fromStart), row.shape);
    EXPECT_EQ(fromStart->getGraphicState(), row.graphicState) << row.shape;
    const ElementPtr fromEnd = elementFromEndAt(status, row.endMark);
    EXPECT_EQ(shapeOf(fromEnd), row.shape);
  }
}

// A reviewer's comment before a region, a START marker without END, a lone END marker.
TEST_F(EngineTemplate, MarkersThatCannotBePaired) {
  buildTemplate({{nullptr, "A "},
                 {"LIMIT", "S:lost"},
                 {nullptr, "B "},
                 {"ENDREP", "R:orphan"},
                 {nullptr, "C"}});
  // The text puts "A " at 0 and 1, the LIMIT at 2, "B " at 3 and 4, and the ENDREP at 5. fromEnd
  // chooses which reader is tried at the position.
  struct Case {
    int position, fromEnd, code;
  };
  // The markers at 2 and 5 have no partner and give code 63. Position 0 holds plain text with no
  // marker at all, which gives code 1.
  const Case cases[] = {{2, 0, 63}, {5, 1, 63}, {0, 0, 1}};
  for (const Case &row : cases) {
    KivoStatus status;
    testing::internal::CaptureStderr();
    const ElementPtr element = row.fromEnd ? elementFromEndAt(status, row.position)
                                           : elementFromStartAt(status, row.position);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(element, nullptr) << row.position;
    EXPECT_EQ(status.getCode(), row.code) << row.position;
    // The message names the missing partner, so reading from an END complains about the START. For
    // code 1 no message is checked.
    if (row.code == 63) {
      EXPECT_NE(diagnostics.find(row.fromEnd ? "### Element is missing START marker!  Annotation: "
                                             : "### Element is missing END marker!  Annotation: "),
                std::string::npos)
          << diagnostics;
    }
  }
}

} // namespace
} // namespace kivo_test
