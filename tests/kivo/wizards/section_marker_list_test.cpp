// The Section Wizard's marker list read from real templates: its pairing, the problems it
// reports and removes, and the positions it keeps.
#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/wizards/wizard_fixture.h"

namespace kivo_test {
namespace {

// Reads marker lists from made or opened documents and checks which markers survive, how they pair
// and what the user is told. Reading alone already pairs the markers, drops those that do not fit
// and shows a message box if there were any, so a script for the box has to be in place before
// readMarkers. The list is walked with its own cursor, from reset through next until current is
// empty, and this cursor is shared by whoever uses the list.
class SectionMarkerList : public WizardTest {
protected:
  // Cuts each line after its first space and keeps the rest, so tables can list texts alone; an
  // END's text has a slash in front. A line without a space stays whole, because npos + 1 wraps to
  // 0.
  static Lines texts(KivoSectionMarkerList &markers) {
    Lines lines;
    for (const std::string &line : markerLines(markers))
      lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
  }
  // Every END points at a START of equal text and back; an OPEN is its own partner.
  static void expectPaired(KivoSectionMarkerList &markers) {
    for (markers.reset(); !markers.current().isEmpty(); markers.next()) {
      KivoMarker &marker = markers.current();
      ASSERT_NE(marker.getPartner(), nullptr) << marker.getText();
      // Compares addresses, not texts, so two ENDs of equal text cannot both claim the same START.
      EXPECT_EQ(marker.getPartner()->getPartner(), &marker) << marker.getText();
      EXPECT_STREQ(marker.getPartner()->getText(), marker.getText());
      // An OPEN is its own partner and so has the same end flag on both sides; the check would
      // fail for it.
      if (!marker.isOpen()) {
        EXPECT_NE(marker.getPartner()->getEndFlag(), marker.getEndFlag()) << marker.getText();
      }
    }
    // Leaves the cursor at the head for the caller's next walk.
    markers.reset();
  }
};

TEST_F(SectionMarkerList, ASoundTemplateIsPairedInDocumentOrderWithoutAMessage) {
  makeFolderTemplate();
  auto markers = readMarkers();
  EXPECT_EQ(markers->problemReport(), loadString(kMsgSectionStructureSound));
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
  EXPECT_EQ(texts(*markers), (Lines{openText(), kFilesMaster, kFiles, kFileName,
                                    std::string("/") + kFileName, kAll, std::string("/") + kAll,
                                    std::string("/") + kFiles, std::string("/") + kFilesMaster,
                                    kFileText, std::string("/") + kFileText}));
  expectPaired(*markers);
  // Starts below 0, so that a marker at the very first position passes the strict comparison.
  int previous = -1;
  for (markers->reset(); !markers->current().isEmpty(); markers->next()) {
    EXPECT_GT(markers->current().getPosition(), previous);
    previous = markers->current().getPosition();
  }
  EXPECT_EQ(markers->checkStructure(), 1);
}

TEST_F(SectionMarkerList, ATemplateLibreOfficeWroteIsReadAsSound) {
  openFixture("generation_files_libreoffice.docx");
  auto markers = readMarkers();
  EXPECT_EQ(markers->problemReport(), loadString(kMsgSectionStructureSound));
  // Paired markers come in twos, so an odd count means that at least one OPEN, which stands alone,
  // was read.
  EXPECT_EQ(markers->getCount(), 7);
  expectPaired(*markers);
}

// Each row breaks the structure in one way and names a line the report must hold and the texts
// that must remain.
TEST_F(SectionMarkerList, MarkersThatDoNotFitAreReportedAndRemoved) {
  const std::string display = kFileName;
  struct Case {
    const char *name;
    std::vector<Piece> pieces;
    std::string line; // a line the report holds
    Lines left;
  };
  // Expected lines are built from the message table, so they follow its wording.
  const auto label = [](KivoMessageId id) { return loadString(id).str(); };
  // A REPEAT that lost either end takes its MASTER down with it, so those rows leave nothing.
  // Sound commands beside a broken one stay: an unclosed DISPLAY goes, while the complete DISPLAY
  // behind it keeps both markers.
  const Case cases[] = {
      {"a MASTER without a REPEAT",
       {{"MASTER", kFilesMaster}, {nullptr, "x"}, {"ENDMAST", kFilesMaster}},
       label(kMsgMasterKindLabel) + " " + label(kMsgStructureMasterWithoutRepeat) + " ( " +
           kFilesMaster + " )\n",
       {}},
      {"a REPEAT outside a MASTER",
       {{"OPEN", "C:Dir:FileSys:Directory:"}, {"REPEAT", kFiles}, {nullptr, "x"},
        {"ENDREP", kFiles}},
       label(kMsgPromptRepeatKind) + " " + label(kMsgStructureRepeatWithoutMaster) + " ( " +
           kFiles + " )\n ",
       {"C:Dir:FileSys:Directory:"}},
      {"a MASTER whose REPEAT lost its END",
       {{"MASTER", kFilesMaster}, {"REPEAT", kFiles}, {nullptr, "x"}, {"ENDMAST", kFilesMaster}},
       label(kMsgMasterKindLabel) + " " + label(kMsgMasterBeforeBrokenRepeat) + " ( " +
           kFilesMaster + " )\n",
       {}},
      {"a MASTER whose REPEAT lost its start",
       {{"MASTER", kFilesMaster}, {nullptr, "x"}, {"ENDREP", kFiles}, {"ENDMAST", kFilesMaster}},
       label(kMsgMasterKindLabel) + " " + label(kMsgMasterAfterBrokenRepeat) + " ( " +
           kFilesMaster + " )\n",
       {}},
      {"a DISPLAY without its END",
       {{"DISPLAY", kFileName}, {nullptr, "x"}, {"DISPLAY", kFileText}, {nullptr, "y"},
        {"ENDDISP", kFileText}},
       loadString(kMsgStartWithoutEnd, label(kMsgDisplayKindLabel), display).str() + "\n",
       {kFileText, std::string("/") + kFileText}},
      {"an END without its start",
       {{nullptr, "x"}, {"ENDDISP", kFileName}, {"LIMIT", kAll}, {"ENDLIM", kAll}},
       label(kMsgDisplayKindLabel) + " ( " + display + " )\n",
       {kAll, std::string("/") + kAll}},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.name);
    // The record of shown boxes grows over the rows, so each row counts from here and expects
    // exactly one more.
    const std::size_t shownBefore = host::ui::ShownMessageBoxes().size();
    script("answer OK");
    makeTemplate("Broken.docx", row.pieces);
    auto markers = readMarkers();
    const std::string report = markers->problemReport().str();
    const std::string head = label(kMsgSectionStructureProblems) + ":\n\n" +
                             label(kMsgStructureReportHead) + "\n";
    // rfind from position 0 can match only at the start, so this asks whether the report begins
    // with the head.
    EXPECT_EQ(report.rfind(head, 0), 0U) << report;
    EXPECT_NE(report.find(row.line), std::string::npos) << report;
    EXPECT_NE(report.find("\n" + label(kMsgStructureUnpairedHead) + "\n"), std::string::npos);
    EXPECT_EQ(texts(*markers), row.left);
    expectPaired(*markers);
    const auto boxes = host::ui::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), shownBefore + 1);
    EXPECT_EQ(boxes.back().text, report);
    // The removal must leave a list that passes the structure check by itself, even when it is
    // empty.
    EXPECT_EQ(markers->checkStructure(), 1) << "what is left fits";
    closeActiveDocument(0);
  }
}

} // namespace
} // namespace kivo_test
