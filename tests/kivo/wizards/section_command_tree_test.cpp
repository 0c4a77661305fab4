// The Section Wizard's command tree over real templates: the nodes of a scan, the merges of a
// reload, the node at Word's cursor, the command that holds Word's selection and the names in
// use.
#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/wizards/command_descriptions.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/wizard_fixture.h"

namespace kivo_test {
namespace {

// Every test drives the tree in the same order: make or open a template, load its markers, then
// scan to build the nodes. The tests address nodes by their index in document order.
class SectionCommandTree : public WizardTest {
protected:
  // "kind text" of each node of a full scan.
  Lines scan() {
    Lines lines;
    EXPECT_TRUE(tree.beginScan());
    while (KivoCommandNode *node = tree.scanNext())
      lines.push_back(std::to_string(node->kind) + " " + node->text.str());
    return lines;
  }
  // Reads the nodes as they stand, without a scan, so it shows what a reload alone has merged and
  // which nodes are still pending.
  Lines nodeLines() const {
    Lines lines;
    for (const auto &node : tree.nodes())
      lines.push_back(std::to_string(node->kind) + " " + node->text.str() +
                      (node->pending ? " pending" : ""));
    return lines;
  }
  // Walks the list without checking the index, so a test has to be sure of the node count first.
  const KivoCommandNode &node(std::size_t index) const {
    return **std::next(tree.nodes().begin(), static_cast<long>(index));
  }
  // Types the text at the position of the active document, shown.
  void typeAt(int position, const std::vector<Piece> &pieces) {
    KivoStatus status;
    setCursor(status, position);
    for (const Piece &piece : pieces) {
      if (piece.keyword == nullptr) {
        insertTextAtSelection(piece.text, 0);
      } else {
        // A command is a comment whose initials carry the keyword, so the initials must be set
        // before the comment is inserted. A piece without a keyword is typed as plain text.
        writeUserInitials(piece.keyword);
        insertCommentAtSelection(piece.text);
      }
    }
  }

  std::string open() const { return connectorCommandText(openText()).str(); }
  static std::string repeat() { return replicatorCommandText(kFiles).str(); }
  static std::string name() { return fieldCommandText(kFileName).str(); }
  static std::string fileText() { return fieldCommandText(kFileText).str(); }
  static std::string all() { return stipulatorCommandText(kAll).str(); }

  KivoSectionCommandTree tree;
};

TEST_F(SectionCommandTree, AScanGivesOneNodePerCommandAndRegionEnd) {
  makeFolderTemplate();
  // The answer 1 calls for a new scan. The reload test gets 0 when the changes could be merged
  // into the nodes that exist.
  EXPECT_EQ(tree.load(), 1);
  // REPEAT and LIMIT each give a second node for their end (4 and 8), while a DISPLAY gives one
  // node for both of its marks.
  EXPECT_EQ(scan(), (Lines{"0 " + open(), "3 " + repeat(), "1 " + name(), "7 " + all(),
                           "8 " + all(), "4 " + repeat(), "1 " + fileText()}));
  // The REPEAT node stands for the REPEAT marker, not its MASTER.
  EXPECT_TRUE(node(1).marker->isRepeat());
  for (const auto &each : tree.nodes())
    EXPECT_EQ(each->error, 0) << each->text;
  EXPECT_EQ(tree.problemReport(), loadString(kMsgSectionStructureSound));
}

TEST_F(SectionCommandTree, ATemplateLibreOfficeWroteAndCommandsThatDoNotDecode) {
  openFixture("generation_files_libreoffice.docx");
  tree.load();
  const Lines lines = scan();
  // Stops here if the count is off, since the lines below reach into the nodes by index.
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(node(0).kind, kNodeOpen);
  EXPECT_EQ(node(1).kind, kNodeRepeat);
  EXPECT_EQ(node(2).kind, kNodeDisplay);
  EXPECT_EQ(node(3).kind, kNodeRepeatEnd);

  makeTemplate("Undecoded.docx", {{"OPEN", "C:Dir:NoSuchDomain:Directory:"},
                                  {"DISPLAY", kFileName},
                                  {nullptr, "x"},
                                  {"ENDDISP", kFileName}});
  // The same tree takes the second document, so its nodes must replace those of the first.
  tree.load();
  scan();
  ASSERT_EQ(tree.nodes().size(), 2U);
  EXPECT_EQ(node(0).error, 1);
  // A command that does not decode keeps its raw text, so its node still has something to show,
  // and the error does not spread to the next node.
  EXPECT_EQ(node(0).text, "C:Dir:NoSuchDomain:Directory:");
  EXPECT_EQ(node(1).error, 0);
}

TEST_F(SectionCommandTree, AReloadMergesInsertionsAndDeletionsIntoTheNodesItHas) {
  makeFolderTemplate();
  tree.load();
  scan();
  std::vector<const KivoCommandNode *> before;
  // Numbers from 1 stand in for the items of a view. A node with treeItem 0 has no item yet, which
  // is how the copied node is told apart below.
  int item = 1;
  for (const auto &each : tree.nodes()) {
    const_cast<KivoCommandNode &>(*each).treeItem = item++;
    before.push_back(each.get());
  }

  // Unchanged: the same nodes with the new markers.
  EXPECT_EQ(tree.load(), 0);
  ASSERT_TRUE(tree.beginUpdatePass());
  std::vector<const KivoCommandNode *> passed;
  while (KivoCommandNode *each = tree.nextUpdatedItem())
    passed.push_back(each);
  // Compares addresses, not contents: a reload without changes must keep the very same node
  // objects, since a view may refer to them.
  EXPECT_EQ(passed, before);

  // A new DISPLAY between the OPEN and the REPEAT.
  typeAt(node(1).marker->getPosition() - 1,
         {{"DISPLAY", kFileText}, {nullptr, "T"}, {"ENDDISP", kFileText}});
  EXPECT_EQ(tree.load(), 0);
  EXPECT_EQ(nodeLines(), (Lines{"0 " + open(), "1 " + fileText(), "3 " + repeat(), "1 " + name(),
                                "7 " + all(), "8 " + all(), "4 " + repeat(),
                                "1 " + fileText()}));
  EXPECT_EQ(&node(0), before[0]);
  EXPECT_EQ(node(1).treeItem, 0) << "the copied node is not shown yet";
  EXPECT_EQ(&node(2), before[1]);
  EXPECT_EQ(node(2).treeItem, 2);
  // The three characters typed, the DISPLAY's mark, "T" and the end mark, are followed by the
  // MASTER's mark and then the REPEAT's. The MASTER thus stands 3 behind the new DISPLAY and 1
  // before the REPEAT.
  EXPECT_EQ(node(1).marker->getPosition() + 3, node(2).marker->getPosition() - 1);

  // The LIMIT gone: its two nodes are pending, passed once, then dropped.
  KivoStatus status;
  const int limit = node(4).marker->getPosition();
  // Both positions are taken before anything is deleted, and the later mark goes first. Deleting
  // the LIMIT's first mark would move its end mark back by one and make limitEnd wrong.
  const int limitEnd = node(5).marker->getPosition();
  selectRange(status, limitEnd, limitEnd + 1);
  deleteAtSelection(1, 1);
  selectRange(status, limit, limit + 1);
  deleteAtSelection(1, 1);
  EXPECT_EQ(tree.load(), 0);
  ASSERT_TRUE(tree.beginUpdatePass());
  Lines pending;
  while (KivoCommandNode *each = tree.nextUpdatedItem())
    if (each->pending)
      pending.push_back(each->text.str());
  EXPECT_EQ(pending, (Lines{all(), all()}));
  // The eight nodes lose the two pending ones only once the pass has handed them out, so a view
  // has the chance to remove their items.
  EXPECT_EQ(tree.nodes().size(), 6U);

  // One command changed in place: no pure insertion or deletion.
  const int openAt = node(0).marker->getPosition();
  // The new OPEN pushes the old one to openAt + 1, where it is then deleted. To the reload this is
  // an insertion and a deletion at once, which it answers with 1, so the nodes have to be scanned
  // again.
  typeAt(openAt, {{"OPEN", "C:Other:FileSys:Directory:"}});
  selectRange(status, openAt + 1, openAt + 2);
  deleteAtSelection(1, 1);
  EXPECT_EQ(tree.load(), 1);
  EXPECT_EQ(scan().front(), "0 " + connectorCommandText("C:Other:FileSys:Directory:").str());
}

TEST_F(SectionCommandTree, AReloadThatFindsNoMarkersEmptiesTheTree) {
  makeTemplate("One.docx", {{nullptr, "a"}, {"OPEN", "C:Dir:FileSys:Directory:"}, {nullptr, "b"}});
  tree.load();
  scan();
  ASSERT_EQ(tree.nodes().size(), 1U);
  KivoStatus status;
  // The text "a" takes position 0 and the OPEN's mark position 1, so this range holds just the
  // mark.
  selectRange(status, 1, 2);
  deleteAtSelection(1, 1);
  EXPECT_EQ(tree.load(), 1);
  EXPECT_TRUE(tree.nodes().empty());
  EXPECT_TRUE(tree.hasNoMarkers());
  // The rebuild that follows empties the view.
  EXPECT_TRUE(tree.beginScan());
  EXPECT_EQ(tree.scanNext(), nullptr);
}

TEST_F(SectionCommandTree, TheNodeAtTheCursor) {
  makeFolderTemplate();
  tree.load();
  scan();
  const KivoMarker &repeatStart = *node(1).marker;
  const KivoMarker &name = *node(2).marker;
  const KivoMarker &repeatEnd = *node(5).marker;
  struct Case {
    const char *where;
    int cursor;
    std::size_t found;
    // 1 only when the cursor stands just behind the REPEAT's end mark: the answer is then the
    // REPEAT's own node, not its end node.
    int collapse;
    long selectionAfter; // -1: unchanged
  };
  // The cursor may be moved. On the REPEAT's mark it steps over that mark; inside the DISPLAY it
  // goes behind the end mark; behind the REPEAT's end it also passes the MASTER's end mark, which
  // follows directly.
  const Case cases[] = {
      {"at the start", 0, 0, 0, -1},
      {"on the REPEAT's mark", repeatStart.getPosition(), 1, 0, repeatStart.getPosition() + 1},
      {"inside the DISPLAY", name.getPosition() + 2, 2, 0,
       name.getPartner()->getPosition() + 1},
      {"just behind the REPEAT", repeatEnd.getPosition() + 1, 1, 1,
       repeatEnd.getPosition() + 2},
      {"behind the last DISPLAY", static_cast<int>(activeModel()->length()) - 2, 6, 0, -1},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.where);
    KivoStatus status;
    setCursor(status, row.cursor);
    KivoCommandNode probe;
    probe.kind = kNodeProbe;
    // No case expects -1, so a call that leaves the value unset is noticed.
    int collapse = -1;
    ASSERT_TRUE(tree.findItemAtCursor(probe, collapse));
    EXPECT_EQ(probe.marker, node(row.found).marker);
    EXPECT_EQ(probe.text, node(row.found).text);
    EXPECT_EQ(collapse, row.collapse);
    EXPECT_EQ(getSelectionStart(), row.selectionAfter < 0 ? row.cursor : row.selectionAfter);
  }
}

TEST_F(SectionCommandTree, ASelectionThatStartsOnACommandsFirstMarkNamesThatCommand) {
  makeFolderTemplate();
  tree.load();
  scan();
  // A MASTER encloses its REPEAT directly, one marker before its start and one behind its end. The
  // check below makes sure of this before the positions are used.
  const KivoMarker &master = *node(1).marker->preceding();
  const KivoMarker &masterEnd = *node(5).marker->following();
  ASSERT_TRUE(master.isMaster() && masterEnd.isMaster());
  const KivoMarker &name = *node(2).marker;
  struct Case {
    const char *what;
    int start;
    int end;
    std::size_t found;
  };
  // The end of a range is exclusive, hence the + 1 that takes in the closing mark. Unlike a bare
  // cursor, a selection that starts on a command's first mark is left as it was.
  const Case cases[] = {
      {"the DISPLAY, as the wizard shows it", name.getPosition(),
       name.getPartner()->getPosition() + 1, 2},
      {"the REPEAT from its MASTER's mark", master.getPosition(), masterEnd.getPosition() + 1, 1},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.what);
    KivoStatus status;
    selectRange(status, row.start, row.end);
    KivoCommandNode probe;
    int collapse = -1;
    ASSERT_TRUE(tree.findItemAtCursor(probe, collapse));
    EXPECT_EQ(probe.marker, node(row.found).marker);
    EXPECT_EQ(collapse, 0);
    EXPECT_EQ(getSelectionStart(), row.start);
    EXPECT_EQ(getSelectionEnd(), row.end);
  }
}

TEST_F(SectionCommandTree, TheCommandThatHoldsTheSelection) {
  makeFolderTemplate();
  tree.load();
  scan();
  const KivoMarker &open = *node(0).marker;
  const KivoMarker &repeat = *node(1).marker;
  const KivoMarker &master = *repeat.preceding();
  const KivoMarker &masterEnd = *node(5).marker->following();
  const KivoMarker &name = *node(2).marker;
  const KivoMarker &limit = *node(3).marker;
  // Beyond the seven nodes of the template, so it cannot be mistaken for an index; it stands for
  // no command at all.
  constexpr std::size_t kNone = 99;
  struct Case {
    const char *where;
    int start;
    int end;
    std::size_t holding;
  };
  // The innermost command that holds the whole selection wins. A cursor at a mark's position is
  // still in front of it and so outside, while a range that takes in the mark is inside. A REPEAT
  // reaches from its MASTER's mark to the MASTER's end mark, so a selection that runs one
  // character past that end has no holder.
  const Case cases[] = {
      {"before the OPEN's mark", open.getPosition(), open.getPosition(), kNone},
      {"the OPEN's mark", open.getPosition(), open.getPosition() + 1, 0},
      {"before the MASTER's mark", master.getPosition(), master.getPosition(), kNone},
      {"the REPEAT with its MASTER", master.getPosition(), masterEnd.getPosition() + 1, 1},
      {"inside the REPEAT, before the DISPLAY's mark", name.getPosition(), name.getPosition(), 1},
      {"the DISPLAY", name.getPosition(), name.getPartner()->getPosition() + 1, 2},
      {"inside the DISPLAY", name.getPosition() + 1, name.getPosition() + 1, 2},
      {"just behind the DISPLAY", name.getPartner()->getPosition() + 1,
       name.getPartner()->getPosition() + 1, 1},
      {"inside the LIMIT", limit.getPosition() + 1, limit.getPosition() + 1, 3},
      {"from the DISPLAY to past the MASTER's end", name.getPosition(), masterEnd.getPosition() + 2,
       kNone},
      {"just behind the MASTER's end", masterEnd.getPosition() + 1, masterEnd.getPosition() + 1,
       kNone},
  };
  for (const Case &row : cases) {
    SCOPED_TRACE(row.where);
    KivoStatus status;
    selectRange(status, row.start, row.end);
    const KivoCommandNode *holding = tree.findItemHoldingSelection();
    // Compares node addresses, so a copy with the same text would not pass.
    EXPECT_EQ(holding, row.holding == kNone ? nullptr : &node(row.holding));
    // The document's selection stays.
    EXPECT_EQ(getSelectionStart(), row.start);
    EXPECT_EQ(getSelectionEnd(), row.end);
  }
}

TEST_F(SectionCommandTree, SourceNamesOfOpenAndRepeatAreInUseButNotOfLimit) {
  makeFolderTemplate();
  tree.load();
  scan();
  // "Dir" comes from the OPEN and "Files" from the REPEAT. "All" belongs to the LIMIT and does not
  // count, and "files" shows that the comparison heeds case.
  EXPECT_TRUE(tree.isSourceNameUsed("Dir"));
  EXPECT_TRUE(tree.isSourceNameUsed("Files"));
  EXPECT_FALSE(tree.isSourceNameUsed("All"));
  EXPECT_FALSE(tree.isSourceNameUsed("files"));
}

} // namespace
} // namespace kivo_test
