// KivoSchemaTreeCtrl: the tree in which the editors show a domain schema: the sources open at the
// edited position as root items, unary relationships as branches and attributes as leaves. It
// knows nothing of domains: its dialog fills it, a branch only when it is first expanded, and the
// tree keeps what that lazy filling asks for (the branch waiting for children, the chosen leaf).
//
// Items keep these conventions: the item data is the depth (0 at the root); the image is 0 for a
// root branch, 1 for a deeper branch and 2 for a leaf; branches carry the has-children flag, so
// their button shows before any child exists, and that flag alone decides what is a branch. A path
// is the item texts from a root down, written as one text with the separator of string 56008.
#pragma once

#include "host/ui/tree_control.h"
#include "kivo/foundation/kivo_string.h"

#include <vector>

class KivoSchemaTreeCtrl : public host::ui::CTreeCtrl {
public:
  static constexpr int kRootBranchImage = 0;
  static constexpr int kBranchImage = 1;
  static constexpr int kLeafImage = 2;

  // The separator between the names of a path text.
  [[nodiscard]] static KivoString pathSeparator();

  // A new last item of the parent's level (null parent: the root level); null when the tree
  // refuses it.
  host::ui::HTREEITEM insertItem(host::ui::HTREEITEM parent, const KivoString &text,
                                 bool hasChildren);
  [[nodiscard]] host::ui::HTREEITEM rootItemOf(host::ui::HTREEITEM item) const;
  // The first item with exactly the text on the start item's level: the start item, the items
  // after it, then those before it. A null start is the first root item.
  [[nodiscard]] host::ui::HTREEITEM findItem(host::ui::HTREEITEM start,
                                             const KivoString &text) const;
  [[nodiscard]] host::ui::HTREEITEM findChildItem(host::ui::HTREEITEM parent,
                                                  const KivoString &text) const;
  // Appends the names of the item's path, from its root down; false for a null item. A name that
  // holds the separator gives two names, as the path text would.
  bool getItemPath(std::vector<KivoString> &path, host::ui::HTREEITEM item) const;
  // The path text of the chosen leaf; empty while a branch (or nothing) is chosen.
  void getSelectedPath(KivoString &text) const;
  // Walks the path from the start item's level (null: the root level), expanding each branch on
  // the way, which lets the dialog fill it; answers the leaf at its end, which is shown and
  // becomes the chosen leaf (the dialog is not told), or null, with no leaf chosen, when the path
  // does not end at a leaf of the tree.
  host::ui::HTREEITEM selectPath(const std::vector<KivoString> &path, host::ui::HTREEITEM start);
  bool selectPathText(const KivoString &text);

  [[nodiscard]] host::ui::HTREEITEM selectedLeaf() const { return selectedLeaf_; }
  [[nodiscard]] host::ui::HTREEITEM pendingItem() const { return pendingItem_; }
  [[nodiscard]] host::ui::HTREEITEM currentItem() const { return currentItem_; }
  [[nodiscard]] bool isBranch(host::ui::HTREEITEM item) const { return ItemHasChildren(item); }

  void collapseAll();
  // The item and every branch below it, deepest first.
  void collapseBranch(host::ui::HTREEITEM item);
  // Every other branch of the item's level, with the branches below them.
  void collapseSiblings(host::ui::HTREEITEM item);

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  // The leaf at the end of the path, each branch on the way expanded; null when there is none.
  host::ui::HTREEITEM findPathLeaf(const std::vector<KivoString> &path, host::ui::HTREEITEM start);
  bool onSelectionChanged(host::ui::NMHDR *header, host::ui::LRESULT *result);
  bool onItemExpanding(host::ui::NMHDR *header, host::ui::LRESULT *result);
  bool onDoubleClick(host::ui::NMHDR *header, host::ui::LRESULT *result);
  // A deleted item is forgotten, so that no handle outlives its item.
  bool onItemDeleted(host::ui::NMHDR *header, host::ui::LRESULT *result);

  host::ui::HTREEITEM selectedLeaf_ = 0;
  host::ui::HTREEITEM pendingItem_ = 0;
  host::ui::HTREEITEM currentItem_ = 0;
  bool collapsing_ = false;
};
