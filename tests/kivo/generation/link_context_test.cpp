#include "kivo/generation/link_context.h"
#include "kivo/generation/marker_search.h"

#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/generator_fixture.h"
#include "kivo/generation/message_log.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

#include <gtest/gtest.h>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

TEST(MarkerSearch, RepeatTextsOfMasters) {
  const std::pair<const char *, const char *> rows[] = {
      {"M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:",
       "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:"},
      {"M:F:FileSys:File:D:FileSys:Directory:N=Contents:TABLEINFO|1|2",
       "R:F:FileSys:File:D:FileSys:Directory:N=Contents:"},
      {"TABLEINFO", "RABLEINFO"},
      {"", ""},
  };
  for (const auto &[master, repeat] : rows) {
    EXPECT_EQ(repeatTextOfMaster(master).str(), repeat) << master;
  }
}

class LinkContextTest : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    open_ = "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath("data"));
    link_ = "FileSys:File:Filename=" + escaped(folderPath("data/a.txt"));
  }
  std::string open_;
  std::string link_;
};

// LINK markers are told by a registered domain name, so this runs with the domain there.
TEST_F(LinkContextTest, PartnersAndTheEnclosingMaster) {
  KivoMarkerList markers;
  for (const char *text :
       {"M:A:x", "FileSys:File:a", "FileSys:File:a", "R:A:x:more", "M:B:y", "R:B:y", "R:B:y"}) {
    markers.insertAfterCurrent(std::make_unique<KivoMarker>(text));
  }
  // From the REPEAT of A back over the LINK region to its MASTER, whose text it continues.
  markers.reset();
  for (int i = 0; i < 3; ++i)
    markers.next();
  ASSERT_EQ(std::string(markers.current().getText()), "R:A:x:more");
  EXPECT_EQ(findEnclosingMaster(markers), 0) << "the MASTER's text is shorter than the REPEAT's";
  markers.reset();
  for (int i = 0; i < 5; ++i)
    markers.next();
  EXPECT_EQ(findEnclosingMaster(markers), 1);
  EXPECT_EQ(std::string(markers.current().getText()), "M:B:y");

  markers.reset();
  markers.next();
  EXPECT_EQ(findPartnerForward(markers), 1);
  EXPECT_EQ(findPartnerBackward(markers), 1);
  EXPECT_EQ(std::string(markers.current().getText()), "FileSys:File:a");
  markers.reset();
  EXPECT_EQ(findPartnerForward(markers), 0);
  EXPECT_EQ(std::string(markers.current().getText()), "M:A:x") << "the cursor goes back";
  EXPECT_EQ(findPartnerBackward(markers), 0);
}

TEST_F(LinkContextTest, APlaceInsideALinkCopyBindsItsObject) {
  // "Top " [OPEN] [MASTER] [LINK a] "in a" [ENDLINK a] [REPEAT][ENDREP][ENDMAST] "end"
  makeTemplate("Report.docx", {{nullptr, "Top "},
                               {"OPEN", open_},
                               {"MASTER", kFilesMaster},
                               {"LINK", link_},
                               {nullptr, "in a"},
                               {"ENDLINK", link_},
                               {"REPEAT", kFiles},
                               {"ENDREP", kFiles},
                               {"ENDMAST", kFilesMaster},
                               {nullptr, "end"}});
  KivoStatus status;
  KivoElement whole = currentGenDoc(status).getHighestLevelElement(status);
  KivoMessageLog log;
  KivoLinkContext context(&log);
  selectRange(status, 10, 10); // inside "in a"
  EXPECT_TRUE(context.establishAt(whole).isOk());
  ASSERT_EQ(context.bindings().Depth(), 2U);
  EXPECT_EQ(context.bindings().Top().getSource()->getName().str(), "Files");
  KivoStatus imageStatus;
  EXPECT_EQ(context.bindings().Top().getObject().writeImage(imageStatus).str(), link_);
  EXPECT_TRUE(context.pendingReplicators().IsEmpty());

  // Between the copies (directly in the MASTER region) the REPEAT is pending instead.
  KivoLinkContext between(&log);
  selectRange(status, 11, 11); // after the copy, before the REPEAT
  EXPECT_TRUE(between.establishAt(whole).isOk());
  EXPECT_EQ(between.bindings().Depth(), 1U);
  ASSERT_FALSE(between.pendingReplicators().IsEmpty());
  EXPECT_EQ(between.pendingReplicators().Top().getName().str(), "Files");

  // Before any marker nothing is bound; every context starts with its own empty stacks.
  KivoLinkContext before;
  selectRange(status, 1, 1);
  EXPECT_TRUE(before.establishAt(whole).isOk());
  EXPECT_EQ(before.bindings().Depth(), 0U);
  EXPECT_TRUE(before.pendingReplicators().IsEmpty());
  EXPECT_FALSE(log.hasEntries());
}

// The places of the elements the log was told about.
struct PlaceLog : KivoMessageLog {
  void logStatusElement(const KivoStatus &status, const KivoString &text,
                        KivoElement &element) override {
    KivoStatus read;
    places.push_back(element.getWordElement(read).getStartPosition());
    KivoMessageLog::logStatusElement(status, text, element);
  }
  std::vector<int> places;
};

// Outside a MASTER region a LINK binds nothing. An interactive report keeps of each object
// region only its start comment (the REPEAT's, rekeyed to the object): the context walks past
// it. A LINK region closed by its END there is a broken report.
TEST_F(LinkContextTest, LinksOutsideAMasterRegion) {
  folder_.write("data/b.txt", "beta");
  const std::string otherLink = "FileSys:File:Filename=" + escaped(folderPath("data/b.txt"));
  struct Case {
    const char *name;
    std::vector<Piece> markers;
    int position; // in "end", after the markers
    int code;
    int linkAt; // where the refused LINK's mark is
  };
  const Case cases[] = {
      {"copies of an interactive report",
       {{"REPEAT", link_}, {nullptr, "in a"}, {"REPEAT", otherLink}, {nullptr, "in b"}},
       16,
       0,
       -1},
      {"a closed LINK region", {{"LINK", link_}, {nullptr, "in a"}, {"ENDLINK", link_}}, 12, 22, 5},
      // A report that lists an object twice (two REPEATs over one folder, or one part reached
      // under two parents) holds two start comments of it: a copy is no END.
      {"an object listed twice",
       {{"REPEAT", link_},
        {nullptr, "in a"},
        {"REPEAT", otherLink},
        {nullptr, "in b"},
        {"REPEAT", link_},
        {nullptr, "in a"}},
       21,
       0,
       -1},
      {"an object listed twice, then a closed LINK region of it",
       {{"REPEAT", link_},
        {nullptr, "in a"},
        {"LINK", link_},
        {nullptr, "in a"},
        {"ENDLINK", link_}},
       17,
       22,
       10},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<Piece> markers{{nullptr, "Top "}, {"OPEN", open_}};
    markers.insert(markers.end(), test.markers.begin(), test.markers.end());
    markers.push_back({nullptr, "end"});
    makeTemplate("Report.docx", markers);
    KivoStatus status;
    KivoElement whole = currentGenDoc(status).getHighestLevelElement(status);
    PlaceLog log;
    KivoLinkContext context(&log);
    selectRange(status, test.position, test.position);
    const KivoStatus established = context.establishAt(whole);
    EXPECT_EQ(established.getCode(), test.code);
    if (test.code == 0) {
      EXPECT_EQ(context.bindings().Depth(), 1U) << "only the OPEN is bound";
      EXPECT_FALSE(log.hasEntries());
    } else {
      EXPECT_EQ(established.getMessage().str(), loadString(kMsgLinkOutsideMaster).str());
      EXPECT_EQ(log.places, std::vector<int>{test.linkAt}) << "the log names the LINK's place";
    }
  }
}

TEST_F(LinkContextTest, LinkDataFailures) {
  makeTemplate("Plan.docx", {{nullptr, "text"}});
  KivoStatus status;
  KivoElement whole = currentGenDoc(status).getHighestLevelElement(status);
  KivoMessageLog log;
  KivoLinkContext context(&log);
  EXPECT_TRUE(context.establishFromLinkData(KivoContext::primaryLink, kFiles, "", whole));
  EXPECT_EQ(context.getStatus().getCode(), 63);
  EXPECT_EQ(context.getStatus().getMessage().str(),
            loadString(kMsgPrimaryLinkEmpty).str() + " - " + loadString(kMsgNoObjectLink).str());
  EXPECT_FALSE(context.establishFromLinkData(KivoContext::replicatorData, "R:broken", "", whole));
  EXPECT_FALSE(context.establishFromLinkData(KivoContext::openCommand, "C:nothing", "", whole));
  EXPECT_FALSE(context.establishFromLinkData(7, "anything", "", whole));
  EXPECT_TRUE(log.hasEntries()) << "the REPEAT that does not decode is logged";
  EXPECT_EQ(context.bindings().Depth(), 0U);
  EXPECT_TRUE(context.pendingReplicators().IsEmpty());
}

} // namespace
} // namespace kivo_test
