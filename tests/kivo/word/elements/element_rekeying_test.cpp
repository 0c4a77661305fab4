// Rewriting the commands of existing markers: both texts, a MASTER with its REPEAT (keeping the
// table's tail), and markers turned into another command's.
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_edits_fixture.h"
#include "kivo/word/services/marker_keywords.h"

namespace kivo_test {
namespace {

// The tests on this fixture share one template, whose marks count from 1 in document order: OPEN
// 1, MASTER 2, REPEAT 3, LIMIT 4, then the END marks 5 to 7. elementAtMark() takes these numbers.
class Rekeying : public ElementEditTest {
protected:
  void SetUp() override {
    ElementEditTest::SetUp();
    // A mark takes one character, so OPEN stands at 2 after "A ", REPEAT at 4, LIMIT at 9 after
    // "row ", its "x" at 10 and ENDLIM at 11. The positions expected below rest on this count; a
    // longer or shorter text here shifts them.
    buildTemplate({{nullptr, "A "},
                   {"OPEN", "C:one:"},
                   {"MASTER", "M:old:TABLEINFO:A:1:"},
                   {"REPEAT", "R:old:"},
                   {nullptr, "row "},
                   {"LIMIT", "S:old:"},
                   {nullptr, "x"},
                   {"ENDLIM", "S:old:"},
                   {"ENDREP", "R:old:"},
                   {"ENDMAST", "M:old:TABLEINFO:A:1:"},
                   {nullptr, " z"}});
  }
};

TEST_F(Rekeying, CommandTextsOfBothMarkers) {
  KivoStatus status;
  const ElementPtr limit = elementAtMark(4);
  limit->setCommandText(status, "S:new:");
  elementAtMark(1)->setCommandText(status, "C:two:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // setCommandText() reaches the markers but not the handle's body, so the new text has to be read
  // from the markers.
  EXPECT_EQ(limit->getCommandText().str(), "S:old:") << "the body keeps its own text";

  saveAndReopen("texts.docx");
  EXPECT_EQ(markerTexts(),
            (std::vector<std::string>{
                "OPEN C:two:", "MASTER M:old:TABLEINFO:A:1:", "REPEAT R:old:", "LIMIT S:new:",
                "ENDLIM S:new:", "ENDREP R:old:", "ENDMAST M:old:TABLEINFO:A:1:"}));
  expectEveryMarkerPaired();
}

TEST_F(Rekeying, AMasterAndItsRepeatKeepTheTableTail) {
  KivoStatus status;
  // The call goes to the MASTER but is given the REPEAT's text. The MASTER takes it with M in
  // place of R and keeps its old tail behind it: "R:new:" gives "M:new:" and then
  // "TABLEINFO:A:1:".
  elementAtMark(2)->rewriteMasterAndRepeat(status, "R:new:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  saveAndReopen("master.docx");
  EXPECT_EQ(markerTexts(),
            (std::vector<std::string>{
                "OPEN C:one:", "MASTER M:new:TABLEINFO:A:1:", "REPEAT R:new:", "LIMIT S:old:",
                "ENDLIM S:old:", "ENDREP R:new:", "ENDMAST M:new:TABLEINFO:A:1:"}));
  expectEveryMarkerPaired();
}

// The marker after this MASTER is a LIMIT, which must keep "S:old:". With no tail to carry over,
// the MASTER becomes plain "M:new:".
TEST_F(ElementEditTest, AMasterWithoutItsRepeatPassesNoTextOn) {
  buildTemplate({{"MASTER", "M:old:"},
                 {nullptr, "row "},
                 {"LIMIT", "S:old:"},
                 {nullptr, "x"},
                 {"ENDLIM", "S:old:"},
                 {"ENDMAST", "M:old:"}});
  KivoStatus status;
  elementAtMark(1)->rewriteMasterAndRepeat(status, "R:new:");
  EXPECT_EQ(markerTexts(), (std::vector<std::string>{"MASTER M:new:", "LIMIT S:old:",
                                                     "ENDLIM S:old:", "ENDMAST M:new:"}));
}

TEST_F(Rekeying, MarkersOfAnotherCommand) {
  KivoStatus status;
  const ElementPtr limit = elementAtMark(4);
  // Unlike setCommandText(), this updates the body too: the handle's kind and text change while
  // its positions stay 9 and 11.
  limit->rekeyMarkers(status, kMarkerRepeat, "R:inner:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(shapeOf(*limit), (ElementShape{kMarkerRepeat, 9, 11, "R:inner:"}));

  saveAndReopen("rekeyed.docx");
  EXPECT_EQ(layout(), "A [OPEN][MASTER][REPEAT]row [REPEAT]x[ENDREP][ENDREP][ENDMAST] z/");
  EXPECT_EQ(shapeOf(elementAtMark(4)), (ElementShape{kMarkerRepeat, 9, 11, "R:inner:"}));
  expectEveryMarkerPaired();
}

TEST_F(Rekeying, TheOuterMarkersOnly) {
  // A plain range whose end less two is the LIMIT's END mark: "[LIMIT]x[ENDLIM][ENDREP]".
  KivoStatus status;
  // Positions 9 to 12 hold LIMIT, "x", ENDLIM and ENDREP. The end is exclusive, so 13 less 2 gives
  // ENDLIM at 11, and ENDREP at 12 must stay as it is.
  KivWordGenericKivoElement range(status, findActiveGenDocument(status).getDocumentId(),
                                  KivoWordMarker(9, 0), KivoWordMarker(13, 1));
  ASSERT_TRUE(range.isSelection());
  range.rekeyOuterMarkers(status, kMarkerLink, "Files:x:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(shapeOf(range), (ElementShape{kMarkerSelection, 9, 13, ""})) << "the body stays";

  saveAndReopen("outer.docx");
  EXPECT_EQ(layout(), "A [OPEN][MASTER][REPEAT]row [LINK]x[ENDLINK][ENDREP][ENDMAST] z/");
  // The vector counts from 0, so entries 3 and 4 are marks 4 and 5.
  EXPECT_EQ(markerTexts()[3], "LINK Files:x:");
  EXPECT_EQ(markerTexts()[4], "ENDLINK Files:x:");
}

} // namespace
} // namespace kivo_test
