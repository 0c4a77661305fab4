// Tests of the Section Wizard's views and trees on their own: a shown frame holding one view,
// which records every command the view sends or posts it, over real templates and the wizard's
// command tree. The tree's items are named by short labels the test gives the nodes of a scan.
#pragma once

#include "host/ui/frame.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/tv_list_form_view.h"
#include "kivo/wizards/tv_tree_form_view.h"
#include "kivo/wizards/wizard_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace kivo_test {

class CommandRecordingFrame : public host::ui::CFrameWnd {
public:
  // The commands that reached the frame, in order; it takes every command.
  std::vector<host::ui::UINT> commands;
  bool OnCmdMsg(host::ui::UINT id, int code, void *extra,
                host::ui::AFX_CMDHANDLERINFO *info) override;
};

class SectionViewTest : public WizardTest {
protected:
  void TearDown() override;

  // A shown frame of the size holding a new view of the class, which knows the frame.
  template <class View> View &openView(const host::ui::RECT &rect = {0, 0, 500, 400}) {
    View *view = nullptr;
    openFrame(host::ui::RuntimeClass<View>(), rect);
    view = dynamic_cast<View *>(frame->GetActiveView());
    view->setFrame(frame);
    return *view;
  }
  // Loads the active document's commands and builds the tree view from a full scan as the
  // wizard does (validity pass included); the labels name the scanned nodes in order, END
  // nodes included. With `expand` every item is opened.
  void buildTree(const std::vector<std::string> &labels, bool expand = true);
  // The command tree's nodes handed to the view in an update pass.
  void updateTree();

  [[nodiscard]] KivoTemplateTreeCtrl &tree() { return treeView->getTreeCtrl(); }
  [[nodiscard]] KivoCommandNode &node(const std::string &label);
  [[nodiscard]] host::ui::HTREEITEM item(const std::string &label);
  // The tree, one line per item: two blanks per depth, the label, "!" when in error.
  [[nodiscard]] Lines shape();
  // Every item's node names that item as its tree item.
  void expectNodesKnowTheirItems();
  std::vector<host::ui::UINT> takeCommands();

  // A person's drag with the mouse from one item onto the upper or lower half of another;
  // what the tree showed just before the button came up.
  struct DragSeen {
    host::win32::HCURSOR cursor = 0;
    host::ui::HTREEITEM lineItem = 0;
    host::ui::RECT dropLine;
    host::ui::RECT targetText; // the target's text rectangle
  };
  DragSeen drag(const std::string &from, const std::string &to, bool above);
  void mouse(host::ui::UINT message, host::ui::WPARAM keys, host::ui::POINT point);

  std::string dirOpen(const std::string &name) const;
  // Writes a command mark at the position of the active document.
  static void markAt(int position, const char *keyword, const std::string &text);

  KivoSectionCommandTree commands;
  CommandRecordingFrame *frame = nullptr;
  TVTreeFormView *treeView = nullptr;
  std::map<const KivoCommandNode *, std::string> labels;

private:
  void openFrame(const host::ui::CRuntimeClass *viewClass, const host::ui::RECT &rect);
  void shapeOf(host::ui::HTREEITEM parent, int depth, Lines &lines);
};

} // namespace kivo_test
