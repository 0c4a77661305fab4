// KivoSectionCommandTree: the commands of the Section Wizard's template as a flat list of nodes
// in document order (one per command, one per end of a REPEAT or LIMIT region), which the tree
// view nests by their kinds. It reads the nodes from the wizard's marker list, merges a reload
// into the nodes it has so that the view keeps its state, finds the node at Word's cursor (and the
// command that holds Word's selection), and
// inserts, changes, deletes and moves commands through the wizard's document editor.
#pragma once

#include "kivo/wizards/command_node.h"
#include "kivo/wizards/section_editor.h"
#include "kivo/wizards/section_marker_list.h"

#include <list>
#include <memory>

class KivoSectionCommandTree {
public:
  using NodeList = std::list<std::unique_ptr<KivoCommandNode>>;

  KivoSectionCommandTree() = default;
  KivoSectionCommandTree(const KivoSectionCommandTree &) = delete;
  KivoSectionCommandTree &operator=(const KivoSectionCommandTree &) = delete;
  ~KivoSectionCommandTree();

  // Reads the active document's markers. 1 when the view must be built again from a scan (the
  // first load, changes that are no pure insertions or deletions, a template left without
  // markers, whose nodes are then all gone); 0 when the nodes were updated in place.
  int load();
  [[nodiscard]] bool hasNoMarkers() const;

  // A full scan: every node made again from the markers. It runs for a loaded list also when
  // it has no markers, so that a rebuild empties the view.
  bool beginScan();
  KivoCommandNode *scanNext();
  // The nodes after a load that updated them; pending ones leave the list at the end.
  bool beginUpdatePass();
  KivoCommandNode *nextUpdatedItem();

  // The node of one marker: the given node takes its text, kind and marker, else a new node is
  // appended. Null for a marker of no node kind.
  KivoCommandNode *itemForMarker(KivoMarker *marker, KivoCommandNode *node);
  // The node at Word's cursor (the command a selection starts on), copied into the probe;
  // collapse is set when the cursor lies behind the node's region.
  bool findItemAtCursor(KivoCommandNode &probe, int &collapse);
  // The node of the innermost command whose region holds Word's selection: a selection within
  // its marks (a REPEAT's MASTER marks included), or an insertion point between them. Null when
  // the selection lies in no command.
  KivoCommandNode *findItemHoldingSelection() const;
  // Selects the command in Word (the first command for null).
  bool showCommand(KivoMarker *marker);

  KivoCommandNode *insertCommand(KivoMarker *at, int containerOpen, int kind);
  // The stored form decides what is written (OPEN, DISPLAY or REPEAT); the schema entry's kind
  // is not needed for it.
  KivoCommandNode *insertStoredCommand(KivoMarker *at, int containerOpen,
                                       const KivoString &storedForm, int entryKind);
  bool changeCommand(KivoMarker *marker, int openMode);
  // answer: the user's answer to the delete confirmation.
  bool removeCommand(KivoMarker *marker, int &answer);
  // False when a step failed: the document was then read again and the nodes scanned anew.
  bool moveCommand(KivoMarker *dragged, KivoMarker *target, int below);
  // An OPEN or a REPEAT (inside its MASTER) of that name; LIMIT names do not count.
  bool isSourceNameUsed(const KivoString &name);
  [[nodiscard]] KivoString problemReport() const;

  [[nodiscard]] const NodeList &nodes() const { return nodes_; }
  [[nodiscard]] KivoSectionMarkerList *markerList() { return markerList_.get(); }
  [[nodiscard]] KivoSectionEditor &editor() { return editor_; }

private:
  std::unique_ptr<KivoCommandNode> makeScanItem();
  std::unique_ptr<KivoCommandNode> makeNode(KivoMarker *marker, KivoString text, int kind) const;
  bool mergeInsertions(NodeList &fresh);
  bool mergeDeletions(NodeList &fresh);
  // Where a placed command goes: the END that closes the selected command, unless the command
  // is an open container or an OPEN.
  KivoMarker *placement(KivoMarker *at, int containerOpen, bool always);
  void takeNewMarkers(int kind, bool aroundRegion);
  void dropNodesWithoutMarkers();
  void restoreCursor();

  KivoMarker *savedMarker_ = nullptr;
  NodeList nodes_;
  NodeList::iterator passCell_;
  bool passing_ = false;
  std::unique_ptr<KivoSectionMarkerList> markerList_;
  KivoSectionEditor editor_;
};
