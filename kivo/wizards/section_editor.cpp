/*
 * Edits commands in the Word document, where they show as comment marks, and works out how far
 * neighbouring marks moved. An operation takes KivoMarker records whose positions must match the
 * document at that moment, finds where the command's line starts or ends, and then writes the text
 * itself or hands over to the launcher's editors. It compares the position of a mark before and
 * after the edit and leaves the differences in the public shift fields. New commands also leave
 * paired markers in the public pointers, so a caller has to collect the results before the next
 * operation replaces them.
 */
#include "kivo/wizards/section_editor.h"

#include "host/com/com_error.h"
#include "kivo/command/field.h"
#include "kivo/command/replicator.h"
#include "kivo/foundation/messages.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/fields_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/picture_units.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/wizards/section_marker_list.h"

#include <cctype>
#include <optional>

using namespace kivo_automation;

namespace {

// Word's colour value of the text that stands for a DISPLAY's value: blue.
constexpr long kValueColour = 16711680;

// The one launcher of every Section Wizard.
KivoCommandLauncher &sectionLauncher() {
  // Built at the first call and kept until the program ends, so whatever the launcher holds
  // carries over from one editor object to the next.
  static KivoCommandLauncher launcher;
  return launcher;
}

// Word's selection, put back when the scope ends.
class KeptSelection {
public:
  // Holds plain character positions: the scope may move the selection, but text inserted or
  // deleted in front of it would make the destructor select other characters.
  KeptSelection() : start_(getSelectionStart()), end_(getSelectionEnd()) {}
  KeptSelection(const KeptSelection &) = delete;
  KeptSelection &operator=(const KeptSelection &) = delete;
  ~KeptSelection() { setSelectionBounds(start_, end_); }

private:
  long start_;
  long end_;
};

// The editing mode the editors read, back to idle however the editor ends.
class EditingMode {
public:
  // Scopes of this class must not be nested, because the destructor sets idle and not the mode
  // that was set before.
  explicit EditingMode(int mode) { setEditorCommandMode(mode); }
  EditingMode(const EditingMode &) = delete;
  EditingMode &operator=(const EditingMode &) = delete;
  ~EditingMode() { setEditorCommandMode(kEditorIdle); }
};

// Smart cut and paste off while a command's text is taken out or moved.
class PlainCutAndPaste {
public:
  // The setting is read before it is switched off, and the destructor also runs when an exception
  // leaves the scope, so the user's choice comes back after a failed move.
  PlainCutAndPaste() : saved_(getSmartCutPaste()) { setSmartCutPaste(0); }
  PlainCutAndPaste(const PlainCutAndPaste &) = delete;
  PlainCutAndPaste &operator=(const PlainCutAndPaste &) = delete;
  ~PlainCutAndPaste() { setSmartCutPaste(saved_); }

private:
  int saved_;
};

// The comment whose mark is at the position: its text and whether it ends a region.
bool commentAt(int position, KivoString &text, bool &isEnd) {
  // A mark takes up one character, so a range one character wide finds the comment anchored there.
  // On false, text and isEnd keep the values the caller gave them.
  ComPtr<Comments> comments = getRangeComments(position, position + 1);
  if (!comments || guardedCount(comments) < 1)
    return false;
  ComPtr<Comment> comment = wordGet(comments, &Comments::Item, LONG{1});
  text = fromWord(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text));
  // The region's side is told by the comment's initials: a keyword that begins with "END" closes a
  // region. The marker list reads its end flags by the same rule.
  isEnd = fromWord(wordGet(comment, &Comment::get_Initial)).find("END") == 0;
  return true;
}

KivoString charAt(int position) { return getDocumentText(position, position + 1); }

// A paragraph mark at the position ends a line unless the line goes on inside a field.
bool endsLine(int position) {
  if (charAt(position).str() != "\r")
    return false;
  // Looks at the character behind the paragraph mark. If that position is inside a field, and not
  // at its start, the mark belongs to the field's own text and the line is not over.
  long fieldEnd = -1;
  int atStart = 0;
  return !getFieldBoundsAt(position + 1, fieldEnd, atStart) || atStart;
}

// A letter or a digit: a character of a word. A character beyond ASCII counts as a letter.
bool inWord(int position) {
  // Lets callers ask about the character before position 0 without a check of their own.
  if (position < 0)
    return false;
  // More than one byte for a single character means it is beyond ASCII. The cast is needed because
  // isalnum is undefined for negative char values.
  const std::string shown = charAt(position).str();
  return shown.size() > 1 ||
         (shown.size() == 1 && std::isalnum(static_cast<unsigned char>(shown[0])) != 0);
}

// Where the paragraph that holds the position starts: behind the paragraph mark (one that ends a
// line) or the cell mark before it.
int paragraphStart(int position) {
  while (position > 0 && !endsLine(position - 1) && charAt(position - 1).str() != "\a")
    --position;
  return position;
}

int documentEndPosition() {
  // The end is found by really moving the selection to Word's predefined bookmark, so the
  // selection has to be kept; the result is read before the destructor moves it back.
  KeptSelection kept;
  goToTarget("\\EndOfDoc");
  return static_cast<int>(getSelectionStart());
}

// Sets the keyword as Word's initials and adds the comment at the insertion point; answers the
// position of its mark.
int commentKeyword(const KivoString &keyword, const KivoString &text) {
  // The initials have to be set first, as Word stamps them on the comment when it is added. If
  // that fails, the status is thrown before a comment is written.
  KivoStatus status;
  setUserInitials(status, keyword);
  if (!status.isOk())
    throw status;
  // Read before the comment goes in, because the mark is placed at the end of the selection and
  // adding it may move the selection on.
  const int mark = static_cast<int>(getSelectionEnd());
  addCommentAtSelection(text);
  return mark;
}

void colourSelection() {
  wordCall(getSelectionFont(), &Font::put_Color, static_cast<LONG>(kValueColour));
}

} // namespace

// Finds the element through an image of the form name@position, for example a document's canonical
// name followed by "@120". Without an active document the status is set and an empty element
// returned; the selection is changed only when the element was found.
KivoElement locateElement(KivoStatus &status, int position, bool select) {
  const KivoString name = activeDocumentFullName();
  if (name.isEmpty()) {
    status = KivoStatus(12, loadString(kMsgDocumentNotRegistered));
    return KivoElement();
  }
  KivoString image = canonicalDocumentName(name);
  image += '@';
  image += std::to_string(position);
  KivoElement element(status, image);
  if (status.isOk() && select)
    element.select(status, 1);
  return element;
}

// The search starts from Word's selection, so the selection is moved to the position first and put
// back on return. Without a hit the position itself comes back, so a caller that needs to tell the
// two cases apart must pass found.
int KivoSectionEditor::nextCommentPosition(int position, bool *found) {
  KeptSelection kept;
  setSelectionBounds(position, position);
  const long next = getNextCommentPosition();
  if (found)
    *found = next >= 0;
  return next >= 0 ? static_cast<int>(next) : position;
}

int KivoSectionEditor::previousCommentPosition(int position, bool *found) {
  KeptSelection kept;
  setSelectionBounds(position, position);
  const long previous = getLastCommentPositionBefore();
  if (found)
    *found = previous >= 0;
  return previous >= 0 ? static_cast<int>(previous) : position;
}

// nextCommentPosition leaves out the position it starts from, so the search begins one character
// earlier: for 10 it asks behind 9 and can answer 10. Position 0 has no character before it and
// takes the document's first comment instead.
int KivoSectionEditor::firstCommentFrom(int position) {
  if (position <= 0)
    return static_cast<int>(getFirstCommentPosition());
  bool found = false;
  const int first = nextCommentPosition(position - 1, &found);
  return found ? first : -1;
}

// Tries the closest stop first: a mark directly behind, the name shown by a REPEAT, the label in
// front of a following DISPLAY, and then the next line end. The search for a line end does not go
// past the next mark, so a new command cannot land inside a neighbour.
int KivoSectionEditor::lineEndAfter(const KivoMarker &marker) {
  const int from = marker.getPosition();
  bool found = false;
  const int next = nextCommentPosition(from, &found);
  if (found && next == from + 1)
    return next;
  if (found) {
    const KivoString between = getDocumentText(from, next);
    // Only a REPEAT's start shows its name. With the mark at 40 and the label "Items " of 6
    // characters, the answer is 40 + 1 + 6 = 47. The length is counted in Word's characters
    // because it is added to a document position.
    if (marker.isRepeat() && marker.getEndFlag() == 0) {
      KivoStatus status;
      const Replicator repeat(status, marker.getText());
      KivoString label = repeat.getName();
      label += ' ';
      // Behind the name the REPEAT shows after its mark.
      if (between.find(std::string_view(label)) >= 0)
        return from + 1 + wordCharacterCount(label);
    }
    KivoString nextText;
    bool nextIsEnd = false;
    // A DISPLAY's label is plain text in front of its start mark, so stopping at the mark would
    // part the two. With the mark at 60 and the label "Total: " of 7 characters, the answer is 53.
    if (commentAt(next, nextText, nextIsEnd) && !nextIsEnd && KivoMarker(nextText).isDisplay()) {
      KivoStatus status;
      const ::Field display(status, nextText);
      const KivoAttribute attribute = display.getAttribute();
      KivoString label = attribute.getAlias().isEmpty() ? attribute.getName() : attribute.getAlias();
      label += ": ";
      if (status.isOk() && between.find(std::string_view(label)) >= 0)
        return next - wordCharacterCount(label);
    }
  }
  // Without a mark behind, the search may run to the end of the document, and that end is the
  // answer when no line ends before it. With a mark behind and no line end between, the place
  // directly behind this marker is used.
  const int limit = found ? next : documentEndPosition();
  for (int at = from; at < limit; ++at)
    if (endsLine(at))
      return at + 1;
  return found ? from + 1 : limit;
}

// Walks back from the mark to the nearest line end, but not past the previous mark, so text that
// shares a line with another command stays with that command. The first mark in the document, or
// one directly behind another mark, is its own start.
int KivoSectionEditor::lineStartBefore(const KivoMarker &marker) {
  const int from = marker.getPosition();
  bool found = false;
  const int previous = previousCommentPosition(from, &found);
  if (!found || previous == from - 1)
    return from;
  for (int at = from - 1; at > previous; --at)
    if (endsLine(at))
      return at + 1;
  return from;
}

// With a reference the place is the end of its line. Without one it is worked out from the caret,
// so the caller must have put the caret where the command is wanted.
void KivoSectionEditor::placeInsertionPoint(const KivoMarker *reference, bool opening) {
  KivoStatus status;
  if (reference) {
    setCursor(status, lineEndAfter(*reference));
    return;
  }
  int at = 0;
  if (opening) {
    // An OPEN with no command to go behind takes a line of its own in front of the caret's
    // paragraph: at the caret it would split the paragraph, and it must come before any use of
    // the name it binds.
    at = paragraphStart(static_cast<int>(getSelectionStart()));
    setCursor(status, at);
  } else {
    moveRightChars(1, 0);
    // The move keeps a first command behind the document's first character; where that splits
    // a word ("F", DISPLAY, "iles"), the command goes in front of the word instead.
    at = static_cast<int>(getSelectionStart());
    if (inWord(at - 1) && inWord(at)) {
      while (inWord(at - 1))
        --at;
      setCursor(status, at);
    }
  }
  // Text typed inside a field would become part of it, so a position within a field is moved
  // behind the field's end. A position at the field's start is still outside and stays.
  long fieldEnd = -1;
  int atStart = 0;
  if (getFieldBoundsAt(at, fieldEnd, atStart) && !atStart)
    setCursor(status, static_cast<int>(fieldEnd));
}

// The stored form decides what is written; kind matters only to recordNewMarkers at the end, so
// the two have to agree. The marks are written from front to back, with start and last noting the
// positions that the shift and the element lookup need.
bool KivoSectionEditor::insertCommandText(const KivoMarker *reference,
                                          const KivoString &storedForm, int kind) {
  const KivoMarker form(storedForm);
  if (!form.isOpen() && !form.isDisplay() && !form.isRepeat())
    return false;
  KivoStatus status;
  int before = -1;
  int start = -1;
  int last = -1;
  {
    // Optional, so that the edit can be closed and opened again in the middle of the block for a
    // picture. It ends with the block, before the new positions are measured.
    std::optional<KivoWordEdit> edit(std::in_place);
    placeInsertionPoint(reference, form.isOpen());
    // The first marker behind the new command, before it is written.
    before = firstCommentFrom(static_cast<int>(getSelectionStart()));
    if (form.isOpen()) {
      typeVisible("\r", 1);
      start = last = commentKeyword(markerStartKeyword(kMarkerOpen), storedForm);
      moveRightChars(1, 0);
    } else if (form.isDisplay()) {
      ::Field display(status, storedForm);
      if (!status.isOk()) {
        status.display();
        return false;
      }
      const KivoAttribute attribute = display.getAttribute();
      KivoString label = attribute.getAlias();
      label += ": ";
      typeVisible(label, 0);
      if (attribute.getType() == GRAPHIC) {
        // The document layer writes a picture field whole, with both its markers, at the
        // selection its own edit finds: the wizard's edit closes for it.
        start = static_cast<int>(getSelectionStart());
        edit.reset();
        KivoFieldElement picture(status, storedForm,
                                 proposedPictureSize(getMeasurementUnitName()));
        if (!status.isOk()) {
          status.display();
          return false;
        }
        edit.emplace();
        // The picture was written at start, so the next mark behind that position is taken as its
        // END, and the caret goes one character behind it.
        last = nextCommentPosition(start);
        setCursor(status, last + 1);
      } else {
        start = commentKeyword(markerStartKeyword(kMarkerDisplay), storedForm);
        KivoStatus described;
        typeVisible(display.describe(described), -1);
        colourSelection();
        last = commentKeyword(markerEndKeyword(kMarkerDisplay), storedForm);
      }
      typeVisible(" ", -1);
      colourSelection();
      // Collapses the selection to its end, so that the paragraph mark is typed behind the blue
      // space and does not replace it.
      setSelectionBounds(getSelectionEnd(), getSelectionEnd());
      typeVisible("\r", 0);
    } else {
      Replicator repeat(status, storedForm);
      typeVisible("\r", 1);
      // The four marks must nest and the outer ones must touch the inner ones, as recordNewMarkers
      // derives the MASTER positions from the REPEAT's. With the MASTER at 20 and the name
      // "Items", the REPEAT is at 21, "Items " fills 22 to 27, the REPEAT's END is at 28 and the
      // MASTER's END at 29.
      const KivoString masterText = masterTextOf(storedForm);
      commentKeyword(markerStartKeyword(kMarkerMaster), masterText);
      start = commentKeyword(markerStartKeyword(kMarkerRepeat), storedForm);
      KivoString label = repeat.getName();
      label += ' ';
      typeVisible(label, 0);
      commentKeyword(markerEndKeyword(kMarkerRepeat), storedForm);
      last = commentKeyword(markerEndKeyword(kMarkerMaster), masterText);
      moveRightChars(1, 0);
    }
  }
  // The mark that now follows the new command is the one that stood at before. If it was at 50 and
  // is now at 62, the marks behind moved by 12; without a mark behind there is nothing to shift.
  shift = before >= 0 ? nextCommentPosition(last) - before : 0;
  const KivoElement element = locateElement(status, start);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  return recordNewMarkers(element, kind);
}

// Runs in three steps: choose the place and note the first mark behind it, let the launcher's
// editor write the command there, then find the new element and measure. The marks behind must be
// noted first, since their old positions cannot be read after the edit.
bool KivoSectionEditor::runAdd(const KivoMarker *reference, int kind) {
  KivoCommandLauncher &launcher = sectionLauncher();
  KivoStatus status;
  const int referencePosition = reference ? reference->getPosition() : 0;
  // Without a reference the caret starts at 0, and placeInsertionPoint goes on from there.
  setCursor(status, referencePosition);
  shift = 0;
  targetShift = 0;
  betweenShift = 0;
  int before = -1;
  int selectAt = 0;
  int wrappedStart = -1;
  if (kind == kNodeOmit) {
    // The OMIT wraps the REPEAT whose MASTER END is the reference, line by line.
    const KivoMarker *masterStart = reference ? reference->getPartner() : nullptr;
    if (!masterStart)
      return false;
    // Kept as it was before anything is typed, so the shift worked out at the end also counts a
    // space added below.
    wrappedStart = masterStart->getPosition();
    bool behind = false;
    before = nextCommentPosition(reference->getPosition(), &behind);
    if (!behind)
      before = -1;
    int from = lineStartBefore(*masterStart);
    int to = lineEndAfter(*reference);
    // True when the MASTER mark opens its line and just one character follows the MASTER's END. A
    // space is then typed in front, and to grows by one because the typed character pushed the
    // range's end on.
    if (from == wrappedStart && to == reference->getPosition() + 2) {
      setCursor(status, from);
      typeVisible(" ", 0);
      ++to;
    }
    selectRange(status, from, to);
    selectAt = from;
  } else if (kind == kNodeOtherwise) {
    // From a REPEAT's start the place is behind the whole command: its END and the MASTER's END
    // touch, so with the REPEAT's END at 28 the answer is 30. From another marker it is the
    // character directly behind that mark.
    const bool fromStart = reference && reference->isRepeat() && reference->getEndFlag() == 0;
    const int at = !reference ? 0
                   : fromStart && reference->getPartner()
                       ? reference->getPartner()->getPosition() + 2
                       : reference->getPosition() + 1;
    setCursor(status, at);
    selectAt = at;
    before = firstCommentFrom(at);
  } else {
    placeInsertionPoint(reference, kind == kNodeOpen);
    selectAt = static_cast<int>(getSelectionStart());
    before = firstCommentFrom(selectAt);
  }

  registerActiveDocument();
  bool confirmed = false;
  KivoElement element;
  int recordAs = kind == kNodeOmit ? kNodeLimit : kind;
  {
    // The two scopes end in reverse order, the edit first and the mode after it, on the early
    // returns as well. Both are over before the shifts are measured.
    EditingMode mode(kEditorAddsCommand);
    KivoWordEdit edit(0, 1);
    switch (kind) {
    case kNodeOpen:
      confirmed = launcher.addOpenCommand(nullptr);
      break;
    case kNodeDisplay:
      confirmed = launcher.addDisplayCommand(nullptr);
      break;
    case kNodeRepeat:
      confirmed = launcher.addRepeatCommand(nullptr);
      break;
    case kNodeLimit:
      confirmed = launcher.addLimitCommand(nullptr);
      break;
    case kNodeOmit:
      confirmed = launcher.addOmitCommand();
      break;
    case kNodeOtherwise:
      confirmed = launcher.addOtherwiseCommand();
      break;
    default:
      return false;
    }
    if (!confirmed)
      return false;
    // A REPEAT's own mark stands one behind selectAt, because the MASTER's mark takes the first
    // position.
    element = locateElement(status, kind == kNodeRepeat ? selectAt + 1 : selectAt, true);
    if (!status.isOk()) {
      status.display();
      return false;
    }
  }
  const KivWordGenericKivoElement body = element.getWordElement(status);
  // The first mark behind the OMIT's start is the MASTER that was at wrappedStart. If that was 100
  // and is now 103, the wrapped markers move by 3, while targetShift is the whole way moved by the
  // marks behind the OMIT's END.
  if (kind == kNodeOmit) {
    // What was written in front of the REPEAT, and in all in front of the markers behind it.
    shift = nextCommentPosition(body.getStartPosition()) - wrappedStart;
    targetShift = before >= 0 ? nextCommentPosition(body.getEndPosition()) - before : 0;
  } else {
    // For a REPEAT the search starts at the MASTER's END, one behind its own, so that this new
    // mark is not taken for the old one that followed.
    const int end = body.getEndPosition() + (kind == kNodeRepeat ? 1 : 0);
    shift = before >= 0 ? nextCommentPosition(end) - before : 0;
  }
  return recordNewMarkers(element, recordAs);
}

bool KivoSectionEditor::addCommand(const KivoMarker *reference, int kind) {
  return runAdd(reference, kind);
}

// The start mark keeps its position through the edit, so the command can be found again at the
// same place and the change in length read from its END: from 80 to 95 gives a shift of 15. The
// MASTER pair around a REPEAT is not touched here; KivoSectionMarkerList::afterModify brings it up
// to date.
bool KivoSectionEditor::modifyCommand(KivoMarker *start, int openMode) {
  if (!start)
    return false;
  KivoCommandLauncher &launcher = sectionLauncher();
  KivoStatus status;
  const int at = start->getPosition();
  KivoElement element = locateElement(status, at, true);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  const bool isRepeat = element.isReplicator(status);
  const int endBefore = element.getWordElement(status).getEndPosition();
  setCursor(status, at + 1);
  registerActiveDocument();
  bool confirmed = false;
  {
    EditingMode mode(kEditorModifiesCommand);
    KivoWordEdit edit;
    if (element.isConnectorElement())
      confirmed = launcher.editOpenCommand(openMode, nullptr);
    else if (element.isFieldElement())
      confirmed = launcher.editDisplayCommand(nullptr);
    else if (isRepeat)
      confirmed = launcher.editRepeatCommand(nullptr);
    else
      confirmed = launcher.editLimitCommand(nullptr);
  }
  if (!confirmed)
    return false;
  // Located anew, since the text and the END read before the edit no longer describe the command.
  element = locateElement(status, at);
  const int endAfter = status.isOk() ? element.getWordElement(status).getEndPosition() : 0;
  const KivoString text = status.isOk() ? element.getCommandText(status) : KivoString();
  if (!status.isOk()) {
    status.display();
    return false;
  }
  shift = endAfter - endBefore;
  start->setText(text);
  // An OPEN is its own partner and has no END, so there is no second record to change.
  if (!start->isOpen() && start->getPartner() && start->getPartner() != start) {
    start->getPartner()->setText(text);
    start->getPartner()->setPosition(endAfter);
  }
  return true;
}

// Works on the start marker whichever side was given. A false with answer at -1 means that nothing
// was removed; a false with 0 or 1 means that the removal was confirmed and then failed.
bool KivoSectionEditor::deleteCommand(const KivoMarker *marker, int &answer) {
  answer = -1;
  if (!marker)
    return false;
  const KivoMarker *start =
      marker->getEndFlag() == 1 && marker->getPartner() ? marker->getPartner() : marker;
  const KivoMarker *end = start->getPartner() ? start->getPartner() : start;
  KivoStatus status;
  KivoElement element = locateElement(status, start->getPosition(), true);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  // A REPEAT has the MASTER marks directly outside its own, at start - 1 and end + 1. Widening the
  // search by one on each side finds the neighbours of the whole command.
  const int r = start->isRepeat() ? 1 : 0;
  bool hasPrevious = false;
  const int previous = previousCommentPosition(start->getPosition() - r, &hasPrevious);
  const int following = nextCommentPosition(end->getPosition() + r);
  KivoCommandLauncher &launcher = sectionLauncher();
  if (element.isConnectorElement())
    answer = launcher.confirmDeleteOpen(nullptr);
  else if (element.isFieldElement())
    answer = launcher.confirmDeleteDisplay(nullptr);
  else if (r)
    answer = launcher.confirmDeleteRepeat(nullptr);
  else
    answer = launcher.confirmDeleteLimit(nullptr);
  if (answer < 0)
    return false;
  {
    // The block closes the edit and restores smart cut and paste before the marks are searched
    // again.
    KivoWordEdit edit;
    PlainCutAndPaste plain;
    element.removeCommand(status, answer);
  }
  // Without a comment in front the first one left is the one that followed.
  const int firstBehind =
      hasPrevious ? nextCommentPosition(previous) : static_cast<int>(getFirstCommentPosition());
  // With the following mark at 60 before and at 25 after the removal, the shift is -35.
  // afterDelete does not use this figure when only the marks of a LIMIT or REPEAT were taken out,
  // because other marks can then remain in the region.
  shift = firstBehind - following;
  if (!status.isOk()) {
    status.display();
    return false;
  }
  return true;
}

// Turns both kinds of failure into false. The edit and the cut and paste setting are already back
// in order when a handler runs.
bool KivoSectionEditor::moveText(int from, int to, int at) {
  try {
    KivoWordEdit edit;
    PlainCutAndPaste plain;
    moveFormattedRange(from, to, at);
    return true;
  } catch (const host::com::ComError &) {
    return false;
  } catch (const KivoStatus &) {
    return false;
  }
}

// The three places are read before the move, and the shifts are derived from them by arithmetic
// instead of searching the document afterwards. The marker positions must therefore be up to date
// on entry.
bool KivoSectionEditor::moveCommandBelow(const KivoMarker *dragged, const KivoMarker *target) {
  if (!dragged || !target)
    return false;
  const KivoMarker &draggedEnd = dragged->getPartner() ? *dragged->getPartner() : *dragged;
  const KivoMarker &targetEnd = target->getPartner() ? *target->getPartner() : *target;
  const int from = lineStartBefore(*dragged);
  const int to = lineEndAfter(draggedEnd);
  const int at = lineEndAfter(targetEnd);
  // Moving down pulls everything passed, the target included, back by the length of the moved
  // text. With from 100, to 120 and at 150, the command moves by 30 and the others by -20.
  if (to < at) {
    shift = at - to;
    targetShift = betweenShift = from - to;
  } else {
    // Moving up leaves the target in place, as the text lands behind it, and pushes the commands
    // between on by the moved length.
    shift = at - from;
    targetShift = 0;
    betweenShift = to - from;
  }
  return moveText(from, to, at);
}

bool KivoSectionEditor::moveCommandAbove(const KivoMarker *dragged, const KivoMarker *target) {
  if (!dragged || !target)
    return false;
  const KivoMarker &draggedEnd = dragged->getPartner() ? *dragged->getPartner() : *dragged;
  const int from = lineStartBefore(*dragged);
  const int to = lineEndAfter(draggedEnd);
  const int at = lineStartBefore(*target);
  // The text lands in front of a target further down, so the cut and the insertion cancel out for
  // the target and only the commands between move back.
  if (from < at) {
    shift = at - to;
    targetShift = 0;
    betweenShift = from - to;
  } else {
    // Here the target itself is pushed on too. With from 150, to 170 and at 100, the command moves
    // by -50, and the target and the commands between by 20.
    shift = at - from;
    targetShift = betweenShift = to - from;
  }
  return moveText(from, to, at);
}

bool KivoSectionEditor::selectCommandAt(int position) {
  KivoStatus status;
  const KivoElement selected = locateElement(status, position, true);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  return true;
}

// Builds the records from the element as it now stands in the document, so text and positions are
// those Word holds and not those asked for. Nothing is recorded when the element cannot be read.
bool KivoSectionEditor::recordNewMarkers(const KivoElement &element, int kind) {
  KivoStatus status;
  const KivoString text = element.getCommandText(status);
  const KivWordGenericKivoElement body = element.getWordElement(status);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  const int start = body.getStartPosition();
  const int end = body.getEndPosition();
  const auto made = [](int position, int endFlag, const KivoString &markerText) {
    auto marker = std::make_unique<KivoMarker>(markerText);
    marker->setPosition(position);
    marker->setEndFlag(endFlag);
    return marker;
  };
  // Partners are plain pointers to the records. They stay valid when the caller takes the
  // unique_ptrs over, since that moves the ownership and not the markers.
  const auto pair = [](KivoMarker &a, KivoMarker &b) {
    a.setPartner(&b);
    b.setPartner(&a);
  };
  switch (kind) {
  case kNodeOpen:
    // An OPEN has no END and is made its own partner, the same convention that the structure check
    // of the marker list follows.
    startMarker = made(start, 0, text);
    startMarker->setPartner(startMarker.get());
    return true;
  case kNodeDisplay:
  case kNodeLimit:
  case kNodeOmit:
  case kNodeOtherwise:
    startMarker = made(start, 0, text);
    endMarker = made(end, 1, text);
    pair(*startMarker, *endMarker);
    return true;
  case kNodeRepeat:
    startMarker = made(start, 0, text);
    endMarker = made(end, 1, text);
    pair(*startMarker, *endMarker);
    // The MASTER marks touch the REPEAT's from outside, so their positions follow from start and
    // end without another search.
    masterStart = made(start - 1, 0, masterTextOf(text));
    masterEnd = made(end + 1, 1, masterTextOf(text));
    pair(*masterStart, *masterEnd);
    return true;
  default:
    return false;
  }
}
