/*
 * Turns the marks of a Word template into command nodes and keeps them in step with the document
 * as commands are added, changed, moved or removed. After load() returns 1 the caller drains
 * beginScan()/scanNext(); after 0 it drains beginUpdatePass()/nextUpdatedItem(). Nodes hold raw
 * pointers into the marker list, so code that replaces the list or takes marks out must also
 * repoint or drop nodes. An edit changes the document through editor_ first, and the marks and
 * shifts it leaves there then go to the marker list. Both kinds of pass share the list's cursor
 * and savedMarker_, so finish one before starting the other.
 */
#include "kivo/wizards/section_command_tree.h"

#include "kivo/command/connector.h"
#include "kivo/command/field.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/word_window_lock.h"
#include "kivo/wizards/command_descriptions.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Tests whether a mark's text parses by building the matching command object and throwing it away;
// only the status it fills in matters. A mark of none of these kinds builds nothing and leaves the
// status as constructed.
bool decodes(const KivoMarker &marker) {
  KivoStatus status;
  const KivoString text(marker.getText() ? marker.getText() : "");
  if (marker.isDisplay())
    const Field decoded(status, text);
  else if (marker.isOpen())
    const Connector decoded(status, text);
  else if (marker.isRepeat() || marker.isMaster())
    const Replicator decoded(status, text);
  else if (marker.isLimit())
    const Stipulator decoded(status, text);
  return status.isOk();
}

// OMIT and OTHERWISE are asked for first because both reach here as LIMIT marks; what is neither
// is a plain LIMIT.
int limitKind(const KivoMarker &marker) {
  return marker.isOmit() ? kNodeOmit : marker.isOtherwise() ? kNodeOtherwise : kNodeLimit;
}

bool isStart(const KivoMarker &marker) { return marker.getEndFlag() == 0; }

void unknownMarker() { showMessage(kMsgSectionUnknownMarker, 0, -1); }

// The positions of the first and the last mark of a command's region: its START and END marks,
// the MASTER's around a REPEAT; an OPEN is its one mark.
std::pair<int, int> regionOf(const KivoMarker &start) {
  const KivoMarker *end = start.getPartner() != nullptr ? start.getPartner() : &start;
  const KivoMarker *before = start.preceding();
  const KivoMarker *after = end->following();
  // Both neighbours must be MASTER marks. With a MASTER on one side only, the region falls back to
  // the REPEAT's own marks.
  const bool mastered = start.isRepeat() && before != nullptr && before->isMaster() &&
                        after != nullptr && after->isMaster();
  // With MASTER marks at 9 and 31 around a REPEAT from 10 to 30 this gives 9 and 31; without them
  // it gives 10 and 30.
  return mastered ? std::pair{before->getPosition(), after->getPosition()}
                  : std::pair{start.getPosition(), end->getPosition()};
}

} // namespace

// Members are destroyed in reverse order of declaration, which would free markerList_ before
// nodes_, so the order is forced here.
KivoSectionCommandTree::~KivoSectionCommandTree() {
  // The nodes point into the marker list: they go first.
  nodes_.clear();
  markerList_.reset();
}

std::unique_ptr<KivoCommandNode> KivoSectionCommandTree::makeNode(KivoMarker *marker,
                                                                  KivoString text,
                                                                  int kind) const {
  auto node = std::make_unique<KivoCommandNode>();
  node->text = std::move(text);
  node->kind = kind;
  node->marker = marker;
  // The marker is dereferenced here, so it must not be null. A text that does not parse still gets
  // a node, with its error flag set.
  node->error = decodes(*marker) ? 0 : 1;
  return node;
}

bool KivoSectionCommandTree::hasNoMarkers() const {
  return !markerList_ || markerList_->getCount() == 0;
}

// Builds a new marker list, scans it into a separate node list and compares the two by text. Where
// they match, the old node objects survive and only take new markers, so pointers a caller holds
// to them stay good. A first load builds no nodes; the caller's scan does that.
int KivoSectionCommandTree::load() {
  // The new marker list is built from the cached comments, so the cache has to be refilled first.
  cacheAllComments();
  auto fresh = std::make_unique<KivoSectionMarkerList>(getCachedComments().get());
  const bool first = !markerList_;
  int result = 1;
  if (!first) {
    // The old nodes are set aside because beginScan() clears nodes_.
    NodeList previous = std::move(nodes_);
    nodes_.clear();
    // This frees the old markers. From here until they are repointed, the old nodes may be
    // compared by text, but their marker pointers must not be followed.
    markerList_ = std::move(fresh);
    if (!hasNoMarkers()) {
      beginScan();
      while (scanNext()) {
      }
      NodeList scanned = std::move(nodes_);
      nodes_ = std::move(previous);
      const bool same =
          scanned.size() == nodes_.size() &&
          std::equal(nodes_.begin(), nodes_.end(), scanned.begin(),
                     [](const auto &a, const auto &b) { return a->text == b->text; });
      // Same texts in the same order: each old node takes the marker of its counterpart, which the
      // equal sizes guarantee.
      if (same) {
        auto from = scanned.begin();
        for (auto &node : nodes_)
          node->marker = (*from++)->marker;
        result = 0;
      } else if (mergeInsertions(scanned) || mergeDeletions(scanned)) {
        result = 0;
      } else {
        // Neither a pure insertion nor a pure deletion, such as one command whose text changed:
        // the old nodes are destroyed here, and the result stays 1 so that the caller drops its
        // pointers to them.
        nodes_ = std::move(scanned);
      }
    }
    // A template left without markers: no node may keep pointing at the markers now gone.
  } else {
    markerList_ = std::move(fresh);
  }
  if (!hasNoMarkers()) {
    KivoStatus status;
    loadDomainSchemas(*markerList_, status, 0);
    // Whatever the schema load does to the cursor, a loaded list is handed over standing at its
    // start.
    markerList_->reset();
  }
  return result;
}

namespace {

// The longer list is the shorter one with nodes added here and there, compared by text.
bool onlyNodesAdded(const KivoSectionCommandTree::NodeList &longer,
                    const KivoSectionCommandTree::NodeList &shorter) {
  // Equal lengths are refused too, so a changed text is never taken for an insertion or a
  // deletion.
  if (longer.size() <= shorter.size())
    return false;
  const std::size_t added = longer.size() - shorter.size();
  std::size_t mismatches = 0;
  auto at = shorter.begin();
  for (const auto &node : longer) {
    // One walk over the longer list, giving up once there are more strangers than the size
    // difference. A,B,C against A,C allows one: A matches, B is the stranger, C matches. A,X,Y
    // against A,B also allows one, and fails at Y.
    if (at != shorter.end() && (*at)->text == node->text)
      ++at;
    else if (++mismatches > added)
      return false;
  }
  // Exactly that many strangers means that every node of the shorter list found its match, in
  // order.
  return mismatches == added;
}

} // namespace

bool KivoSectionCommandTree::mergeInsertions(NodeList &fresh) {
  if (!onlyNodesAdded(fresh, nodes_))
    return false;
  // Each new node goes in front of the first old node not yet matched.
  auto cell = nodes_.begin();
  // Among equal texts the first one matches: old A against new A,A gives the old node the first
  // marker and adds a node for the second.
  for (auto &node : fresh) {
    if (cell != nodes_.end() && (*cell)->text == node->text) {
      (*cell++)->marker = node->marker;
      continue;
    }
    auto copy = std::make_unique<KivoCommandNode>(*node);
    copy->error = decodes(*copy->marker) ? 0 : 1;
    // Inserting into a std::list leaves cell valid, still on the old node that waits for its
    // match.
    nodes_.insert(cell, std::move(copy));
  }
  return true;
}

// The mirror of mergeInsertions(): the old list is now the longer one. Nodes without a match are
// only flagged, so that the update pass can still hand them to the caller before they are erased.
bool KivoSectionCommandTree::mergeDeletions(NodeList &fresh) {
  if (!onlyNodesAdded(nodes_, fresh))
    return false;
  auto at = fresh.begin();
  for (auto &node : nodes_) {
    if (at != fresh.end() && (*at)->text == node->text) {
      node->marker = (*at++)->marker;
    } else {
      node->pending = 1;
      // Its marker went with the previous list.
      node->marker = nullptr;
    }
  }
  return true;
}

// Remembers the cursor and starts the list from its first mark. The saved mark must stay alive
// until scanNext() returns null, which puts the cursor back.
bool KivoSectionCommandTree::beginScan() {
  if (!markerList_)
    return false;
  nodes_.clear();
  passing_ = false;
  // An empty current mark is saved as null, and restoreCursor() then goes to the start of the
  // list.
  savedMarker_ = markerList_->current().isEmpty() ? nullptr : &markerList_->current();
  markerList_->reset();
  return true;
}

void KivoSectionCommandTree::restoreCursor() {
  if (savedMarker_)
    markerList_->setCurrent(savedMarker_);
  else
    markerList_->reset();
  savedMarker_ = nullptr;
}

// Returns one new node per call, owned by nodes_, and null at the end. A caller that stops early
// leaves the cursor in mid-list.
KivoCommandNode *KivoSectionCommandTree::scanNext() {
  if (!markerList_)
    return nullptr;
  KivoSectionMarkerList &markers = *markerList_;
  while (markers.current().isLink() && !markers.peekNext().isEmpty())
    markers.next();
  while (!markers.current().isEmpty()) {
    // makeScanItem() may move the cursor over further marks of the same command, so the step after
    // it starts from the last mark consumed.
    std::unique_ptr<KivoCommandNode> node = makeScanItem();
    if (!node || node->text.isEmpty()) {
      markers.next(1);
      continue;
    }
    markers.next(1);
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
  }
  restoreCursor();
  return nullptr;
}

// Makes the node for the mark at the cursor, or returns null when that mark yields none. Marks
// that share a node with their neighbour are stepped over here, so that scanNext() does not meet
// them again.
std::unique_ptr<KivoCommandNode> KivoSectionCommandTree::makeScanItem() {
  KivoSectionMarkerList &markers = *markerList_;
  KivoMarker *marker = &markers.current();
  const KivoString text(marker->getText());
  if (marker->isOpen())
    return makeNode(marker, connectorCommandText(text), kNodeOpen);
  if (marker->isDisplay() && isStart(*marker)) {
    // An END directly behind its START belongs to the same node and is passed over.
    if (marker->getPartner() == &markers.peekNext())
      markers.next();
    return makeNode(marker, fieldCommandText(text), kNodeDisplay);
  }
  if (marker->isMaster() && isStart(*marker)) {
    // A MASTER gets no node of its own in a scan. The REPEAT behind it, past any links, stands for
    // both, so a REPEAT node's marker is the REPEAT mark and regionOf() has to look outwards for
    // the MASTER.
    markers.next();
    KivoMarker *repeat = markers.current().isLink() ? markers.skipLinks() : &markers.current();
    if (!repeat || repeat->isEmpty() || !repeat->isRepeat())
      return nullptr;
    return makeNode(repeat, replicatorCommandText(KivoString(repeat->getText())), kNodeRepeat);
  }
  if (marker->isRepeat() && !isStart(*marker)) {
    // The closing MASTER directly behind goes with this END.
    if (markers.peekNext().isMaster())
      markers.next();
    return makeNode(marker, replicatorCommandText(text), kNodeRepeatEnd);
  }
  if (marker->isLimit())
    return makeNode(marker, stipulatorCommandText(text),
                    isStart(*marker) ? limitKind(*marker) : kNodeLimitEnd);
  unknownMarker();
  return nullptr;
}

// Walks the nodes that load() kept. Nodes may be added meanwhile, but erasing the one passCell_
// stands on would break the walk.
bool KivoSectionCommandTree::beginUpdatePass() {
  if (hasNoMarkers())
    return false;
  passCell_ = nodes_.begin();
  passing_ = true;
  savedMarker_ = markerList_->current().isEmpty() ? nullptr : &markerList_->current();
  markerList_->reset();
  return true;
}

KivoCommandNode *KivoSectionCommandTree::nextUpdatedItem() {
  // Pending nodes are returned as well, with a null marker, so callers must check pending before
  // using the marker.
  if (passing_ && passCell_ != nodes_.end())
    return (passCell_++)->get();
  passing_ = false;
  // Pending nodes are freed only at this last call, the one that returns null. Pointers to them
  // are dead afterwards.
  nodes_.remove_if([](const auto &node) { return node->pending != 0; });
  if (markerList_)
    restoreCursor();
  return nullptr;
}

// Unlike a scan, this gives MASTER marks nodes of their own kinds and leaves the text of DISPLAY
// and LIMIT ends empty.
KivoCommandNode *KivoSectionCommandTree::itemForMarker(KivoMarker *marker,
                                                       KivoCommandNode *node) {
  if (!marker || marker->isEmpty())
    return nullptr;
  const KivoString text(marker->getText());
  const bool start = isStart(*marker);
  KivoString line;
  int kind = 0;
  if (marker->isOpen()) {
    line = connectorCommandText(text);
    kind = kNodeOpen;
  } else if (marker->isDisplay()) {
    line = start ? fieldCommandText(text) : KivoString();
    kind = kNodeDisplay;
  } else if (marker->isMaster()) {
    kind = start ? kNodeMaster : kNodeMasterEnd;
  } else if (marker->isRepeat()) {
    line = replicatorCommandText(text);
    kind = start ? kNodeRepeat : kNodeRepeatEnd;
  } else if (marker->isLimit()) {
    line = start ? stipulatorCommandText(text) : KivoString();
    kind = start ? limitKind(*marker) : kNodeLimitEnd;
  } else {
    unknownMarker();
    return nullptr;
  }
  if (node) {
    node->text = line;
    node->kind = kind;
    node->marker = marker;
    return node;
  }
  nodes_.push_back(makeNode(marker, line, kind));
  return nodes_.back().get();
}

// Finds the last node before the cursor, then settles whether the cursor is in, between or behind
// that command's marks. It may move Word's selection out of a place between two marks that belong
// together. The probe is written only when the result is true.
bool KivoSectionCommandTree::findItemAtCursor(KivoCommandNode &probe, int &collapse) {
  collapse = 0;
  if (nodes_.empty() || !nodes_.front()->marker)
    return false;
  const KivoCommandNode &first = *nodes_.front();
  if (first.marker->getEndFlag() == 1) {
    showMessage(kMsgSectionCursorAtEnd, 0, -1);
    return false;
  }
  const int cursor = static_cast<int>(getSelectionStart());
  // Past this test the first node lies before the cursor, so last is never null after the loop
  // below.
  if (cursor <= first.marker->getPosition()) {
    probe = first;
    return true;
  }
  // A selection that starts on a command's first mark names that command, as it names it to the
  // command editors: the wizard's own showing of a command selects it so.
  if (getSelectionEnd() > cursor)
    for (const auto &node : nodes_)
      if (node->marker != nullptr && isStart(*node->marker) &&
          regionOf(*node->marker).first == cursor) {
        probe = *node;
        return true;
      }
  std::vector<const KivoCommandNode *> stack;
  const KivoCommandNode *last = nullptr;
  const KivoCommandNode *stop = nullptr;
  for (const auto &node : nodes_) {
    const KivoMarker *marker = node->marker;
    if (!marker)
      continue;
    // Collects the starts of LIMIT and REPEAT regions met so far. Closed ones are not taken off;
    // an END finds its own by comparing markers.
    if (!marker->isOpen() && !marker->isDisplay() && isStart(*marker))
      stack.push_back(node.get());
    if (marker->getPosition() >= cursor) {
      stop = node.get();
      break;
    }
    last = node.get();
  }
  const KivoCommandNode *found = last;
  // The cursor stands between a MASTER and its REPEAT. With the REPEAT at 10 and the cursor at 10,
  // the selection moves to 11, inside the region.
  if (stop && stop->marker->isRepeat() && isStart(*stop->marker) &&
      stop->marker->getPosition() == cursor) {
    found = stop;
    setSelectionBounds(cursor + 1, cursor + 1);
  } else if (last->kind == kNodeDisplay && last->marker->getPartner() &&
             cursor <= last->marker->getPartner()->getPosition()) {
    // The cursor is within a field and moves behind its END: marks at 20 and 25 with the cursor at
    // 23 give 26.
    const long behind = last->marker->getPartner()->getPosition() + 1;
    setSelectionBounds(behind, behind);
  } else if (!isStart(*last->marker)) {
    // The nearest mark before the cursor closes a region, so the node reported is that region's
    // start, searched from the innermost outwards.
    collapse = 1;
    found = nullptr;
    for (auto open = stack.rbegin(); open != stack.rend(); ++open)
      if (*(*open)->marker == *last->marker) {
        found = *open;
        break;
      }
    if (!found) {
      showMessage(kMsgSectionEndWithoutStart, 0, -1);
      return false;
    }
    // Directly behind a REPEAT's END the closing MASTER still follows: with the END at 30 and the
    // cursor at 31, the selection moves to 32.
    if (last->marker->isRepeat() && cursor == last->marker->getPosition() + 1)
      setSelectionBounds(cursor + 1, cursor + 1);
  }
  probe = *found;
  return true;
}

KivoCommandNode *KivoSectionCommandTree::findItemHoldingSelection() const {
  const auto start = static_cast<int>(getSelectionStart());
  const auto end = static_cast<int>(getSelectionEnd());
  KivoCommandNode *holding = nullptr;
  // In document order a command nested in another comes after it: the last that holds the
  // selection is the innermost.
  for (const auto &node : nodes_) {
    if (node->marker == nullptr || !isStart(*node->marker))
      continue;
    const auto [first, last] = regionOf(*node->marker);
    // A mark fills one character. For a region from 10 to 20, an insertion point counts from 11 to
    // 20, and a selection may reach from 10 to 21. An OPEN, with a single mark, can hold only a
    // selection of that mark and no insertion point.
    const bool holds =
        start == end ? first < start && start <= last : first <= start && end <= last + 1;
    if (holds)
      holding = node.get();
  }
  return holding;
}

bool KivoSectionCommandTree::showCommand(KivoMarker *marker) {
  if (!markerList_)
    return false;
  if (!marker) {
    markerList_->reset();
    marker = &markerList_->current();
    if (marker->isEmpty())
      return false;
  }
  return editor_.selectCommandAt(marker->getPosition());
}

// Resolves the selected mark to the one a new command is placed at. A closed LIMIT from 10 to 20
// gives its END at 20; an open one keeps its START at 10.
KivoMarker *KivoSectionCommandTree::placement(KivoMarker *at, int containerOpen, bool always) {
  if (!at)
    return nullptr;
  if ((always || (!containerOpen && !at->isOpen())) && isStart(*at) && at->getPartner())
    at = at->getPartner();
  // Behind a REPEAT's END the place moves on to the closing MASTER, so that nothing lands between
  // the two.
  if (at->isRepeat() && !isStart(*at) && at->following() && at->following()->isMaster())
    at = at->following();
  return at;
}

// Moves the marks the editor just made into the list, which owns them from then on. The caller
// must have set the list's cursor first, and editor_'s own pointers are null afterwards.
void KivoSectionCommandTree::takeNewMarkers(int kind, bool aroundRegion) {
  KivoSectionMarkerList &markers = *markerList_;
  KivoSectionEditor &made = editor_;
  if (kind == kNodeOmit && aroundRegion) {
    markers.insertLimitAround(std::move(made.startMarker), std::move(made.endMarker), made.shift,
                              made.targetShift);
  } else if (kind == kNodeOpen) {
    markers.insertMarker(std::move(made.startMarker), made.shift);
  } else if (kind == kNodeRepeat) {
    // Marks go in by document order. Only the last call carries the shift, so it is handed over
    // once for the whole command.
    markers.insertMarker(std::move(made.masterStart), 0);
    markers.insertMarker(std::move(made.startMarker), 0);
    markers.insertMarker(std::move(made.endMarker), 0);
    markers.insertMarker(std::move(made.masterEnd), made.shift);
  } else {
    markers.insertMarker(std::move(made.startMarker), 0);
    markers.insertMarker(std::move(made.endMarker), made.shift);
  }
}

KivoCommandNode *KivoSectionCommandTree::insertCommand(KivoMarker *at, int containerOpen,
                                                       int kind) {
  if (!markerList_)
    return nullptr;
  // An OMIT goes by the END even when the container is open, because its marks are put around the
  // whole region.
  KivoMarker *place = placement(at, containerOpen, kind == kNodeOmit);
  if (!editor_.addCommand(place, kind))
    return nullptr;
  // Taken before takeNewMarkers() empties the editor's pointer; the marker itself lives on in the
  // list.
  KivoMarker *start = editor_.startMarker.get();
  if (place)
    markerList_->setCurrent(place);
  else
    markerList_->placeCursorBefore(start->getPosition() -
                                   (kind == kNodeRepeat ? 1 : 0));
  takeNewMarkers(kind, place != nullptr);
  return itemForMarker(start, nullptr);
}

KivoCommandNode *KivoSectionCommandTree::insertStoredCommand(KivoMarker *at, int containerOpen,
                                                             const KivoString &storedForm,
                                                             int /*entryKind*/) {
  if (!markerList_)
    return nullptr;
  KivoMarker *place = placement(at, containerOpen, false);
  const KivoMarker form(storedForm);
  // A caller may already have locked the window; it is unlocked at the end only if it was not
  // locked on entry.
  const int locked = isWordWindowLocked();
  enableWordWindowUpdates(0);
  const int map = getDocumentMap();
  if (map)
    setDocumentMap(0);
  bool written = false;
  // Any form that is neither OPEN nor DISPLAY gets the REPEAT kind here, but the test below lets
  // only real REPEAT forms through. For others nothing is written and the result is null.
  const int nodeKind = form.isOpen() ? kNodeOpen : form.isDisplay() ? kNodeDisplay : kNodeRepeat;
  KivoMarker *start = nullptr;
  if (form.isOpen() || form.isDisplay() || form.isRepeat()) {
    written = editor_.insertCommandText(place, storedForm, nodeKind);
    if (written) {
      start = editor_.startMarker.get();
      if (place)
        markerList_->setCurrent(place);
      else
        markerList_->placeCursorBefore(start->getPosition() -
                                       (nodeKind == kNodeRepeat ? 1 : 0));
      takeNewMarkers(nodeKind, false);
    }
  }
  if (map) {
    // The map is switched back on whether or not anything was written, and the selection is then
    // collapsed to its start.
    setDocumentMap(1);
    const long now = currentSelectionStart();
    setSelectionBounds(now, now);
  }
  if (!locked)
    enableWordWindowUpdates(1);
  return written ? itemForMarker(start, nullptr) : nullptr;
}

// Changes the document and the marker list only. The node keeps its old text until itemForMarker()
// is called with it.
bool KivoSectionCommandTree::changeCommand(KivoMarker *marker, int openMode) {
  if (!markerList_ || !editor_.modifyCommand(marker, openMode))
    return false;
  markerList_->afterModify(marker, editor_.shift);
  return true;
}

void KivoSectionCommandTree::dropNodesWithoutMarkers() {
  std::unordered_set<const KivoMarker *> live;
  KivoSectionMarkerList &markers = *markerList_;
  for (markers.reset(); !markers.current().isEmpty(); markers.next())
    live.insert(&markers.current());
  markers.reset();
  // Compares addresses without following them, since a node's marker may already be freed. Nodes
  // with a null marker go as well.
  nodes_.remove_if([&live](const auto &node) { return !live.contains(node->marker); });
}

// When this succeeds, the caller must no longer use pointers to the nodes that were dropped.
bool KivoSectionCommandTree::removeCommand(KivoMarker *marker, int &answer) {
  if (!markerList_ || !editor_.deleteCommand(marker, answer))
    return false;
  markerList_->afterDelete(marker, editor_.shift, answer);
  // The nodes of the markers taken out would point at freed markers.
  dropNodesWithoutMarkers();
  return true;
}

bool KivoSectionCommandTree::moveCommand(KivoMarker *dragged, KivoMarker *target, int below) {
  if (!markerList_ || !dragged || !target)
    return false;
  // A REPEAT moves with its MASTER, so both ends of the move are taken from the MASTER's mark
  // where there is one.
  const auto regionStart = [](KivoMarker *marker) {
    return marker->isRepeat() && isStart(*marker) && marker->preceding() &&
                   marker->preceding()->isMaster()
               ? marker->preceding()
               : marker;
  };
  dragged = regionStart(dragged);
  target = regionStart(target);
  const bool moved = below ? editor_.moveCommandBelow(dragged, target)
                           : editor_.moveCommandAbove(dragged, target);
  if (!moved) {
    // The document may be half changed: its markers are read again.
    nodes_.clear();
    // With no list, load() takes its first-load path and merges nothing, so the scan has to follow
    // here. Every node pointer from before is dead.
    markerList_.reset();
    load();
    if (beginScan())
      while (scanNext()) {
      }
    return false;
  }
  markerList_->afterMove(dragged, target, editor_.shift, editor_.targetShift,
                         editor_.betweenShift, below);
  return true;
}

bool KivoSectionCommandTree::isSourceNameUsed(const KivoString &name) {
  if (!markerList_)
    return false;
  KivoSectionMarkerList &markers = *markerList_;
  KivoMarker *kept = markers.current().isEmpty() ? nullptr : &markers.current();
  bool used = false;
  // Walks the list with its own cursor, which is put back below. Marks whose text does not parse
  // count as not using the name.
  for (markers.reset(); !used && !markers.current().isEmpty(); markers.next()) {
    const KivoMarker &marker = markers.current();
    KivoStatus status;
    if (marker.isOpen()) {
      const Connector open(status, KivoString(marker.getText()));
      used = status.isOk() && open.getName() == name;
    } else if (marker.isMaster() && isStart(marker) && markers.peekNext().isRepeat()) {
      const Replicator repeat(status, KivoString(markers.peekNext().getText()));
      used = status.isOk() && repeat.getName() == name;
    }
  }
  if (kept)
    markers.setCurrent(kept);
  else
    markers.reset();
  return used;
}

KivoString KivoSectionCommandTree::problemReport() const {
  return markerList_ ? markerList_->problemReport() : KivoString();
}
