// Taking commands out of a template LibreOffice wrote, with and without their regions, and
// deleting an element's region:
//   "Report " [OPEN] "heading." / [MASTER][REPEAT] "Name: " [DISPLAY] "NAME" [ENDDISP] " size "
//   [DISPLAY][ENDDISP] / [LIMIT] "Only big." [ENDLIM][ENDREP][ENDMAST] / "The end."
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_edits_fixture.h"

namespace kivo_test {
namespace {

// A slash stands for a paragraph end and a bracketed word for a mark. Marks count from 1: OPEN 1,
// MASTER 2, REPEAT 3, the two DISPLAY pairs 4 to 7, LIMIT 8.
constexpr const char *kTemplate =
    "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
    "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./";

struct Removal {
  // Becomes the suffix of the test's name, so GoogleTest needs it to be unique and free of blanks
  // and punctuation.
  const char *name;
  int mark;
  // 0 takes the markers and keeps the text between them, except that a DISPLAY loses its value
  // too; 1 takes the region as well.
  int withRegion;
  const char *layout;
};

class RemovingCommands : public ElementEditTest, public testing::WithParamInterface<Removal> {};

TEST_P(RemovingCommands, LeavesTheRestPaired) {
  const Removal &c = GetParam();
  openStoredTemplate("element_template.docx");
  // A wrong starting template stops the test here and is not mistaken for a faulty removal.
  ASSERT_EQ(layout(), kTemplate);
  const ElementPtr element = elementAtMark(c.mark);
  KivoStatus status;
  element->removeCommand(status, c.withRegion);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  // The handle is emptied even in the MasterIsLeftAlone case, where the document does not change.
  EXPECT_TRUE(element->isNull());

  saveAndReopen("removed.docx");
  EXPECT_EQ(layout(), c.layout);
  expectEveryMarkerPaired();
}

// Removing a REPEAT takes its MASTER pair along, whereas a MASTER named directly stays, with an ok
// status. Removing a region leaves the emptied paragraph behind: RepeatWithTheMasterRegion ends in
// "heading.//The end./", with an empty paragraph between the two slashes.
INSTANTIATE_TEST_SUITE_P(
    ElementEdits, RemovingCommands,
    testing::Values(
        Removal{"Open", 1, 0,
                "Report heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./"},
        Removal{"DisplayWithItsValue", 4, 0,
                "Report [OPEN]heading./[MASTER][REPEAT]Name:  size "
                "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./"},
        Removal{"LimitMarkersOnly", 8, 0,
                "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                "[DISPLAY][ENDDISP]/Only big.[ENDREP][ENDMAST]/The end./"},
        Removal{"LimitWithItsRegion", 8, 1,
                "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                "[DISPLAY][ENDDISP]/[ENDREP][ENDMAST]/The end./"},
        Removal{"RepeatAndItsMasterMarkers", 3, 0,
                "Report [OPEN]heading./Name: [DISPLAY]NAME[ENDDISP] size "
                "[DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM]/The end./"},
        Removal{"RepeatWithTheMasterRegion", 3, 1, "Report [OPEN]heading.//The end./"},
        Removal{"MasterIsLeftAlone", 2, 1, kTemplate}),
    [](const testing::TestParamInfo<Removal> &info) { return std::string(info.param.name); });

TEST_F(ElementEditTest, ARepeatWithoutItsMasterLosesOnlyItsOwnMarkers) {
  buildTemplate({{nullptr, "Keep "},
                 {"REPEAT", "R:x:"},
                 {nullptr, "row"},
                 {"ENDREP", "R:x:"},
                 {nullptr, " keep."}});
  KivoStatus status;
  elementAtMark(1)->removeCommand(status, 0);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(layout(), "Keep row keep./");
}

TEST_F(ElementEditTest, DeletingARegionTakesAnEmptiedParagraphAlong) {
  openStoredTemplate("element_template.docx");
  KivoStatus status;
  const ElementPtr limit = elementAtMark(8);
  limit->deleteElement(status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(limit->isNull());
  // ENDREP and ENDMAST still stand in the LIMIT's paragraph, so it is not empty and its paragraph
  // end stays.
  EXPECT_EQ(layout(), "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP] size "
                      "[DISPLAY][ENDDISP]/[ENDREP][ENDMAST]/The end./");

  // Mark 2 is still the MASTER, since the LIMIT stood behind it. deleteElement() does act on a
  // MASTER, which removeCommand() leaves alone, and it takes the paragraph end as well, so no "//"
  // remains.
  elementAtMark(2)->deleteElement(status);
  EXPECT_EQ(layout(), "Report [OPEN]heading./The end./");
  saveAndReopen("deleted.docx");
  EXPECT_EQ(layout(), "Report [OPEN]heading./The end./");
}

} // namespace
} // namespace kivo_test
