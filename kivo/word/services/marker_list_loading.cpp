// Reading a marker list from a Word Comments collection, and pairing its START and END records
// by the keywords of the comment marks.
#include "kivo/word/services/marker_list.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <algorithm>
#include <iostream>
#include <vector>

using namespace kivo_automation;

namespace {

KivoString commentText(Comments *comments, LONG index) {
  ComPtr<Comment> comment = wordGet(comments, &Comments::Item, index);
  return fromWord(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text));
}

// Initials that begin with END mark the END of a command.
bool isEndInitials(const KivoString &initials) { return initials.str().starts_with("END"); }

// "[" + initials + index + "]" of the comment whose mark stands at the position, as the
// unpaired END's message names it.
KivoString markAt(int position) {
  KivoStatus status;
  setCursor(status, position);
  return getSelectedCommentMark();
}

// A DISPLAY of a picture: its value is a graphic attribute.
bool isGraphicDisplay(const KivoString &initials, const KivoMarker &record) {
  const std::string_view text(record.getText());
  return initials.find("DISP") >= 0 && (text.find(":GAA") != std::string_view::npos ||
                                        text.find(":GSA") != std::string_view::npos);
}

// Whether the picture between a graphic DISPLAY's marks has borders; field codes would hide the
// picture behind its INCLUDEPICTURE code, so they are off for the test.
int pictureBorderFlag(int start, int end) {
  KivoStatus status;
  selectRange(status, start, end);
  const int codesShown = areFieldCodesShown();
  if (codesShown)
    setFieldCodesShown(0);
  OnExit showCodesAgain([&] {
    if (codesShown)
      setFieldCodesShown(1);
  });
  return getPictureBordersEnabled() != 0 ? 1 : 0;
}

void reportUnpairedEnd(const KivoMarker &record, const KivoString &mark) {
  std::cerr << "### END marker without an open START marker of equal text!  Position: "
            << record.getPosition() << "  Annotation: " << mark << record.getText() << std::endl;
}

// Whether an END of the start's text comes among the comments from `from` on.
bool endFollows(const std::vector<KivoCommentMark> &comments, std::size_t from,
                const KivoMarker &start) {
  return std::any_of(comments.begin() + static_cast<std::ptrdiff_t>(from), comments.end(),
                     [&](const KivoCommentMark &comment) {
                       const KivoMarker record(comment.text);
                       return !record.isEmpty() && record == start &&
                              isEndInitials(comment.initials);
                     });
}

} // namespace

void KivoMarkerList::noteUnpairedEnd(const std::vector<KivoMarker *> &open, const KivoMarker &end,
                                     const KivoString &mark) {
  // An END of a region still open further out cuts short the region opened last: that start,
  // whose own END is missing, is the comment to mend.
  const bool endsOuterRegion =
      std::any_of(open.begin(), open.end(), [&](const KivoMarker *start) { return *start == end; });
  if (endsOuterRegion) {
    unpairedPosition = open.back()->getPosition();
    unpairedEndMark = KivoString();
    repeatCutByMasterEnd = end.isMaster() && open.back()->isRepeat();
  } else {
    unpairedPosition = end.getPosition();
    unpairedEndMark = mark;
    repeatCutByMasterEnd = false;
  }
  const auto link = std::find_if(open.rbegin(), open.rend(),
                                 [](const KivoMarker *start) { return start->isLink(); });
  unpairedRegionText = end.isLink()          ? KivoString(end.getText())
                       : link != open.rend() ? KivoString((*link)->getText())
                                             : KivoString();
}

int KivoMarkerList::load(Comments *comments, int readPositions) {
  clear();
  if (!comments)
    return 1;
  if (readPositions)
    return load(commentMarksOf(comments));
  const LONG total = guarded([&] { return wordGet(comments, &Comments::get_Count); }, LONG{0});
  for (LONG index = 1; index <= total; ++index) {
    auto record = std::make_unique<KivoMarker>(commentText(comments, index));
    if (!record->isEmpty())
      append(std::move(record));
  }
  return 1;
}

int KivoMarkerList::load(const std::vector<KivoCommentMark> &comments) {
  clear();
  // Reading a picture's borders or an unpaired END's mark moves the selection; the user's comes
  // back when the list is read.
  KivoWordEdit edit;
  paired = true;
  std::vector<KivoMarker *> open;
  int complete = 1;
  for (std::size_t index = 0; index < comments.size(); ++index) {
    const KivoCommentMark &comment = comments[index];
    auto record = std::make_unique<KivoMarker>(comment.text);
    if (record->isEmpty())
      continue;
    record->setPosition(static_cast<int>(comment.mark));
    if (isEndInitials(comment.initials)) {
      if (open.empty() || *open.back() != *record) {
        const KivoString mark = markAt(record->getPosition());
        reportUnpairedEnd(*record, mark);
        noteUnpairedEnd(open, *record, mark);
        // A MASTER's END before its REPEAT's is told so only where the REPEAT's END follows:
        // without it, the REPEAT simply has none.
        if (repeatCutByMasterEnd)
          repeatCutByMasterEnd = endFollows(comments, index + 1, *open.back());
        complete = 0;
        break;
      }
      KivoMarker *start = open.back();
      open.pop_back();
      record->setEndFlag(1);
      record->partner = start;
      if (isGraphicDisplay(comment.initials, *record))
        record->ownWords().borderFlag =
            pictureBorderFlag(start->getPosition(), record->getPosition());
      start->partner = record.get();
    } else if (comment.initials.find("OPEN") < 0 && !record->isOpen()) {
      // OPEN has no END marker: on the stack it would hide the regions around it.
      open.push_back(record.get());
    }
    append(std::move(record));
  }
  KivoStatus status;
  restoreSavedSelection(status);
  return complete;
}
