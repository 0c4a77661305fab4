// The document body against the engine, with real files: opening (and finding a document
// already open), locking, saving, renaming, closing, revision tracking and the constructors.
#include "kivo/word/elements/word_document.h"

#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/elements/document_fixture.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/services/word_edit_bracket.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace kivo_test {
namespace {

// Takes the document body through open, lock, edit, save, rename and close on real files, and
// through the errors of a body without a document. Three states have to agree: the body in hand,
// the one the document map keeps under its id, and the document in the engine. Opening enters the
// document in the map, locking opens one word edit, and closing ends that edit, empties the body
// and takes the map entry out. A body acts on its own document even while another is active, which
// is why several tests make a second one active first.
class WordDocumentBody : public DocumentTest {
protected:
  // Opens the file through a new body with the options (read-only, lock, 0, 1, 1, 0).
  KivoWordDocument open(const std::string &path, int readOnly = 0, int lock = 0) {
    KivoWordDocument body;
    KivoStatus status;
    // -1 is neither of open's answers (1 for a document newly opened, 0 for one already
    // registered), so the check for 1 shows that open wrote the value.
    int opened = -1;
    body.open(status, &opened, path, readOnly, lock, 0, 1, 1, 0);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_EQ(opened, 1);
    return body;
  }
  // The body as the map keeps it.
  static KivoWordDocument registered(const KivoWordDocument &body) {
    // Goes by the id, so the result shows whether a change made through one body has reached the
    // map too.
    KivoStatus status;
    return documentForId(status, body.getDocumentId());
  }
};

std::string message(KivoMessageId id) { return loadString(id).str(); }

TEST_F(WordDocumentBody, OpensLocksSavesAndClosesARealFile) {
  const std::string path = makeClosedDocument("plan.docx", "Plan text");
  KivoWordDocument body = open(path);
  EXPECT_EQ(activeName(), path);
  EXPECT_EQ(body.getFullFileName().str(), path);
  EXPECT_EQ(body.hasReadName(), 1);
  // The six words are the options in the order open takes them: read-only 0, lock 0, then 0, 1, 1,
  // 0.
  EXPECT_EQ(body.getAttributeWords(), (KivoAttributeWords{{0, 0, 0, 1, 1, 0}}));
  EXPECT_EQ(registered(body).getFullFileName().str(), path);

  KivoStatus status;
  body.lockDocument(status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(wordEditDepth(), 1);
  EXPECT_EQ(registered(body).isLocked(), 1);
  appendText(" changed");
  EXPECT_EQ(body.hasUnsavedChanges(), 1);

  // The document is changed and still locked, so this one call has to save, unlock, close and
  // empty the body. The reopening below proves the save.
  body.close(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(wordEditDepth(), 0) << "closing unlocks";
  EXPECT_TRUE(body.isNull());
  KivoStatus lookup;
  EXPECT_TRUE(documentForName(lookup, path).isNull());

  // The change was saved before the close.
  KivoWordDocument again = open(path);
  EXPECT_EQ(activeText(), "Plan text changed\r");
  again.closeWithoutSaving(status);
}

TEST_F(WordDocumentBody, AnEarlierFailedWordCommandDoesNotFailLaterSteps) {
  const std::string path = makeClosedDocument("plan.docx", "Plan");
  // Plants a failed result that belongs to no call made here; open must not report it as its own.
  setWordLastResult(7);
  KivoWordDocument body = open(path);
  appendText(" changed");
  KivoStatus status;
  // The 7 is planted again before each step, as the step before may have replaced it. close comes
  // last because it empties the body the other two need.
  for (auto step :
       {&KivoWordDocument::trackRevisions, &KivoWordDocument::save, &KivoWordDocument::close}) {
    setWordLastResult(7);
    (body.*step)(status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
  }
  EXPECT_NE(activeName(), path);
}

TEST_F(WordDocumentBody, OpeningADocumentAlreadyRegisteredFindsIt) {
  const std::string path = makeClosedDocument("plan.docx", "Plan");
  KivoWordDocument first = open(path);

  KivoWordDocument second;
  KivoStatus status;
  int opened = -1;
  testing::internal::CaptureStdout();
  second.open(status, &opened, path, 0, 1, 0, 1, 1, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Open requested: " + path + " (already open)\n");
  EXPECT_TRUE(status.isOk());
  // 0 says the document was found and not opened again. The second body gets the same id, and its
  // lock option still takes effect.
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(second.getDocumentId(), first.getDocumentId());
  EXPECT_EQ(second.isLocked(), 1) << "the lock option still locks";
  // The second body set the lock, yet it is found through the first one's id: the lock belongs to
  // the registered document and not to a single body.
  EXPECT_EQ(registered(first).isLocked(), 1);

  // Locked already: the lock option of a third open leaves it so, with the one edit open.
  KivoWordDocument third;
  // Captured only to keep the notice out of the test's output; its text was checked above.
  testing::internal::CaptureStdout();
  third.open(status, &opened, path, 0, 1, 0, 1, 1, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(third.isLocked(), 1);
  EXPECT_EQ(wordEditDepth(), 1);
  // The second open set the lock, and unlocking through the third body ends the one edit. Locks
  // are not counted per opener.
  third.unlockDocument(status);
  EXPECT_EQ(wordEditDepth(), 0);
}

TEST_F(WordDocumentBody, LockingTwiceAndUnlockingOnceLeavesItUnlocked) {
  KivoWordDocument body = open(makeClosedDocument("plan.docx", "Plan"));
  KivoStatus status;
  body.lockDocument(status);
  // Locking shows field codes and turns pagination and background saving off. The unlock below has
  // to put all three back.
  EXPECT_TRUE(engine().activeDocument().window.view.showFieldCodes);
  EXPECT_FALSE(engine().options.pagination);
  EXPECT_FALSE(engine().options.backgroundSave);
  // A second lock opens no further edit. If it did, the single unlock below would leave the depth
  // at 1.
  body.lockDocument(status);
  EXPECT_EQ(wordEditDepth(), 1);

  body.unlockDocument(status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(body.isLocked(), 0);
  EXPECT_EQ(registered(body).isLocked(), 0);
  EXPECT_EQ(wordEditDepth(), 0);
  EXPECT_FALSE(engine().activeDocument().window.view.showFieldCodes);
  EXPECT_TRUE(engine().options.pagination);
  EXPECT_TRUE(engine().options.backgroundSave);
  // Unlocking what is not locked does nothing: the depth stays at 0 and does not drop below it.
  body.unlockDocument(status);
  EXPECT_EQ(wordEditDepth(), 0);
}

TEST_F(WordDocumentBody, AReadOnlyDocumentIsNeitherSavedNorLocked) {
  const std::string path = makeClosedDocument("plan.docx", "Plan");
  const std::string before = readFile(path);
  KivoWordDocument body = open(path, 1);
  EXPECT_EQ(body.isReadOnly(), 1);
  // The open document takes changes although it is read-only, which gives save and close something
  // to refuse.
  appendText(" changed");

  KivoStatus status;
  body.save(status);
  EXPECT_EQ(status.getCode(), 3);
  // The message has three parts: that the document cannot be saved, its path in quotes, and the
  // reason.
  EXPECT_EQ(status.getMessage().str(), message(kMsgDocumentCannotBeSaved) + " \"" + path + "\"; " +
                                           message(kMsgDocumentReadOnly));
  EXPECT_EQ(readFile(path), before) << "nothing written";

  // Each call gets its own status, so one failure cannot pass for the next. A refused lock must
  // leave no edit open, which the depth of 0 confirms.
  KivoStatus locking;
  body.lockDocument(locking);
  EXPECT_EQ(locking, KivoStatus(63, kMsgDocumentReadOnly));
  KivoStatus tracking;
  body.trackRevisions(tracking);
  EXPECT_EQ(tracking, KivoStatus(63, kMsgDocumentReadOnly));
  EXPECT_EQ(wordEditDepth(), 0);

  // With changes it cannot save, the document stays open rather than losing them.
  KivoStatus closing;
  // close has to save the change first and passes on the failed save's code 3. closeWithoutSaving
  // is the way to let such a document go.
  body.close(closing);
  EXPECT_EQ(closing.getCode(), 3);
  EXPECT_EQ(activeName(), path);
  EXPECT_EQ(readFile(path), before);
  KivoStatus discarding;
  body.closeWithoutSaving(discarding);
  EXPECT_TRUE(discarding.isOk());
  EXPECT_NE(activeName(), path);
}

TEST_F(WordDocumentBody, SavingSavesItsOwnDocumentWhicheverIsActive) {
  const std::string plan = makeClosedDocument("plan.docx", "Plan");
  KivoWordDocument body = open(plan);
  appendText(" changed");
  // The second document becomes active and has unsaved text, so saving whatever is active would
  // write to the wrong file.
  const std::string other = makeDocument("other.docx", "Other");
  appendText(" unsaved");
  const std::string otherBefore = readFile(other);

  KivoStatus status;
  body.save(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(activeName(), plan);
  // This is the free function, which asks about the active document. It speaks for plan.docx
  // because the save has made that one active.
  EXPECT_EQ(hasUnsavedChanges(), 0);
  EXPECT_EQ(readFile(other), otherBefore);
}

TEST_F(WordDocumentBody, ClosingWithoutChangesDoesNotSave) {
  const std::string path = makeClosedDocument("plan.docx", "Plan");
  KivoWordDocument body = open(path);
  // With the file gone from the disk, a needless save would give itself away by writing it again.
  fs::remove(path);
  KivoStatus status;
  body.close(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(WordDocumentBody, ClosingWithoutSavingForgetsTheDocument) {
  const std::string path = makeClosedDocument("plan.docx", "Plan");
  const std::string before = readFile(path);
  KivoWordDocument body = open(path);
  // Read before the close, because the close empties the body.
  const int id = body.getDocumentId();
  appendText(" changed");
  KivoStatus status;
  body.closeWithoutSaving(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_TRUE(body.isNull());
  EXPECT_EQ(readFile(path), before);
  KivoStatus lookup;
  EXPECT_TRUE(documentForId(lookup, id).isNull());
  EXPECT_TRUE(documentForName(lookup, path).isNull());
}

TEST_F(WordDocumentBody, NameIsReadFromItsOwnDocument) {
  const std::string plan = makeClosedDocument("plan.docx", "Plan");
  KivoWordDocument body = open(plan);
  // other.docx is active from here on, so a refresh that asked for the active document's name
  // would return the wrong one.
  makeDocument("other.docx", "Other");
  KivoStatus status;
  body.refreshName(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(body.getFullFileName().str(), plan);
}

TEST_F(WordDocumentBody, RenamingFollowsASaveUnderANewName) {
  const std::string plan = makeClosedDocument("plan.docx", "Plan");
  KivoWordDocument body = open(plan);
  const std::string report = (folder_.path() / "report.docx").string();
  ASSERT_TRUE(saveActiveDocumentAs(report, 0).isOk());

  KivoStatus status;
  // Word has already saved under the new name. rename carries that name into the body and the map:
  // the old name finds nothing, the new one finds the same id as before.
  body.rename(status, report, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(body.getFullFileName().str(), report);
  EXPECT_TRUE(documentForName(status, plan).isNull());
  EXPECT_EQ(documentForName(status, report).getDocumentId(), body.getDocumentId());
  EXPECT_EQ(documentNameForId(status, body.getDocumentId()).str(), report);
}

TEST_F(WordDocumentBody, RevisionTrackingIsSwitchedOnInWord) {
  KivoWordDocument body = open(makeClosedDocument("plan.docx", "Plan"));
  KivoStatus status;
  body.trackRevisions(status);
  EXPECT_TRUE(status.isOk());
  // -1 is Word's value for true, while the body's own flag is 1.
  EXPECT_EQ(getTrackRevisions(), -1);
  EXPECT_EQ(registered(body).isTrackingRevisions(), 1);
}

TEST_F(WordDocumentBody, OpenFileCopiesTheSourceOnlyWhenTheFileIsMissing) {
  const std::string source = makeClosedDocument("source.docx", "Source");
  const std::string target = (folder_.path() / "target.docx").string();
  KivoWordDocument body;
  KivoStatus status;
  // target.docx does not exist yet, so the source is copied there and the copy opened. The
  // existing file further down is opened with its own text and not overwritten.
  body.openFile(status, source, target, 0, 0, 0, 1, 1, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(activeName(), target);
  EXPECT_EQ(activeText(), "Source\r");
  body.closeWithoutSaving(status);

  const std::string existing = makeClosedDocument("existing.docx", "Existing");
  body.openFile(status, source, existing, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(activeText(), "Existing\r");
  body.closeWithoutSaving(status);

  // Neither the source nor the target exists, so there is nothing to copy or open, and the body
  // stays empty.
  body.openFile(status, (folder_.path() / "missing.docx").string(),
                (folder_.path() / "new.docx").string(), 0, 0, 0, 1, 1, 0);
  EXPECT_TRUE(status.isError());
  EXPECT_TRUE(body.isNull());
}

TEST_F(WordDocumentBody, FailuresWithoutADocument) {
  const std::string missing = (folder_.path() / "missing.docx").string();
  struct Case {
    const char *what;
    void (*run)(KivoWordDocument &, KivoStatus &, const std::string &);
    KivoStatus expected;
  };
  // This failure names the file after the message, so the expected status is put together the same
  // way: text, a space, the path.
  KivoStatus notOpened(8, kMsgWordCannotOpenDocument);
  notOpened.appendMessage(" ");
  notOpened.appendMessage(missing);
  // The lambdas capture nothing and so convert to plain function pointers, which lets calls with
  // different arguments share one table. Code 4 stands for a missing name or nothing to edit, 5
  // for nothing to save, rename or close, 8 for a file Word cannot open, and 12 for the name
  // refresh and the whole-document element.
  const std::vector<Case> cases = {
      {"open of no name",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &) {
         int opened = 0;
         b.open(s, &opened, "", 0, 0, 0, 1, 1, 0);
       },
       KivoStatus(4, kMsgFileRecordWithoutName)},
      {"open of a missing file",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &name) {
         int opened = 0;
         b.open(s, &opened, name, 0, 0, 0, 1, 1, 0);
       },
       notOpened},
      {"save", [](KivoWordDocument &b, KivoStatus &s, const std::string &) { b.save(s); },
       KivoStatus(5, kMsgNoDocumentToSave)},
      {"rename",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &name) { b.rename(s, name, 0); },
       KivoStatus(5, kMsgNoDocumentToSave)},
      {"close", [](KivoWordDocument &b, KivoStatus &s, const std::string &) { b.close(s); },
       KivoStatus(5, kMsgNoDocumentToSave)},
      {"close without saving",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &) { b.closeWithoutSaving(s); },
       KivoStatus(5, kMsgNoDocumentToSave)},
      {"lock", [](KivoWordDocument &b, KivoStatus &s, const std::string &) { b.lockDocument(s); },
       KivoStatus(4, kMsgNoDocumentToEdit)},
      {"track revisions",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &) { b.trackRevisions(s); },
       KivoStatus(4, kMsgNoDocumentToEdit)},
      {"name refresh",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &) { b.refreshName(s); },
       KivoStatus(12, kMsgNameRefreshWithoutDocument)},
      {"whole-document element",
       [](KivoWordDocument &b, KivoStatus &s, const std::string &) {
         EXPECT_EQ(b.getHighestLevelElement(s), nullptr);
       },
       KivoStatus(12, kMsgWholeDocumentElementFailed)},
  };
  for (const Case &row : cases) {
    // A new body and status for each row keep one failure from affecting the next. The body must
    // still be empty after the call.
    KivoWordDocument body;
    KivoStatus status;
    row.run(body, status, missing);
    EXPECT_EQ(status, row.expected) << row.what << ": " << status.getMessage();
    EXPECT_TRUE(body.isNull()) << row.what;
  }
}

TEST_F(WordDocumentBody, ConstructionFromOtherBodies) {
  const std::string plan = makeClosedDocument("plan.docx", "Plan");
  KivoWordDocument opened = open(plan);

  KivoStatus status;
  // Given only a status, the constructor takes the active document and arrives at the registered
  // one, with the same id.
  KivoWordDocument active(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(active.getDocumentId(), opened.getDocumentId());
  EXPECT_EQ(active, opened);

  KivoWordDocument byId(status, opened.getDocumentId());
  EXPECT_EQ(byId.getFullFileName().str(), plan);
  // The options come back with the id, so the map holds more than a name.
  EXPECT_EQ(byId.getAttributeWords(), (KivoAttributeWords{{0, 0, 0, 1, 1, 0}}));

  KivoWordDocument copy(status, static_cast<const KivoWordObject *>(&opened));
  EXPECT_EQ(copy.getDocumentId(), opened.getDocumentId());

  KivoStatus fromNothing;
  // A document is active at this point, yet a null object gives an empty body and code 12; there
  // is no fallback to the active document.
  EXPECT_TRUE(KivoWordDocument(fromNothing, nullptr).isNull());
  EXPECT_EQ(fromNothing, KivoStatus(12, kMsgNoDocumentObject));

  // In C++ this is a KivoWordDocument, but it answers with the null class id. The constructor goes
  // by classId() and not by the C++ type, so it refuses the object.
  struct Stranger : KivoWordDocument {
    KivoClassId classId() const override { return nullClassId(); }
  } stranger;
  KivoStatus fromStranger;
  EXPECT_TRUE(KivoWordDocument(fromStranger, &stranger).isNull());
  EXPECT_EQ(fromStranger, KivoStatus(12, kMsgNotWordDocument));

  // A document's heading is its full path. Selecting a document body is not supported, and the
  // status says so.
  EXPECT_EQ(opened.doHeading(status).str(), plan);
  KivoStatus selecting;
  opened.select(selecting, 1);
  EXPECT_EQ(selecting, notImplementedStatus());
}

} // namespace
} // namespace kivo_test
