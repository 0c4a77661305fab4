// The node lists a damaged template hands the command tree view (ends without starts, starts
// without ends, kinds the view does not show, stored forms that do not decode, commands gone at
// a reload) never leave an item pointing to a node that is gone, in a full build, an update
// pass or the edits after it.
#include "fuzz/fuzz_rounds.h"
#include "kivo/wizards/section_view_fixture.h"

#include <list>
#include <random>
#include <set>

namespace kivo_test {
namespace {

using namespace host::ui;

class TemplateTreeFuzz : public SectionViewTest {
protected:
  // Every item's node, when it has one, is alive and names that item.
  void expectSound(const std::set<const KivoCommandNode *> &alive, HTREEITEM parent = TVI_ROOT) {
    for (HTREEITEM child = tree().GetChildItem(parent); child != 0;
         child = tree().GetNextSiblingItem(child)) {
      const KivoCommandNode *shown = tree().nodeOf(child);
      if (shown != nullptr) {
        ASSERT_TRUE(alive.contains(shown));
        EXPECT_EQ(static_cast<HTREEITEM>(shown->treeItem), child);
      }
      expectSound(alive, child);
    }
  }
};

TEST_F(TemplateTreeFuzz, RandomNodeListsKeepTheTreeSound) {
  std::mt19937 random(kivo_fuzz::seed(52));
  const auto below = [&random](int bound) {
    return static_cast<int>(random() % static_cast<unsigned>(bound));
  };
  std::vector<std::unique_ptr<KivoMarker>> markers;
  for (const char *text : {"C:Dir:FileSys:Directory:", "F:Dir:FileSys:Directory::SimpleName:SAAA:",
                           kFiles, kAll, kFileName,
                           "S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT",
                           "S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE",
                           "C:Bad:NoSuchDomain:", "R:", "F:", "S:", "M:x", "L:x"})
    markers.push_back(std::make_unique<KivoMarker>(text));
  const int kinds[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 13};
  const auto makeNode = [&] {
    auto made = std::make_unique<KivoCommandNode>();
    made->kind = kinds[below(std::size(kinds))];
    made->marker = markers[static_cast<std::size_t>(below(static_cast<int>(markers.size())))].get();
    made->text = "node " + std::to_string(below(4));
    return made;
  };
  treeView = &openView<TVTreeFormView>();
  treeView->attachImages();

  for (int round = 0; round < kivo_fuzz::rounds(300); ++round) {
    SCOPED_TRACE(round);
    std::list<std::unique_ptr<KivoCommandNode>> nodes;
    for (int count = below(16); count > 0; --count)
      nodes.push_back(makeNode());
    treeView->clearTree();
    for (const auto &each : nodes)
      treeView->appendNode(each.get());
    tree().validateAll();

    // A reload: some commands gone, some new ones in between, then the pass.
    for (auto at = nodes.begin(); at != nodes.end(); ++at) {
      if (below(5) == 0)
        (*at)->pending = 1;
      if (below(6) == 0)
        nodes.insert(at, makeNode());
    }
    treeView->beginUpdate();
    for (const auto &each : nodes)
      treeView->updateNode(each.get());
    std::erase_if(nodes, [](const auto &each) { return each->pending != 0; });
    std::set<const KivoCommandNode *> alive;
    for (const auto &each : nodes)
      alive.insert(each.get());
    tree().validateAll();
    expectSound(alive);

    // What the person does next.
    for (int step = below(4); step > 0; --step) {
      const UINT count = tree().GetCount();
      HTREEITEM chosen = tree().GetRootItem();
      for (int walk = count == 0 ? 0 : below(static_cast<int>(count)); walk > 0 && chosen != 0;
           --walk)
        chosen = tree().GetNextVisibleItem(chosen) ? tree().GetNextVisibleItem(chosen) : chosen;
      tree().SelectItem(chosen);
      switch (below(4)) {
      case 0: {
        auto made = makeNode();
        treeView->insertNode(made.get());
        alive.insert(made.get());
        nodes.push_back(std::move(made));
        break;
      }
      case 1:
        treeView->removeSelectedItem(below(2));
        break;
      case 2:
        if (const KivoCommandNode *source = tree().findSourceItem()) {
          EXPECT_TRUE(alive.contains(source));
        }
        break;
      default:
        tree().expandAll(below(2) == 0 ? TVE_EXPAND : TVE_COLLAPSE);
        break;
      }
      tree().validateAll();
      expectSound(alive);
    }
    KivoString outline;
    treeView->outlineText(outline);
    EXPECT_EQ(outline.isEmpty(), tree().GetCount() == 0);
  }
}

} // namespace
} // namespace kivo_test
