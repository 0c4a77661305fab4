// Connecting to the running Word, and what the facade does while it is not connected.
#include "host/com/com_error.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/pictures_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/tables_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/automation/word_connection.h"

#include "host/word/automation/running_word.h"
#include "host/word/interfaces/word_calls.h"

#include <gtest/gtest.h>

#include <functional>

using namespace host::com;
using host::word::automation::Application;
using host::word::automation::RunningWord;
using host::word::automation::wordCall;

namespace {

// Release answers the count that is left, so taking a reference and giving it back reads the count
// without changing it.
ULONG referencesHeld(const ComPtr<Application> &application) {
  application->AddRef();
  return application->Release();
}

// Runs through connecting, connecting again, losing Word and finding a new one. The connection is
// the global wordApplication, which has to follow the Word that is running at the time of the
// call.
TEST(WordConnection, ConnectsToTheRunningWordAndMakesItVisible) {
  RunningWord word;
  // Hidden first, so that the visible state below is the work of connectToWord.
  wordCall(word.application(), &Application::put_Visible, VARIANT_FALSE);
  EXPECT_EQ(connectToWord(), 1);
  EXPECT_EQ(wordApplication.get(), word.application().get());
  EXPECT_EQ(isWordVisible(), 1);

  ULONG once = referencesHeld(word.application());
  EXPECT_EQ(connectToWord(), 1);
  EXPECT_EQ(referencesHeld(word.application()), once) << "a second connection keeps one reference";

  // The caller gets a reference of its own, which makes one more than the connection holds.
  ComPtr<Application> owned = getWordApplication();
  EXPECT_EQ(referencesHeld(word.application()), once + 1);

  // Once Word is no longer registered as running, a failed connect also clears the pointer held
  // from before, so no call can go on using the old Word.
  word.revoke();
  EXPECT_EQ(connectToWord(), 0);
  EXPECT_FALSE(wordApplication);
  EXPECT_FALSE(getWordApplication());

  RunningWord again;
  EXPECT_EQ(connectToWord(), 1);
  EXPECT_EQ(wordApplication.get(), again.application().get());
  // The pointer is global and would outlast this test's Word, so it is let go before that Word is
  // destroyed.
  wordApplication.reset();
}

// These operations have no neutral answer: without a connection they raise E_POINTER.
TEST(WordConnection, RaisingOperationsRaiseNoObjectWhileNotConnected) {
  wordApplication.reset();
  const std::pair<const char *, std::function<void()>> raising[] = {
      {"currentSelectionStart", [] { (void)currentSelectionStart(); }},
      {"insertCommentAtSelection", [] { insertCommentAtSelection("x"); }},
      {"readUserInitials", [] { (void)readUserInitials(); }},
      {"getMeasurementUnitName", [] { (void)getMeasurementUnitName(); }},
      {"isSelectionInTable", [] { (void)isSelectionInTable(); }},
      {"getTableBounds",
       [] {
         long start = 0, end = 0;
         getTableBounds(0, start, end);
       }},
      {"getDocumentRangeText", [] { (void)getDocumentRangeText(0, 1); }},
  };
  for (const auto &[name, operation] : raising) {
    try {
      operation();
      // Notes the failure without ending the test, so the remaining operations are tried too. An
      // exception of another type is not caught here.
      ADD_FAILURE() << name << " did not raise";
    } catch (const ComError &error) {
      EXPECT_EQ(error.Error(), E_POINTER) << name;
    }
  }
}

// Guarded operations raise nothing and answer empty text, 0 or a null object. The mark search
// gives -1 here, not the end of the range (5) as it would for a connected document without a mark
// in it.
TEST(WordConnection, GuardedOperationsGiveTheirNeutralValuesWhileNotConnected) {
  wordApplication.reset();
  EXPECT_EQ(setSelectionBounds(0, 1), 0);
  EXPECT_EQ(getSelectionText().str(), "");
  EXPECT_EQ(getActiveDocumentFileName(1).str(), "");
  EXPECT_EQ(getAttachedTemplateName().str(), "");
  EXPECT_EQ(isAttachedTemplate("Normal.dotm"), 0);
  EXPECT_FALSE(getRangeComments(0, 5));
  EXPECT_EQ(findCommentReferenceInRange(0, 5), -1);
  EXPECT_EQ(joinCommentTexts(";", 0, 5).str(), "");
  EXPECT_EQ(getSelectionPictureCount(), 0);
  EXPECT_EQ(getPictureWidthText().str(), "0.000000");
  // Starting from values other than 0 shows that the failing read writes to the variables instead
  // of leaving them alone.
  float left = 1, right = 2, top = 3, bottom = 4;
  getPictureCrop(left, right, top, bottom);
  EXPECT_EQ(left + right + top + bottom, 0.0f) << "a failing read sets every crop to 0";
}

} // namespace
