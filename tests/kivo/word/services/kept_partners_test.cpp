// Pairs kept by partner searches while a run holds positions still: taken again without a walk
// while the document is as they found it, and forgotten when it changed in a way no call
// accounted for.
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_document_fixture.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_marker.h"

#include <string>
#include <utility>

namespace kivo_test {
namespace {

// [DISPLAY F:a] "v" [ENDDISP F:a] " " [LIMIT S:x] "bcd" [ENDLIM S:x] "e"
constexpr int kDisplay = 0;
constexpr int kDisplayEnd = 2;
constexpr int kLimit = 4;
constexpr int kLimitEnd = 8;
// Where "c" stands: an END of the LIMIT's text put in its place closes the LIMIT there, while
// every mark keeps its position.
constexpr int kReplaced = 6;

class KeptPartners : public MarkerDocumentTest, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    MarkerDocumentTest::SetUp();
    KivoWordEdit edit;
    mark(kMarkerDisplay, 0, "F:a");
    type("v");
    mark(kMarkerDisplay, 1, "F:a");
    type(" ");
    mark(kMarkerLimit, 0, "S:x");
    type("bcd");
    mark(kMarkerLimit, 1, "S:x");
    type("e");
  }
  void TearDown() override {
    stopKeepingPartners();
    MarkerDocumentTest::TearDown();
  }

  // The END partner of the START at the position, and whether the search walked any mark.
  static std::pair<int, bool> endPartnerOf(int start) {
    setSelectionRange(start, start);
    KivoStatus status;
    KivoWordMarker marker = commentMarkAtSelection(status);
    const long long before = partnerSearchSteps();
    const int end = marker.findEndPartnerByKeyword(status).getPosition();
    EXPECT_TRUE(status.isOk()) << start;
    return {end, partnerSearchSteps() > before};
  }

  static void putEndInPlaceOfAChar() {
    setSelectionRange(kReplaced, kReplaced + 1);
    wordClearSelection();
    mark(kMarkerLimit, 1, "S:x");
  }
};

// The change is told by where it began, or not told at all: the pair before it stays only when
// told, the pair it reaches is sought again either way.
TEST_P(KeptPartners, AreTakenWithoutAWalkUntilAChangeNoCallAccountsFor) {
  const bool told = GetParam();
  KivoWordEdit edit;
  beginKeepingPartners();
  EXPECT_EQ(endPartnerOf(kDisplay), std::make_pair(kDisplayEnd, true));
  EXPECT_EQ(endPartnerOf(kLimit), std::make_pair(kLimitEnd, true));
  EXPECT_EQ(endPartnerOf(kDisplay), std::make_pair(kDisplayEnd, false));
  EXPECT_EQ(endPartnerOf(kLimit), std::make_pair(kLimitEnd, false));

  putEndInPlaceOfAChar();
  if (told) {
    forgetPartnersFrom(kReplaced);
  }
  EXPECT_EQ(endPartnerOf(kDisplay), std::make_pair(kDisplayEnd, !told));
  EXPECT_EQ(endPartnerOf(kLimit), std::make_pair(kReplaced, true));
}

INSTANTIATE_TEST_SUITE_P(Change, KeptPartners, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Told" : "NotTold");
                         });

} // namespace
} // namespace kivo_test
