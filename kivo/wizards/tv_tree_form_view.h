// TVTreeFormView: the Section Wizard's top left pane, the template's commands as a tree. It
// shows the nodes the command tree hands it (a full build, or an update that keeps the items
// that did not change), places a new command next to the selection, removes a deleted one, and
// turns what the person does in the tree into commands to the wizard's frame: a selection or an
// expansion (32839), a double-click (32010), a finished drop (4007), and the context menu's items.
#pragma once

#include "host/ui/frame.h"
#include "host/ui/images.h"
#include "host/ui/view.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/wizards/command_node.h"
#include "kivo/wizards/template_tree_ctrl.h"

#include <deque>

class TVTreeFormView : public host::ui::CFormView {
public:
  static constexpr host::ui::UINT kTemplateId = 136;
  static constexpr int kTreeId = 1663;
  static constexpr host::ui::UINT kImagesId = 142;
  // The commands the view sends its frame.
  static constexpr host::ui::UINT kShowSelectedCommand = 32839;
  static constexpr host::ui::UINT kModifyCommand = 32010;
  // The frame's menu, whose pop-ups serve as the context menus.
  static constexpr host::ui::UINT kMenuId = 131;

  TVTreeFormView();

  void setFrame(host::ui::CFrameWnd *frame) { frame_ = frame; }
  [[nodiscard]] host::ui::CFrameWnd *getFrame() const { return frame_; }
  [[nodiscard]] KivoTemplateTreeCtrl &getTreeCtrl() { return tree_; }

  bool attachImages();
  // 0 stops the tree's drawing and disables the view under the wait cursor; 1 undoes that.
  void lockTree(int flag);
  void clearTree();
  // The full build: one node after another in document order.
  bool appendNode(KivoCommandNode *node);
  // The update: the cursors back at the start, then each node of the pass in document order.
  void beginUpdate();
  // After the pass: the items of gone containers whose END it never met go too.
  void endUpdate();
  bool updateNode(KivoCommandNode *node);
  // Places a node just added to the template next to the selection, selects it, and sends 32839.
  bool insertNode(KivoCommandNode *node);
  // After a delete: answer 0 (the region's text stays) keeps the item's children at its level.
  // The previous sibling, else the parent, is selected.
  void removeSelectedItem(int answer);
  [[nodiscard]] KivoCommandNode *selectedNode() const;
  // An item is selected and it is expanded with children, or it is a container without any.
  [[nodiscard]] bool isContainerOpen() const;
  [[nodiscard]] bool selectedHasChildren() const;
  [[nodiscard]] int itemKind(host::ui::HTREEITEM item) const;
  [[nodiscard]] bool isExpanded(host::ui::HTREEITEM item) const;
  // Expands (or collapses) the item (0: the first top item), shows and selects it.
  void revealItem(host::ui::HTREEITEM item, host::ui::UINT code);
  // Selects the item (none for 0), its parents opened to show it; unlike a person's choice, it
  // leaves the document's selection as it is.
  void selectItemOnly(host::ui::HTREEITEM item);
  void setSelectedText(const KivoString &text);
  void refreshSelectedText(const KivoCommandNode *node);
  // Copies of the nodes of the last drop; the moved node's tree item is the new item. False
  // when nothing was dropped.
  bool getDrop(KivoCommandNode &moved, KivoCommandNode &target, int &below);
  // Each item on a line of its own, indented by tabs to its depth; empty for an empty tree.
  void outlineText(KivoString &text) const;
  void sendCommand(host::ui::UINT id);

  [[nodiscard]] host::ui::HTREEITEM getParentCursor() const { return parentCursor_; }
  [[nodiscard]] host::ui::HTREEITEM getAfterCursor() const { return afterCursor_; }

  // The view's window with its tree; false when the layout has no tree.
  bool Create(host::ui::DWORD style, const host::ui::RECT &rect, host::ui::CWnd *parent,
              host::ui::UINT id, host::ui::CCreateContext *context) override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  // Whether the node's item is still in the tree.
  [[nodiscard]] bool hasItem(const KivoCommandNode &node) const;
  host::ui::HTREEITEM insertItemFor(KivoCommandNode &node, host::ui::HTREEITEM parent,
                                    host::ui::HTREEITEM after);
  void outlineLevel(host::ui::HTREEITEM parent, int depth, std::string &text) const;
  host::ui::LRESULT onSize(host::ui::WPARAM, host::ui::LPARAM size);
  host::ui::LRESULT onContextMenu(host::ui::WPARAM window, host::ui::LPARAM point);
  void onSelectionChanged(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onItemExpanded(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onDoubleClick(host::ui::NMHDR *header, host::ui::LRESULT *result);

  host::ui::CFrameWnd *frame_ = nullptr;
  KivoTemplateTreeCtrl tree_;
  host::ui::CImageList images_;
  host::ui::HTREEITEM parentCursor_ = host::ui::TVI_ROOT;
  host::ui::HTREEITEM afterCursor_ = host::ui::TVI_FIRST;
  // Containers the command tree found gone, waiting for their END to delete their items.
  std::deque<KivoCommandNode *> pendingContainers_;
};
