/*
 * Puts a single view into a shown frame and checks its tree against short labels. buildTree fills
 * the tree from a full scan and keys the labels by node address, so updateTree, shape, node and
 * item work only after it. After a template edit the caller reloads the commands itself before
 * updateTree. Commands gather in the frame until takeCommands empties them.
 */
#include "kivo/wizards/section_view_fixture.h"

#include "host/ui/control_classes.h"
#include "host/ui/virtual_clock.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace kivo_test {

bool CommandRecordingFrame::OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info) {
  if (code == CN_COMMAND) {
    // With a non-null info the framework is just asking who would handle the command, so the
    // answer is yes but nothing is recorded.
    if (info == nullptr)
      commands.push_back(id);
    return true;
  }
  return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

void SectionViewTest::TearDown() {
  if (frame != nullptr && IsWindow(frame->m_hWnd))
    frame->DestroyWindow();
  frame = nullptr;
  SetTimerClock(nullptr);
  WizardTest::TearDown();
}

void SectionViewTest::openFrame(const CRuntimeClass *viewClass, const RECT &rect) {
  frame = new CommandRecordingFrame;
  CCreateContext context;
  // The frame creates the view from this class while it is being created, and openView then
  // fetches it as the active view.
  context.m_pNewViewClass = viewClass;
  ASSERT_TRUE(frame->Create("Section views", WS_OVERLAPPEDWINDOW, rect, nullptr, &context))
      << frame->GetCreateError();
  frame->ShowWindow(SW_SHOW);
}

void SectionViewTest::buildTree(const std::vector<std::string> &names, bool expand) {
  // Later calls in a test reuse the view, so a tree can be built again in the same frame.
  if (treeView == nullptr)
    treeView = &openView<TVTreeFormView>();
  treeView->attachImages();
  commands.load();
  labels.clear();
  ASSERT_TRUE(commands.beginScan());
  treeView->lockTree(0);
  treeView->clearTree();
  std::size_t at = 0;
  while (KivoCommandNode *scanned = commands.scanNext()) {
    // Stops before the labels are read past their end. END nodes use up a label too, although they
    // get no item.
    ASSERT_LT(at, names.size()) << "more nodes than labels: " << scanned->text;
    labels[scanned] = names[at++];
    EXPECT_TRUE(treeView->appendNode(scanned)) << names[at - 1];
  }
  EXPECT_EQ(at, names.size()) << "fewer nodes than labels";
  tree().validateAll();
  treeView->lockTree(1);
  if (expand)
    tree().expandAll(TVE_EXPAND);
}

// Leaves the labels alone: nodes kept by the reload are still found under their old labels, and a
// new node has none.
void SectionViewTest::updateTree() {
  ASSERT_TRUE(commands.beginUpdatePass());
  treeView->beginUpdate();
  while (KivoCommandNode *passed = commands.nextUpdatedItem())
    EXPECT_TRUE(treeView->updateNode(passed)) << passed->text;
  tree().validateAll();
}

// Takes the first match in address order, so labels have to be unique within a test. An unknown
// label fails the test but still returns a blank node, so that the caller can go on.
KivoCommandNode &SectionViewTest::node(const std::string &label) {
  for (auto &[scanned, name] : labels)
    if (name == label)
      return const_cast<KivoCommandNode &>(*scanned);
  ADD_FAILURE() << "no node " << label;
  static KivoCommandNode none;
  return none;
}

HTREEITEM SectionViewTest::item(const std::string &label) {
  return static_cast<HTREEITEM>(node(label).treeItem);
}

void SectionViewTest::shapeOf(HTREEITEM parent, int depth, Lines &lines) {
  for (HTREEITEM child = tree().GetChildItem(parent); child != 0;
       child = tree().GetNextSiblingItem(child)) {
    const KivoCommandNode *shown = tree().nodeOf(child);
    const auto label = labels.find(shown);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    // A node without a label shows its own text, which is how a command added after buildTree
    // appears.
    line += label == labels.end() ? (shown ? shown->text.str() : "?") : label->second;
    if (shown != nullptr && shown->error != 0)
      line += " !";
    lines.push_back(line);
    shapeOf(child, depth + 1, lines);
  }
}

Lines SectionViewTest::shape() {
  Lines lines;
  shapeOf(TVI_ROOT, 0, lines);
  return lines;
}

void SectionViewTest::expectNodesKnowTheirItems() {
  // A walk with a stack instead of recursion; the order of the visits does not matter to the
  // check.
  std::vector<HTREEITEM> pending{TVI_ROOT};
  while (!pending.empty()) {
    const HTREEITEM parent = pending.back();
    pending.pop_back();
    for (HTREEITEM child = tree().GetChildItem(parent); child != 0;
         child = tree().GetNextSiblingItem(child)) {
      const KivoCommandNode *shown = tree().nodeOf(child);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(static_cast<HTREEITEM>(shown->treeItem), child) << shown->text;
      pending.push_back(child);
    }
  }
}

std::vector<UINT> SectionViewTest::takeCommands() {
  // Posted commands reach the frame only when the messages are pumped, so this comes before the
  // list is taken.
  PumpMessages();
  return std::exchange(frame->commands, {});
}

void SectionViewTest::mouse(UINT message, WPARAM keys, POINT point) {
  // A window that has captured the mouse gets the messages wherever the pointer is, as with a real
  // mouse.
  const HWND target = GetCapture() != 0 ? GetCapture() : tree().m_hWnd;
  SendMessage(target, message, keys, LParamOf(point));
}

SectionViewTest::DragSeen SectionViewTest::drag(const std::string &from, const std::string &to,
                                                bool above) {
  RECT label;
  tree().GetItemRect(item(from), &label, true);
  const POINT start{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, start);
  // Moves far enough from the press to count as a drag and not as a click.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, {start.x, start.y + DRAG_DISTANCE});
  tree().GetItemRect(item(to), &label, true);
  // Two pixels inside the edge: for a label from 40 to 56 the drop is at 42 for above and at 54
  // for below.
  const POINT end{(label.left + label.right) / 2, above ? label.top + 2 : label.bottom - 2};
  mouse(WM_MOUSEMOVE, MK_LBUTTON, end);
  DragSeen seen{host::win32::GetCursor(), tree().getLineItem(), tree().getDropLine(), label};
  mouse(WM_LBUTTONUP, 0, end);
  return seen;
}

std::string SectionViewTest::dirOpen(const std::string &name) const {
  return "C:" + name + ":FileSys:Directory:Filename=^S" + escaped(folderPath());
}

void SectionViewTest::markAt(int position, const char *keyword, const std::string &text) {
  KivoStatus status;
  setCursor(status, position);
  // Word marks a new comment with the user initials of that moment, so the keyword has to be
  // written before the insert.
  writeUserInitials(keyword);
  insertCommentAtSelection(text);
}

} // namespace kivo_test
