// KivoTemplateTreeCtrl: the Section Wizard's tree of template commands. Each item carries a
// KivoCommandNode of the wizard's command tree as its item data. The tree lets a command be
// dragged only where the template keeps its structure (among its siblings; an OPEN in front of
// another OPEN or to the very top), tells the wizard's frame when a drop has finished, marks the
// commands whose text does not decode or whose source is not defined at their place, and finds
// the command that defines the source at the selection.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/wizards/command_node.h"
#include "kivo/wizards/drag_tree_ctrl.h"

class KivoTemplateTreeCtrl : public KivoDragTreeCtrl {
public:
  // The command the tree sends its frame when a drop has finished.
  static constexpr host::ui::UINT kDropCommand = 4007;
  // The image of a node: by its kind, 8 further on for a node in error.
  static constexpr int kErrorImageOffset = 8;

  KivoTemplateTreeCtrl();

  bool canDropBelow(host::ui::HTREEITEM dragged, host::ui::HTREEITEM target) override;
  bool canDropAbove(host::ui::HTREEITEM dragged, host::ui::HTREEITEM target) override;

  // Marks every item valid or in error, in document order, and sets its text, images and data
  // again from its node.
  void validateAll();
  // True also for an empty tree.
  [[nodiscard]] bool allItemsInError() const;
  // The nearest valid command, from the selection up, that defines a named source; null when
  // none does.
  [[nodiscard]] KivoCommandNode *findSourceItem() const;
  // Copies each child subtree of the item, in order, to the item's level behind it; the item
  // itself stays for the caller to delete.
  void promoteChildren(host::ui::HTREEITEM item);
  // The nodes of the last drop's new item and of its target, and whether it went below; the
  // moved node takes the new item as its tree item. False when nothing was dropped.
  bool getDroppedNodes(KivoCommandNode *&moved, KivoCommandNode *&target, bool &below);

  // The source the node's command uses (DISPLAY, REPEAT, LIMIT; empty for other kinds) and the
  // name it defines (OPEN, REPEAT, LIMIT; empty for others), decoded from its marker's text;
  // false when the text does not decode.
  static bool usedSourceName(const KivoCommandNode &node, KivoString &name);
  static bool definedSourceName(const KivoCommandNode &node, KivoString &name);

  [[nodiscard]] static int imageOf(const KivoCommandNode &node);
  [[nodiscard]] KivoCommandNode *nodeOf(host::ui::HTREEITEM item) const;
  // Sets the item's text, images and data from the node, and the node's tree item.
  void showNode(host::ui::HTREEITEM item, KivoCommandNode &node);

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

protected:
  void itemCopied(host::ui::HTREEITEM original, host::ui::HTREEITEM copy) override;
  bool OnWndMsg(host::ui::UINT message, host::ui::WPARAM wParam, host::ui::LPARAM lParam,
                host::ui::LRESULT *result) override;

private:
  host::ui::LRESULT onLButtonUpAfterDrop(host::ui::WPARAM keys, host::ui::LPARAM point);
  host::ui::LRESULT onExpand(host::ui::WPARAM code, host::ui::LPARAM item);
  bool onItemExpanding(host::ui::NMHDR *header, host::ui::LRESULT *result);
  // An OPEN whose marker letter is C.
  [[nodiscard]] bool isOpenC(host::ui::HTREEITEM item) const;
  // A command that is no OPEN dropped in front of the top-level OPEN that defines its source.
  [[nodiscard]] bool putsSourceBehindUse(host::ui::HTREEITEM dragged,
                                         host::ui::HTREEITEM target) const;
  [[nodiscard]] bool hasValidItem(host::ui::HTREEITEM parent) const;
  // Whether the source the item's command uses is defined where the item stands.
  [[nodiscard]] bool isValidHere(host::ui::HTREEITEM item) const;
  // A command without the error flag (of that kind; -1 any) that defines the name.
  [[nodiscard]] bool isValidDefiner(host::ui::HTREEITEM item, int kind,
                                    const KivoString &name) const;
  [[nodiscard]] bool openAmongPrevious(host::ui::HTREEITEM item, const KivoString &name) const;
  [[nodiscard]] bool omitDefines(host::ui::HTREEITEM omit, const KivoString &name) const;
  void validateLevel(host::ui::HTREEITEM parent);
};
