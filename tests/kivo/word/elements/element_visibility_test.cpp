// Hiding and showing regions: a REPEAT takes the rest of its paragraph along, a region that ends
// its paragraph takes the paragraph mark, one inside a paragraph only itself; the marker marks
// stay hidden when the region shows again.
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/elements/element_edits_fixture.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

namespace kivo_test {
namespace {

class Visibility : public ElementEditTest {
protected:
  void SetUp() override {
    ElementEditTest::SetUp();
    buildTemplate({{nullptr, "Intro\r"},
                   {"MASTER", "M:x:"},
                   {"REPEAT", "R:x:"},
                   {nullptr, "row"},
                   {"ENDREP", "R:x:"},
                   {"ENDMAST", "M:x:"},
                   {nullptr, "\rKeep "},
                   {"LIMIT", "S:a:"},
                   {nullptr, "mid"},
                   {"ENDLIM", "S:a:"},
                   {nullptr, " rest\r"},
                   {"LIMIT", "S:b:"},
                   {nullptr, "whole"},
                   {"ENDLIM", "S:b:"},
                   {nullptr, "\rEnd"}});
    // Text typed after a hidden mark takes its formatting; a template shows all but its marks.
    KivoWordEdit edit;
    selectWholeStory();
    setSelectionHidden(0);
    hideCommentMarks();
  }

  // The REPEAT, the LIMIT inside a paragraph and the LIMIT that fills one.
  static constexpr int kRegions[] = {2, 5, 7};
};

TEST_F(Visibility, HiddenRegionsStayHiddenAndShowAgainWithoutTheirMarks) {
  const std::string shown = "Intro/row/Keep mid rest/whole/End/";
  ASSERT_EQ(visibleText(), shown);
  const std::string marked = layout();
  KivoStatus status;
  for (const int mark : kRegions) {
    elementAtMark(mark)->hide(status);
  }
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(visibleText(), "Intro/Keep  rest/End/");

  saveAndReopen("hidden.docx");
  EXPECT_EQ(visibleText(), "Intro/Keep  rest/End/");
  EXPECT_EQ(layout(), marked);
  for (const int mark : kRegions) {
    elementAtMark(mark)->unhide(status);
  }
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(visibleText(), shown) << "no marker mark shows";

  saveAndReopen("shown.docx");
  EXPECT_EQ(visibleText(), shown);
  EXPECT_EQ(layout(), marked);
  expectEveryMarkerPaired();
}

} // namespace
} // namespace kivo_test
