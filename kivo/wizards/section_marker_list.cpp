/*
 * Keeps the template's markers as a list in document order and follows edits by arithmetic on
 * their positions. The constructor reads Word's comments, pairs starts with ENDs, and removes and
 * reports what does not fit. After an edit, the caller passes the measured shifts to the matching
 * method, which adds, removes or reorders records and moves the positions behind. Many methods
 * work from the list's cursor, so it has to be placed before the call, and an empty marker stands
 * for the end in the walks with current and next.
 */
#include "kivo/wizards/section_marker_list.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/automation_support.h"

#include <algorithm>
#include <vector>

using namespace kivo_automation;

KivoString kindLabel(const KivoMarker &marker) {
  if (marker.isOpen())
    return loadString(kMsgOpenKindLabel);
  if (marker.isDisplay())
    return loadString(kMsgDisplayKindLabel);
  if (marker.isRepeat())
    return loadString(kMsgPromptRepeatKind);
  if (marker.isLimit())
    return loadString(kMsgPromptLimitKind);
  if (marker.isMaster())
    return loadString(kMsgMasterKindLabel);
  return loadString(kMsgOtherKindLabel);
}

namespace {

// The null checks come first because a string_view must not be built from a null pointer.
bool sameText(const KivoMarker &a, const KivoMarker &b) {
  return a.getText() && b.getText() && std::string_view(a.getText()) == b.getText();
}

// The text with "M" as its first character equals the MASTER's.
bool mastersText(const KivoMarker &marker, const KivoMarker &master) {
  return marker.getText() && master.getText() &&
         masterTextOf(marker.getText()).str() == master.getText();
}

// This test and the three below accept null, so they can be asked directly about preceding() and
// following() at either end of the list.
bool isRepeatEnd(const KivoMarker *marker) {
  return marker && marker->isRepeat() && marker->getEndFlag() == 1;
}

bool isRepeatStart(const KivoMarker *marker) {
  return marker && marker->isRepeat() && marker->getEndFlag() == 0;
}

bool isMasterStart(const KivoMarker *marker) {
  return marker && marker->isMaster() && marker->getEndFlag() == 0;
}

bool isMasterEnd(const KivoMarker *marker) {
  return marker && marker->isMaster() && marker->getEndFlag() == 1;
}

// The pair of one region in the report: its END and its start.
struct Pair {
  KivoMarker *end;
  KivoMarker *start;
};

} // namespace

// The check may take markers out and show a message box, so building the list can interrupt the
// user.
KivoSectionMarkerList::KivoSectionMarkerList(host::word::automation::Comments *comments) {
  readMarkers(comments);
  checkStructure();
}

// Every marker, unpaired: the structure check pairs them, so that a marker out of place is
// reported instead of ending the reading.
void KivoSectionMarkerList::readMarkers(host::word::automation::Comments *comments) {
  clear();
  if (!comments)
    return;
  // A count that cannot be read is taken as 0 and gives an empty list. Word counts its collections
  // from 1.
  const LONG total = guarded([&] { return wordGet(comments, &Comments::get_Count); }, LONG{0});
  for (LONG index = 1; index <= total; ++index) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, index);
    auto marker = std::make_unique<KivoMarker>(
        fromWord(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text)));
    // An empty marker means the end of the list to the walks, so one stored in the middle would
    // hide everything behind it.
    if (marker->isEmpty())
      continue;
    // The comment's Range holds its own text, while its Reference is the mark in the document; the
    // position has to come from the Reference.
    marker->setPosition(static_cast<int>(
        wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start)));
    const KivoString initials = fromWord(wordGet(comment, &Comment::get_Initial));
    marker->setEndFlag(initials.find("END") == 0 ? 1 : 0);
    // With no cursor the marker goes in at the end, which keeps the records in the order Word
    // counts the comments.
    clearCursor();
    insertAfterCurrent(std::move(marker));
  }
  reset();
}

// Does nothing for a marker that is not in the list.
void KivoSectionMarkerList::remove(KivoMarker *marker) {
  if (setCurrent(marker))
    removeCurrent();
}

// Returns 1 for a sound or empty list and 0 when something was reported. It first pairs by text,
// then checks that MASTER and REPEAT pairs stand next to each other, and last takes out the
// markers left without a partner.
int KivoSectionMarkerList::checkStructure() {
  if (getCount() == 0)
    return 1;
  std::vector<KivoMarker *> openStarts;
  std::vector<Pair> masterPairs;
  std::vector<Pair> repeatPairs;
  std::vector<KivoMarker *> unmatched;
  reset();
  for (KivoMarker *marker = &current(); !marker->isEmpty(); marker = &next()) {
    marker->setPartner(nullptr);
    if (marker->isOpen()) {
      marker->setPartner(marker);
    } else if (marker->getEndFlag() == 0) {
      openStarts.push_back(marker);
    } else {
      // Takes the earliest open start with the same text. Of two regions with equal texts, the
      // first END therefore goes to the first start, also when one lies inside the other.
      auto start = std::find_if(openStarts.begin(), openStarts.end(),
                                [marker](const KivoMarker *s) { return sameText(*s, *marker); });
      if (start == openStarts.end()) {
        unmatched.push_back(marker);
        continue;
      }
      marker->setPartner(*start);
      (*start)->setPartner(marker);
      if (marker->isMaster())
        masterPairs.push_back({marker, *start});
      else if (marker->isRepeat())
        repeatPairs.push_back({marker, *start});
      // Closed starts leave the vector, so what remains after the walk are the starts without an
      // END.
      openStarts.erase(start);
    }
  }

  KivoString report = loadString(kMsgStructureReportHead);
  report += '\n';
  bool found = false;
  const auto pairLine = [&](const Pair &pair, KivoMessageId error, const char *tail) {
    report += std::string_view(kindLabel(*pair.end));
    report += ' ';
    report += std::string_view(loadString(error));
    report += " ( ";
    report += pair.end->getText();
    report += " )";
    report += tail;
    found = true;
    remove(pair.end);
    remove(pair.start);
  };
  // The REPEAT is looked for directly inside the MASTER, first before its END and then behind its
  // start. A matching REPEAT marker without a partner means the inner region is broken. Unpaired
  // markers must still be in the list at this point, as this test depends on finding them.
  for (const Pair &pair : masterPairs) {
    KivoMarker *before = pair.end->preceding();
    KivoMarker *after = pair.start->following();
    KivoMessageId error = 0;
    if (isRepeatEnd(before)) {
      if (mastersText(*before, *pair.start) && !before->getPartner())
        error = kMsgMasterAfterBrokenRepeat;
    } else if (!isRepeatStart(after)) {
      error = kMsgStructureMasterWithoutRepeat;
    } else if (mastersText(*after, *pair.start) && !after->getPartner()) {
      error = kMsgMasterBeforeBrokenRepeat;
    }
    if (error)
      pairLine(pair, error, "\n");
  }
  // The same test from the inside out, on the list as the MASTER loop left it: the MASTER is
  // looked for directly behind the REPEAT's END and then in front of its start.
  for (const Pair &pair : repeatPairs) {
    KivoMarker *after = pair.end->following();
    KivoMarker *before = pair.start->preceding();
    KivoMessageId error = 0;
    if (isMasterEnd(after)) {
      if (mastersText(*pair.start, *after) && !after->getPartner())
        error = kMsgRepeatBeforeBrokenMaster;
    } else if (!isMasterStart(before)) {
      error = kMsgStructureRepeatWithoutMaster;
    } else if (mastersText(*pair.start, *before) && !before->getPartner()) {
      error = kMsgRepeatAfterBrokenMaster;
    }
    if (error)
      pairLine(pair, error, "\n ");
  }
  report += '\n';
  report += std::string_view(loadString(kMsgStructureUnpairedHead));
  report += '\n';
  // Removed only now, because both loops above looked at these markers as neighbours.
  for (KivoMarker *end : unmatched) {
    report += std::string_view(kindLabel(*end));
    report += " ( ";
    report += end->getText();
    report += " )\n";
    found = true;
    remove(end);
  }
  for (KivoMarker *start : openStarts) {
    report += std::string_view(loadString(kMsgStartWithoutEnd, kindLabel(*start), start->getText()));
    report += '\n';
    found = true;
    remove(start);
  }
  reset();
  if (!found) {
    report_ = loadString(kMsgSectionStructureSound);
    return 1;
  }
  KivoString message = loadString(kMsgSectionStructureProblems);
  message += ":\n\n";
  message += std::string_view(report);
  showMessage(message, 0, -1);
  report_ = message;
  return 0;
}

// The marker itself keeps its position. It may be null only when the shift is 0.
void KivoSectionMarkerList::shiftAfter(KivoMarker *marker, int shift) {
  if (shift == 0)
    return;
  for (KivoMarker *behind = marker->following(); behind; behind = behind->following())
    behind->setPosition(behind->getPosition() + shift);
}

// The new marker goes behind the cursor, or to the head when there is none; placeCursorBefore sets
// up either case. It brings its own position, so only the markers behind it are shifted.
void KivoSectionMarkerList::insertMarker(std::unique_ptr<KivoMarker> marker, int shift) {
  if (!marker)
    return;
  // The plain pointer is taken first, since the unique_ptr is empty once the list has the marker.
  KivoMarker *record = marker.get();
  const bool atHead = !hasCursor();
  insertAfterCurrent(std::move(marker));
  if (atHead)
    moveToHead(record);
  shiftAfter(record, shift);
}

// Stops at the first marker that is not in front of the position, which needs positions in rising
// order. With markers at 10, 20 and 30, position 20 puts the cursor on 10, so a new marker goes in
// front of the one at 20.
void KivoSectionMarkerList::placeCursorBefore(int position) {
  KivoMarker *before = nullptr;
  for (reset(); !current().isEmpty() && current().getPosition() < position; next())
    before = &current();
  if (before)
    setCurrent(before);
  else
    clearCursor();
}

// The cursor must be on the last marker of the command being wrapped; on an empty marker nothing
// happens. Both shifts count from the old positions.
void KivoSectionMarkerList::insertLimitAround(std::unique_ptr<KivoMarker> start,
                                              std::unique_ptr<KivoMarker> end, int wrappedShift,
                                              int behindShift) {
  KivoMarker *masterEnd = &current();
  if (masterEnd->isEmpty() || !start || !end)
    return;
  KivoMarker *masterStart = firstMarkerOf(masterEnd);
  // What was written in front pushed the wrapped markers on, and the new END the ones behind.
  for (KivoMarker *moved = masterStart; moved; moved = moved->following())
    moved->setPosition(moved->getPosition() + wrappedShift);
  // These markers already got wrappedShift in the loop above, so just the rest is added. With
  // shifts of 3 and 5, the wrapped markers move by 3 and those behind by 3 + 2 = 5.
  shiftAfter(masterEnd, behindShift - wrappedShift);
  KivoMarker *startRecord = start.get();
  KivoMarker *endRecord = end.get();
  KivoMarker *before = masterStart->preceding();
  insertAfterCurrent(std::move(start));
  // The start went in behind the MASTER's END and is now moved in front of the whole command, to
  // the head of the list when nothing precedes it.
  if (before) {
    setCurrent(before);
    moveAfterCurrent(startRecord);
  } else {
    moveToHead(startRecord);
  }
  setCurrent(masterEnd);
  insertAfterCurrent(std::move(end));
  startRecord->setPartner(endRecord);
  endRecord->setPartner(startRecord);
}

// Includes the marker at the cursor and leaves the cursor behind the end of the list.
void KivoSectionMarkerList::shiftFrom(int shift) {
  for (KivoMarker *marker = &current(); !marker->isEmpty(); marker = &next())
    marker->setPosition(marker->getPosition() + shift);
}

// Shifts from the cursor up to and including the marker that stood at oldPosition. With shift 5
// and oldPosition 40, markers at 30, 40 and 50 become 35, 45 and 50. Without a match the shift
// runs to the end.
void KivoSectionMarkerList::shiftThrough(int shift, int oldPosition) {
  if (shift == 0)
    return;
  for (KivoMarker *marker = &current(); !marker->isEmpty(); marker = &next()) {
    // The old position is kept for the comparison, as the marker already holds the new one by
    // then.
    const int was = marker->getPosition();
    marker->setPosition(was + shift);
    if (was == oldPosition)
      break;
  }
}

// Goes from an END to its start, and from a REPEAT's start to the MASTER directly in front of it.
// Each of the four markers of a REPEAT thus leads to the MASTER's start, so callers may pass
// whichever one they have.
KivoMarker *KivoSectionMarkerList::firstMarkerOf(KivoMarker *marker) {
  if (!marker)
    return nullptr;
  if (marker->getEndFlag() == 1 && marker->getPartner())
    marker = marker->getPartner();
  if (marker->isRepeat() && isMasterStart(marker->preceding()))
    marker = marker->preceding();
  return marker;
}

// The first marker's partner closes the command. An OPEN is its own partner and so is both first
// and last.
KivoMarker *KivoSectionMarkerList::lastMarkerOf(KivoMarker *marker) {
  KivoMarker *first = firstMarkerOf(marker);
  if (!first)
    return nullptr;
  return first->getPartner() ? first->getPartner() : first;
}

void KivoSectionMarkerList::afterDelete(KivoMarker *marker, int shift, int answer) {
  KivoMarker *first = firstMarkerOf(marker);
  if (!first)
    return;
  // The whole stretch went, so the markers inside it go too, and those behind take the shift
  // measured in the document.
  if (answer == 1 || first->isOpen() || first->isDisplay()) {
    KivoMarker *last = lastMarkerOf(first);
    // Fetched before the loop, because the last marker cannot be asked for its neighbour once it
    // is removed.
    KivoMarker *behind = last->following();
    for (KivoMarker *doomed = first; doomed && doomed != behind;) {
      KivoMarker *following = doomed->following();
      remove(doomed);
      doomed = following;
    }
    for (; behind; behind = behind->following())
      behind->setPosition(behind->getPosition() + shift);
    reset();
    return;
  }
  // Only the markers went: each mark taken out pulls everything behind it back by one.
  std::vector<KivoMarker *> starts{first};
  std::vector<KivoMarker *> ends;
  if (first->isMaster()) {
    starts.push_back(first->following());
    // The order matters: the last marker of a group is the one whose followers are shifted, so the
    // MASTER's END has to come behind the REPEAT's.
    ends = {first->following()->getPartner(), first->getPartner()};
  } else {
    ends = {first->getPartner()};
  }
  // The starts go first and then the ENDs. For a REPEAT, markers inside the region move back by 2
  // and those behind it by 2 + 2 = 4; for a LIMIT it is 1 and 2.
  for (std::vector<KivoMarker *> *group : {&starts, &ends}) {
    KivoMarker *behind = group->back()->following();
    for (KivoMarker *doomed : *group)
      remove(doomed);
    for (; behind; behind = behind->following())
      behind->setPosition(behind->getPosition() - static_cast<int>(group->size()));
  }
  reset();
}

// Expects the start and its partner to hold their new texts and positions already, as
// modifyCommand leaves them; the MASTER pair and the markers behind are brought up to date here.
void KivoSectionMarkerList::afterModify(KivoMarker *start, int shift) {
  if (!start || !setCurrent(start))
    return;
  if (start->isOpen()) {
    shiftAfter(start, shift);
    return;
  }
  KivoMarker *end = start->getPartner();
  if (start->isRepeat() && end) {
    KivoMarker *masterStart = start->preceding();
    KivoMarker *masterEnd = end->following();
    if (isMasterStart(masterStart) && isMasterEnd(masterEnd)) {
      const KivoString masterText = masterTextOf(start->getText());
      masterStart->setText(masterText);
      masterStart->setPosition(start->getPosition() - 1);
      masterEnd->setText(masterText);
      masterEnd->setPosition(end->getPosition() + 1);
      // The MASTER's END has just been given its final position, so the shift must begin behind it
      // or it would be counted twice.
      end = masterEnd;
    }
  }
  // Behind the command's own END, also when its region holds other markers.
  if (end)
    shiftAfter(end, shift);
}

// The three shifts are those that moveCommandBelow and moveCommandAbove leave behind: for the
// moved command, for the target, and for what lies between. All three groups are collected first,
// since changing positions or links earlier would spoil the search for them.
void KivoSectionMarkerList::afterMove(KivoMarker *moved, KivoMarker *target, int shift,
                                      int targetShift, int betweenShift, int below) {
  KivoMarker *first = firstMarkerOf(moved);
  KivoMarker *last = lastMarkerOf(moved);
  KivoMarker *targetFirst = firstMarkerOf(target);
  KivoMarker *targetLast = lastMarkerOf(target);
  if (!first || !targetFirst || first == targetFirst)
    return;
  // Decided from the old positions: true when the target stands behind the moved command.
  const bool down = targetLast->getPosition() >= first->getPosition();
  std::vector<KivoMarker *> range;
  for (KivoMarker *m = first; m; m = m->following()) {
    range.push_back(m);
    if (m == last)
      break;
  }
  std::vector<KivoMarker *> targets;
  for (KivoMarker *m = targetFirst; m; m = m->following()) {
    targets.push_back(m);
    if (m == targetLast)
      break;
  }
  std::vector<KivoMarker *> between;
  // The stretch between runs from the end of the upper command to the start of the lower one,
  // whichever of the two was moved. It stays empty when they are neighbours.
  KivoMarker *from = down ? last->following() : targetLast->following();
  KivoMarker *upTo = down ? targetFirst : first;
  for (KivoMarker *m = from; m && m != upTo; m = m->following())
    between.push_back(m);
  for (KivoMarker *m : range)
    m->setPosition(m->getPosition() + shift);
  for (KivoMarker *m : targets)
    m->setPosition(m->getPosition() + targetShift);
  for (KivoMarker *m : between)
    m->setPosition(m->getPosition() + betweenShift);

  KivoMarker *anchor = below ? targetLast : targetFirst->preceding();
  // The marker to go behind belongs to the moved command itself, so the order is already right and
  // only the positions had to change.
  if (std::find(range.begin(), range.end(), anchor) != range.end())
    return;
  if (anchor) {
    setCurrent(anchor);
    moveAfterCurrent(range.front());
  } else {
    moveToHead(range.front());
  }
  // Each marker goes behind the one moved just before it, which keeps the command's inner order;
  // this needs the cursor to be on the marker last moved.
  for (std::size_t i = 1; i < range.size(); ++i)
    moveAfterCurrent(range[i]);
}

// Starts at the cursor and passes over links that follow one another, each with all that stands up
// to its equal closing marker. The answer is the marker reached if it is a REPEAT, else null; the
// cursor stays there.
KivoMarker *KivoSectionMarkerList::skipLinks() {
  KivoMarker *marker = &current();
  while (!marker->isEmpty() && marker->isLink()) {
    // A copy, because the walk compares by value to find the second marker equal to the link's
    // first.
    const KivoMarker start = *marker;
    marker = &next();
    while (!marker->isEmpty() && *marker != start)
      marker = &next();
    if (!marker->isEmpty())
      marker = &next();
  }
  return marker->isRepeat() ? marker : nullptr;
}
