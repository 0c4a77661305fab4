/*
 * Gives tests of element edits a readable picture of a document and ways to reach its markers,
 * which are Word comments recognised by their initials. The text helpers read the whole story and
 * replace control characters by printable ones. The element helpers move the selection or use a
 * comment's position and then ask the element code what is there. Comments are counted from 1
 * throughout, so an index means the same in each helper.
 */
#include "kivo/word/elements/element_edits_fixture.h"
#include "support/test_paths.h"

#include "host/word/interfaces/word_calls.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/element_lookup.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_marker.h"

#include <filesystem>

namespace kivo_test {

using namespace host::word::automation;
using kivo_automation::fromWord;

namespace {

ComPtr<Comment> commentAt(int index) {
  return wordGet(getActiveDocumentComments(), &Comments::Item, LONG{index});
}

std::string initialsOf(int index) {
  return fromWord(wordGet(commentAt(index), &Comment::get_Initial)).str();
}

// The position comes from the comment's reference, the place of its mark in the text, and not from
// the range that holds the comment's own words.
long markOf(int index) {
  return wordGet(wordGet(commentAt(index), &Comment::get_Reference), &Range::get_Start);
}

int commentCount() { return kivo_automation::guardedCount(getActiveDocumentComments()); }

// The n-th mark character gets the initials of comment n, so the text has to start at the
// beginning of the document with no mark left out. For example, A, a mark whose comment has the
// initials LIMIT, b and a paragraph end become A[LIMIT]b/.
std::string readable(const std::string &text) {
  std::string out;
  int comment = 0;
  for (const char c : text) {
    if (c == '\x05') {
      out += "[" + initialsOf(++comment) + "]";
    } else if (c == '\r') {
      out += '/';
    } else if (c == '\a') {
      out += '#';
    } else {
      out += c;
    }
  }
  return out;
}

} // namespace

std::string ElementEditTest::layout() {
  KivoWordEdit edit;
  return readable(getDocumentRangeText(0, storyEnd()).str());
}

// Unlike layout, this opens no edit around the reading and looks up no comments. Each character is
// replaced by exactly one other, so offsets in the string stay as they were.
std::string ElementEditTest::visibleText() {
  std::string text = getDocumentRangeText(0, storyEnd()).str();
  for (char &c : text) {
    c = c == '\x05' ? '^' : c == '\r' ? '/' : c == '\a' ? '#' : c;
  }
  return text;
}

// A text that is not found marks the test as failed and gives -1, because the search result is
// converted as it is.
long ElementEditTest::positionOf(const std::string &text) {
  KivoWordEdit edit;
  const std::size_t found = getDocumentRangeText(0, storyEnd()).str().find(text);
  EXPECT_NE(found, std::string::npos) << text;
  return static_cast<long>(found);
}

std::vector<std::string> ElementEditTest::markerTexts() {
  std::vector<std::string> texts;
  for (int i = 1; i <= commentCount(); ++i) {
    texts.push_back(
        initialsOf(i) + " " +
        fromWord(wordGet(wordGet(commentAt(i), &Comment::get_Range), &Range::get_Text)).str());
  }
  return texts;
}

ElementPtr ElementEditTest::selectionElement(long start, long end) {
  KivoStatus status;
  int kind = 0;
  // The selection has to be set first, since the element is looked up from it and not from the two
  // positions.
  select(start, end);
  ElementPtr element(getElementAtSelection(status, 1, 1, kind));
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return element;
}

ElementPtr ElementEditTest::elementAtMark(int index) {
  KivoWordEdit edit;
  KivoStatus status;
  ElementPtr element = elementFromStartAt(status, static_cast<int>(markOf(index)));
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  // An empty body rather than none: the test goes on to fail, not to crash.
  return element != nullptr ? std::move(element) : std::make_unique<KivWordGenericKivoElement>();
}

// Checks that each start marker finds an end marker of its own kind. End markers and those with
// the initials OPEN are skipped, as they are not looked up as starts.
void ElementEditTest::expectEveryMarkerPaired() {
  KivoWordEdit edit;
  for (int i = 1; i <= commentCount(); ++i) {
    const std::string initials = initialsOf(i);
    if (initials.starts_with("END") || initials == "OPEN") {
      continue;
    }
    KivoStatus status;
    // The cursor must stand at the mark before the marker can be read from the selection; the
    // search for the partner then goes out from that marker.
    setCursor(status, static_cast<int>(markOf(i)));
    KivoWordMarker start = commentMarkAtSelection(status);
    const KivoWordMarker end = start.findEndPartnerByKeyword(status);
    EXPECT_TRUE(status.isOk()) << initials << " " << i << ": " << status.getMessage();
    // Only the first three letters of the keyword count: for LIMIT the partner's text must begin
    // with [ENDLIM. Searching backwards from position 0 can match only at the very start, so 0
    // means a match.
    EXPECT_EQ(end.getReferenceText().str().rfind("[END" + initials.substr(0, 3), 0), 0u)
        << initials << " " << i << " pairs with " << end.getReferenceText().str();
  }
}

// Works on a copy in the temporary folder, so edits and saves do not reach the stored file. The
// copy fails if that name already exists there, so a test can open each template once.
void ElementEditTest::openStoredTemplate(const std::string &docxName) {
  const std::filesystem::path copy = folder_.path() / docxName;
  std::filesystem::copy_file(std::filesystem::path(KIVO_SOURCE_DIR) /
                                 "tests/kivo/word/elements/fixtures" / docxName,
                             copy);
  openDocument(copy.string(), 0);
  // Has to follow the opening, because it registers whichever document is active at that moment.
  registerActiveDocument();
}

} // namespace kivo_test
