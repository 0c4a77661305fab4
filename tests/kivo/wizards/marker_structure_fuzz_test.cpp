// Templates of random marker sequences, as a document can hold them: the wizard's marker list
// keeps only markers that fit together, in document order, and the command tree scans what is
// left without failing.
#include "fuzz/fuzz_rounds.h"
#include "host/ui/user.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/wizard_fixture.h"
#include "kivo/word/automation/active_document_facade.h"

#include <random>

namespace kivo_test {
namespace {

class MarkerStructureFuzz : public WizardTest {};

TEST_F(MarkerStructureFuzz, WhatIsLeftAlwaysFits) {
  const std::vector<Piece> pool = {
      {"OPEN", "C:Dir:FileSys:Directory:"}, {"MASTER", kFilesMaster}, {"ENDMAST", kFilesMaster},
      {"REPEAT", kFiles},                   {"ENDREP", kFiles},       {"DISPLAY", kFileName},
      {"ENDDISP", kFileName},               {"LIMIT", kAll},          {"ENDLIM", kAll},
      {"ENDLIM", "S:x"},                    {"DISPLAY", "F:broken"},  {nullptr, "text"},
      {nullptr, "\r"},
  };
  // Nobody answers the problem reports: each box takes its default button.
  host::ui::SetUser(std::make_shared<host::ui::ScriptedUser>(false));
  std::mt19937 random(kivo_fuzz::seed(50));
  for (int round = 0; round < kivo_fuzz::rounds(40); ++round) {
    std::vector<Piece> pieces;
    const int length = static_cast<int>(random() % 14);
    for (int i = 0; i < length; ++i)
      pieces.push_back(pool[random() % pool.size()]);
    makeTemplate("Fuzz.docx", pieces);
    auto markers = readMarkers();
    int previous = -1;
    for (markers->reset(); !markers->current().isEmpty(); markers->next()) {
      KivoMarker &marker = markers->current();
      EXPECT_GT(marker.getPosition(), previous) << round;
      previous = marker.getPosition();
      ASSERT_NE(marker.getPartner(), nullptr) << round;
      EXPECT_EQ(marker.getPartner()->getPartner(), &marker) << round;
    }
    EXPECT_EQ(markers->checkStructure(), 1) << round;
    KivoSectionCommandTree tree;
    tree.load();
    ASSERT_TRUE(tree.beginScan());
    while (KivoCommandNode *node = tree.scanNext())
      EXPECT_NE(node->marker, nullptr);
    closeActiveDocument(0);
  }
}

} // namespace
} // namespace kivo_test
