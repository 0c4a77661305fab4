// The generated-document handle and the document free functions against the engine, with real
// files: opening by handle with and without the lock option, handle identity, the active
// document's handle, activation by handle, the saved selection and the document ids.
#include "kivo/word/elements/gen_doc.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_fixture.h"
#include "kivo/word/elements/document_ids.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/handle_fixture.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/saved_selection.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <cstdlib>
#include <functional>

namespace kivo_test {
namespace {

// Each test works on real files in the fixture's folder. Handles come from open() below or from
// the active document, and what they did is checked through the document map, the edit depth and
// the active document.
class GenDocHandle : public DocumentTest {
protected:
  // A handle opened on the file with the options (read-only, lock, 0, 1, 1, 0).
  static KivoGenDoc open(const std::string &path, int lock, int expectOpened) {
    KivoGenDoc document;
    KivoStatus status;
    // Neither 0 nor 1, so a call that leaves the flag unset fails the comparison below.
    int opened = -1;
    testing::internal::CaptureStdout();
    document.open(status, &opened, path, 0, lock, 0, 1, 1, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_EQ(opened, expectOpened);
    return document;
  }
  // Asks the document map by id and not the handle, so a lock set through one handle shows for
  // another handle of the same document.
  static int lockedInMap(const KivoGenDoc &document) {
    KivoStatus status;
    return documentForId(status, document.getDocumentId()).isLocked();
  }
};

TEST_F(GenDocHandle, OpensADocumentAndLocksItOnlyWhenAsked) {
  const std::string plan = makeClosedDocument("plan.docx", "Plan text");
  KivoGenDoc first = open(plan, 0, 1);
  EXPECT_EQ(lockedInMap(first), 0);
  // Opening without the lock option must leave no edit bracket open.
  EXPECT_EQ(wordEditDepth(), 0);
  KivoStatus status;
  EXPECT_EQ(first.getDocumentFilename(status).str(), plan);
  EXPECT_EQ(first.getAttribute4(), 1);
  EXPECT_EQ(first.getNameFlag(), 1);
  EXPECT_TRUE(first.isWordDocument());
  EXPECT_EQ(first.getBodyClassId(), KivoWordDocument::documentClassId());

  // Already open: found, not opened again, and locked by the lock option.
  KivoGenDoc second = open(plan, 1, 0);
  EXPECT_EQ(second.getDocumentId(), first.getDocumentId());
  EXPECT_EQ(lockedInMap(second), 1);
  // The lock holds one edit bracket, which is given back by unlockDocument(): the depth is 1 here
  // and 0 again after the unlock.
  EXPECT_EQ(wordEditDepth(), 1);
  // Handles are compared by identity and not by document, so the ids have to be compared to learn
  // whether two handles mean the same document. Two empty handles do count as equal.
  EXPECT_NE(first, second) << "two handles of one document are two handles";
  EXPECT_EQ(first, first);
  EXPECT_EQ(KivoGenDoc(), KivoGenDoc());

  // The whole document through the handle, from its first to its last character.
  const KivoElement whole = second.getHighestLevelElement(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(whole.getWordElement(status).getStartPosition(), 0);
  // "Plan text" has 9 characters, so the element ends before the closing paragraph mark.
  EXPECT_EQ(whole.getWordElement(status).getEndPosition(), 9);
  EXPECT_EQ(whole.getDocumentFilename(status).str(), plan);

  second.unlockDocument(status);
  EXPECT_EQ(wordEditDepth(), 0);
  // The text goes in behind the handle's back; close() has to save it all the same, which the
  // third opening shows.
  appendText(" more");
  second.close(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_FALSE(isDocumentOpen(plan));

  // Opened by this call with the lock option: locked as well.
  KivoGenDoc third = open(plan, 1, 1);
  EXPECT_EQ(activeText(), "Plan text more\r") << "the close saved the change";
  EXPECT_EQ(lockedInMap(third), 1);
  // The lock's edit bracket is given back before the document goes.
  third.unlockDocument(status);
  third.closeWithoutSaving(status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
}

TEST_F(GenDocHandle, AFailedOpenReportsWhyAndKeepsNoDocument) {
  KivoGenDoc document;
  KivoStatus status;
  int opened = -1;
  const std::string missing = (folder_.path() / "missing.docx").string();
  // The lock option is set on purpose: a failed open must not take the lock that was asked for.
  document.open(status, &opened, missing, 0, 1, 0, 1, 1, 0);
  EXPECT_EQ(status.getCode(), 8);
  // The path follows the message after a blank, so the user learns which file could not be opened.
  EXPECT_EQ(status.getMessage().str(), messageText(kMsgWordCannotOpenDocument) + " " + missing);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(document.getDocumentId(), 0);
  EXPECT_EQ(wordEditDepth(), 0) << "nothing to lock";
}

TEST_F(GenDocHandle, AnEmptyHandleSaysThereIsNoDocument) {
  KivoGenDoc empty;
  const KivoStatus noDocument(13, kMsgDocumentHandleEmpty);
  // Without this check, a missing message text would let the comparisons below pass on two empty
  // messages.
  ASSERT_FALSE(noDocument.getMessage().isEmpty());
  // The calls sit in a table of functions so that one loop can check that they all refuse in the
  // same way. Those with a result also check that it is empty.
  const std::vector<std::pair<const char *, std::function<void(KivoStatus &)>>> cases = {
      {"save", [&](KivoStatus &s) { empty.save(s); }},
      {"rename", [&](KivoStatus &s) { empty.rename(s, "x.docx", 0); }},
      {"close", [&](KivoStatus &s) { empty.close(s); }},
      {"closeWithoutSaving", [&](KivoStatus &s) { empty.closeWithoutSaving(s); }},
      {"lockDocument", [&](KivoStatus &s) { empty.lockDocument(s); }},
      {"unlockDocument", [&](KivoStatus &s) { empty.unlockDocument(s); }},
      {"trackRevisions", [&](KivoStatus &s) { empty.trackRevisions(s); }},
      {"getHighestLevelElement",
       [&](KivoStatus &s) { EXPECT_TRUE(empty.getHighestLevelElement(s).isNull()); }},
      {"getDocumentFilename",
       [&](KivoStatus &s) { EXPECT_EQ(empty.getDocumentFilename(s).str(), ""); }},
      {"createPrintableBook", [&](KivoStatus &s) { empty.createPrintableBook(s); }},
  };
  for (const auto &[what, call] : cases) {
    // A fresh status for each call; a shared one would still hold the previous error and hide a
    // call that reports nothing.
    KivoStatus status;
    call(status);
    EXPECT_EQ(status, noDocument) << what;
  }
  EXPECT_EQ(empty.getDocumentId(), 0);
  EXPECT_EQ(empty.getAttribute1(), 0);
  EXPECT_FALSE(empty.isWordDocument());
  EXPECT_EQ(empty.getBodyClassId(), nullClassId());
  KivoStatus status;
  EXPECT_TRUE(empty.getWordDocument(status).isNull());
  // The same message as in the table above but with code 59 in place of 13, so this call is
  // checked apart.
  EXPECT_EQ(status, KivoStatus(59, kMsgDocumentHandleEmpty));

  // A body that is no document body makes no handle, and is no error.
  const KivWordGenericKivoElement element;
  KivoStatus untouched;
  const KivoGenDoc fromElement(untouched, element);
  EXPECT_TRUE(untouched.isOk());
  EXPECT_FALSE(fromElement.isWordDocument());

  // Assigning an empty handle empties a full one; assigning a handle to itself keeps it.
  KivoGenDoc full = currentGenDoc(status);
  ASSERT_TRUE(full.isWordDocument());
  const KivoGenDoc &same = full;
  // The alias makes this a self-assignment: an operator that emptied its target first would lose
  // the document here.
  full = same;
  EXPECT_TRUE(full.isWordDocument());
  full = empty;
  EXPECT_FALSE(full.isWordDocument());
}

TEST_F(GenDocHandle, RegisteringAHandleActivatesItsDocument) {
  const std::string plan = makeClosedDocument("plan.docx", "Plan");
  const std::string other = makeClosedDocument("other.docx", "Other");
  const KivoGenDoc planDocument = open(plan, 0, 1);
  const KivoGenDoc otherDocument = open(other, 0, 1);
  // The document opened last is the active one, so making "plan.docx" active below is a real
  // change.
  EXPECT_EQ(activeName(), other);
  KivoStatus status;
  registerGenDoc(status, planDocument);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(activeName(), plan);

  KivoStatus current;
  const KivoGenDoc active = currentGenDoc(current);
  // The ids are compared because two handles of one document are not equal.
  EXPECT_EQ(active.getDocumentId(), planDocument.getDocumentId());
  KivoStatus byId;
  EXPECT_EQ(genDocFromId(byId, otherDocument.getDocumentId()).getDocumentFilename(byId).str(),
            other);
  EXPECT_TRUE(isDocumentOpen(other));
  EXPECT_FALSE(isDocumentOpen(""));
  EXPECT_FALSE(isDocumentOpen((folder_.path() / "never.docx").string()));

  KivoStatus unknown;
  // Ids count up from 1, so 9999 is far beyond those that this run has drawn. The answer is an
  // empty handle with an error.
  EXPECT_FALSE(genDocFromId(unknown, 9999).isWordDocument());
  EXPECT_EQ(unknown, KivoStatus(4, kMsgDocumentIdUnknown));

  KivoStatus refused;
  registerGenDoc(refused, KivoGenDoc());
  EXPECT_EQ(refused.getCode(), 13);
  // The status joins two messages with "; ": what could not be done, then the reason.
  EXPECT_EQ(refused.getMessage().str(), messageText(kMsgDocumentCannotBeActivated) + "; " +
                                            messageText(kMsgHandleHoldsNoDocument));
  // A refused registration must leave the active document as it was.
  EXPECT_EQ(activeName(), plan);
}

TEST_F(GenDocHandle, ADocumentWithoutANameHasNoHandle) {
  addNewDocument();
  KivoStatus status;
  const KivoGenDoc none = currentGenDoc(status);
  EXPECT_FALSE(none.isWordDocument()) << "a new document is not registered";
}

TEST_F(GenDocHandle, TheSavedSelectionComesBack) {
  appendText("Some text to select");
  KivoStatus status;
  // "Some " takes 5 characters, so 5 to 9 selects "text".
  selectRange(status, 5, 9);
  saveSelection(status);
  // Moves the selection away, since otherwise a restore that does nothing would pass.
  selectRange(status, 0, 0);
  restoreSelection(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(selectionStart(), 5);
  EXPECT_EQ(selectionEnd(), 9);
}

TEST_F(GenDocHandle, WordNamesItselfAndRefusedCallsOnlyWriteALine) {
  EXPECT_EQ(getWordApplicationName().str(), readApplicationName().str());
  EXPECT_FALSE(getWordApplicationName().isEmpty());
  EXPECT_EQ(getWordApplicationVersion().str(), readApplicationVersion().str());

  KivoStatus status;
  KivoGenDoc active = currentGenDoc(status);
  ASSERT_TRUE(active.isWordDocument()) << status.getMessage();
  const std::string before = activeText();
  testing::internal::CaptureStdout();
  // On a handle with a document this writes its line and leaves the status ok, whereas an empty
  // handle answers with an error.
  active.createPrintableBook(status);
  active.dumpImage();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Unauthorized call to KGD::createPrintableBook\n"
            "Unauthorized call to KivoGenDoc::dumpImage()\n");
  EXPECT_TRUE(status.isOk());
  // Neither refused call may touch the document's text.
  EXPECT_EQ(activeText(), before);
}

// Ids are drawn from one counter for the program's run, so the first one is seen in a fresh
// program: the test re-runs itself in a child process for that.
TEST(DocumentIds, StartAtOneAndCountUp) {
  // The "threadsafe" style starts the program anew for the child, while the "fast" style may just
  // fork it and would carry over a counter that earlier tests have moved on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The ids are drawn inside the statement because only that part runs in the child and ends it.
  // The result comes back as the exit code, 0 when the ids were 1 and 2.
  EXPECT_EXIT(
      {
        const int first = nextDocumentId();
        const int second = nextDocumentId();
        std::exit(first == 1 && second == 2 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kivo_test
