// Activating a registered document by id through the C API's window cycling, and saving under a
// name with the overwrite question answered by script.
#include "kivo/word/elements/document_activation.h"

#include "host/ui/message_box_script.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/elements/confirm_overwrite.h"
#include "kivo/word/elements/document_fixture.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_window_lock.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kivo_test {
namespace {

class DocumentActivation : public DocumentTest {
protected:
  // Binds the path under an id the test picks, so that it can name the document by a known number
  // later. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  int registerAs(const std::string &path, int id) {
    KivoStatus status;
    bindDocumentName(status, path, id);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    return id;
  }
};

// Builds the expected status from the same message parts instead of fixed wording: the general
// sentence, "; ", the reason and the closing text. With the reason that no window shows the
// document and "!", this gives the sentence spelled out in FailuresSayWhy.
KivoStatus notActivated(KivoMessageId reason, const char *end) {
  KivoStatus status(13, kMsgDocumentCannotBeActivated);
  status.appendMessage("; ");
  status.appendMessage(reason);
  status.appendMessage(end);
  return status;
}

TEST_F(DocumentActivation, CyclesWordsWindowsToTheDocumentOfTheId) {
  const int a = registerAs(makeDocument("a.docx", "A"), 31);
  const int b = registerAs(makeDocument("b.docx", "B"), 32);
  const int c = registerAs(makeDocument("c.docx", "C"), 33);
  // The last document made, c, is active at the start, so the first step already has to change
  // windows. The repeated b covers asking for the document that is active already, and ending on a
  // sets up the check after the loop.
  for (int id : {a, c, b, b, a}) {
    KivoStatus status;
    activateDocumentById(status, id);
    ASSERT_TRUE(status.isOk()) << id << ": " << status.getMessage();
    KivoStatus lookup;
    EXPECT_EQ(activeName(), documentNameForId(lookup, id).str());
    EXPECT_EQ(isWordWindowLocked(), 0) << "the window is repainted again";
  }
  const std::vector<int> cycled = dispatcher_.commandNumbers();
  // Looks only for the presence of both commands somewhere in the run, since how often each is
  // sent depends on the order of the windows.
  EXPECT_NE(std::find(cycled.begin(), cycled.end(), 32826), cycled.end());
  EXPECT_NE(std::find(cycled.begin(), cycled.end(), 22), cycled.end());
  // Already active: no window is cycled.
  KivoStatus status;
  const std::size_t commands = dispatcher_.calls().size();
  activateDocumentById(status, a);
  EXPECT_EQ(dispatcher_.calls().size(), commands);
}

TEST_F(DocumentActivation, FailuresSayWhy) {
  const std::string path = makeDocument("a.docx", "A");
  const int id = registerAs(path, 41);
  // Closing the document in Word leaves its entry in the map. Id 41 therefore still leads to a
  // name, and the search fails later, for want of a window.
  closeActiveDocument(0);

  KivoStatus gone;
  activateDocumentById(gone, id);
  EXPECT_EQ(gone, notActivated(kMsgNoWindowShowsDocument, "!"));
  EXPECT_EQ(gone.getMessage().str(), "The document cannot be made the active one; no Word window "
                                     "shows it!");

  KivoStatus none;
  activateDocumentById(none, 0);
  EXPECT_EQ(none, notActivated(kMsgNoDocumentGiven, ""));

  // An id that was never bound gives code 4, as the map's own lookups do, and not the 13 of a
  // document that is known but cannot be activated.
  KivoStatus unknown;
  activateDocumentById(unknown, 999);
  EXPECT_EQ(unknown.getCode(), 4);
}

TEST_F(DocumentActivation, AFailedWindowCommandIsReported) {
  const int a = registerAs(makeDocument("a.docx", "A"), 51);
  // Making b second leaves it active, so activating a has to send the window command that the
  // responder spoils.
  makeDocument("b.docx", "B");
  // Word moves to the next window and then reports a failure of the command.
  dispatcher_.respond([](const RecordedCommand &call, WordCommandOperand *arguments,
                         WordCommandOperand *result) -> short {
    // The engine carries out the command first and only the returned status is replaced by 7. The
    // window has thus really moved, and the failure must still be reported, with the 7 in its
    // text.
    short answer = answerFromWord(call, arguments, result);
    return call.command == 22 ? short{7} : answer;
  });
  KivoStatus status;
  activateDocumentById(status, a);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(status.getMessage().str(), "Last Word error was #7");
}

TEST_F(DocumentActivation, TheLockOfAnOpenEditOutlastsTheCycling) {
  const int a = registerAs(makeDocument("a.docx", "A"), 61);
  makeDocument("b.docx", "B");
  // The open edit holds a window lock of its own. Activation may give back only what it took, so
  // the lock must still read 1 afterwards; endWordEdit then closes the edit begun here.
  beginWordEdit();
  KivoStatus status;
  activateDocumentById(status, a);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(isWordWindowLocked(), 1);
  endWordEdit(0, 0);
}

using ConfirmOverwrite = DocumentTest;

TEST_F(ConfirmOverwrite, AsksBeforeReplacingAFileAndSavesOnlyOnYes) {
  appendText("Report");
  const fs::path existing = folder_.write("report.docx", "earlier report");
  struct Case {
    int button;
    bool saved;
  };
  // The answers are No (7), Cancel (2) and Yes (6). Yes has to come last because it replaces the
  // file, and the other two rows need the earlier text still in place to show that nothing was
  // written.
  for (Case row : {Case{7, false}, Case{2, false}, Case{6, true}}) {
    // Clears the boxes of the previous round, so that the count of one holds for each row by
    // itself.
    host::ui::ResetMessageBoxes();
    host::ui::ScriptAnswerForMessage(kMsgDocumentAlreadyExists, row.button);
    KivoStatus status;
    EXPECT_EQ(confirmOverwrite(existing.string(), status, 1), row.button);
    EXPECT_TRUE(status.isOk());
    ASSERT_EQ(host::ui::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(host::ui::ShownMessageBoxes()[0].text,
              loadString(kMsgDocumentAlreadyExists, existing.string()).str());
    EXPECT_EQ(readFile(existing) != "earlier report", row.saved) << row.button;
  }
  EXPECT_EQ(activeName(), existing.string());
}

TEST_F(ConfirmOverwrite, ANewFileOrNoQuestionSavesAtOnce) {
  appendText("Report");
  const fs::path fresh = folder_.path() / "fresh.docx";
  KivoStatus status;
  // Without a question the answer is still 6, the same as Yes, so a caller can test one value to
  // learn that the save went ahead.
  EXPECT_EQ(confirmOverwrite(fresh.string(), status, 1), 6);
  EXPECT_TRUE(status.isOk());
  EXPECT_TRUE(fs::exists(fresh));

  const fs::path existing = folder_.write("existing.docx", "earlier report");
  // The last argument 0 turns the question off, so the existing file is replaced without a box.
  EXPECT_EQ(confirmOverwrite(existing.string(), status, 0), 6);
  EXPECT_NE(readFile(existing), "earlier report");
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
}

TEST_F(ConfirmOverwrite, AFileThatCannotBeExaminedIsNotWritten) {
  appendText("Report");
  // The name leads through a plain file as if it were a folder, so looking it up fails with an
  // error instead of reporting a missing file. The answer is then 2, as for Cancel, and the status
  // stays ok because the box has already told the user.
  const fs::path notAFolder = folder_.write("plain.txt", "text");
  const std::string name = (notAFolder / "report.docx").string();
  KivoStatus status;
  EXPECT_EQ(confirmOverwrite(name, status, 1), 2);
  EXPECT_TRUE(status.isOk());
  ASSERT_EQ(host::ui::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(host::ui::ShownMessageBoxes()[0].messageId, kMsgFileCannotBeExamined);
  EXPECT_EQ(readFile(notAFolder), "text");
}

// Runs in a child process (the file size limit stands in for a full disk): exits 3 when the save
// is reported as failed.
[[noreturn]] void saveUnderFileSizeLimit(const std::string &name) {
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is ignored
  // the write fails with an error instead, and the save can report it.
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{512, 512};
  setrlimit(RLIMIT_FSIZE, &limit);
  KivoStatus status;
  confirmOverwrite(name, status, 0);
  // _exit leaves at once, without the exit handlers and static destructors the child has inherited
  // from the test program. Code 58 becomes exit status 3, anything else 4.
  _exit(status.getCode() == 58 ? 3 : 4);
}

TEST_F(ConfirmOverwrite, AFailedSaveLeavesThePreviousFile) {
  appendText("Report");
  const fs::path existing = folder_.write("report.docx", "earlier report");
  // The size limit and the ignored signal end with the child, so this process can go on writing
  // files normally.
  EXPECT_EXIT(saveUnderFileSizeLimit(existing.string()), testing::ExitedWithCode(3), "");
  EXPECT_EQ(readFile(existing), "earlier report");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

} // namespace
} // namespace kivo_test
