/*
 * Checks the status object that pairs a numeric code with a message, from construction through
 * comparison and throwing to display in a warning box. Codes are turned into texts by way of
 * message ids, so the tests run on the fixture that makes the string resources available. Messages
 * are either plain pieces joined together or a message id with inserts, and display() puts the
 * message and the code text into one line.
 */
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/messages.h"

#include "host/ui/message_box.h"
#include "shipped_resources.h"

#include <gtest/gtest.h>

using namespace host::ui;

namespace {

using KivoStatusTest = ShippedResources;

// The id lookup, the free text function and the member getCodeText must agree for each code. The
// table includes codes on both sides of its range: -1, 67 and 1000 share id 40524, "Unknown
// error", with 26, 49 and 50.
TEST_F(KivoStatusTest, CodeTextsFollowTheCodeTable) {
  struct Case {
    int code;
    KivoMessageId id;
  };
  const Case cases[] = {
      {0, 40518},  {1, 40498},  {25, 40495}, {26, 40524}, {35, 40471},   {49, 40524},
      {50, 40524}, {51, 40511}, {61, 40509}, {62, 40523}, {63, 40489},   {64, 40624},
      {65, 57649}, {66, 57650}, {67, 40524}, {-1, 40524}, {1000, 40524},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(statusCodeMessageId(c.code), c.id) << c.code;
    EXPECT_EQ(statusCodeText(c.code), loadString(c.id)) << c.code;
    EXPECT_EQ(KivoStatus(c.code, "").getCodeText(), loadString(c.id)) << c.code;
  }
  EXPECT_EQ(statusCodeText(35), "Decoding error");
  EXPECT_EQ(statusCodeText(-1), "Unknown error");
}

// Plain text arguments are concatenated, while a message id takes the following texts as inserts.
// An insert without a placeholder is dropped, and an id with no text gives an empty message but
// keeps the code.
TEST_F(KivoStatusTest, ConstructorsAndSettersBuildTheMessage) {
  struct Case {
    KivoStatus status;
    int code;
    const char *message;
  };
  const Case cases[] = {
      {KivoStatus(), 0, ""},
      {KivoStatus(62, "a"), 62, "a"},
      {KivoStatus(62, "a", "b"), 62, "ab"},
      {KivoStatus(62, "a", "b", "c"), 62, "abc"},
      {KivoStatus(62, "a", "b", "c", "d"), 62, "abcd"},
      {KivoStatus(35, kMsgCaption), 35, "Kivo"},
      {KivoStatus(35, kMsgStatusCodeSuffix, "x"), 35, "(x)"},
      {KivoStatus(63, kMsgModuleNotLoaded, "a.rsc", "unused"), 63,
       "a.rsc does not exist or can not be loaded."},
      {KivoStatus(63, KivoMessageId{1}), 63, ""}, // no such message
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.status.getCode(), c.code) << c.message;
    EXPECT_EQ(c.status.getMessage(), c.message);
  }

  // The message grows step by step: "x", "x(y)", "x(y) ", "x(y) Kivo". setMessage then replaces it
  // as a whole, and an id given without inserts leaves its placeholder in place, hence "(%1)".
  KivoStatus status;
  EXPECT_TRUE(status.setCode(4));
  EXPECT_TRUE(status.setMessage("x"));
  EXPECT_TRUE(status.appendMessage(kMsgStatusCodeSuffix, "y"));
  EXPECT_TRUE(status.appendMessage(" "));
  EXPECT_TRUE(status.appendMessage(kMsgCaption));
  EXPECT_EQ(status, KivoStatus(4, "x(y) Kivo"));
  EXPECT_TRUE(status.setMessage(kMsgModuleNotLoaded, "f"));
  EXPECT_EQ(status.getMessage(), "f does not exist or can not be loaded.");
  EXPECT_TRUE(status.setMessage(kMsgStatusCodeSuffix));
  EXPECT_EQ(status.getMessage(), "(%1)");
}

// Equality needs the same code and the same message, letter case included. The nonzero codes tried
// here, the negative one too, count as errors and not as warnings.
TEST_F(KivoStatusTest, EqualityOkAndErrorAndTheSharedStatuses) {
  EXPECT_EQ(KivoStatus(1, "Message"), KivoStatus(1, "Message"));
  EXPECT_NE(KivoStatus(1, "Message"), KivoStatus(1, "message"));
  EXPECT_NE(KivoStatus(1, "Message"), KivoStatus(2, "Message"));
  for (int code : {-1, 1, 54, 64, 66, 67}) {
    KivoStatus status(code, "");
    EXPECT_TRUE(status.isError()) << code;
    EXPECT_FALSE(status.isOk()) << code;
    EXPECT_FALSE(status.isWarning()) << code;
  }
  EXPECT_TRUE(okStatus().isOk());
  EXPECT_FALSE(okStatus().isError());
  EXPECT_EQ(okStatus(), KivoStatus());
  // Comparing addresses shows that okStatus returns a reference to one shared object, not a new
  // one per call.
  EXPECT_EQ(&okStatus(), &okStatus());
  EXPECT_EQ(notImplementedStatus(), KivoStatus(61, "This method has not been implemented yet."));

  KivoStatus copy = notImplementedStatus();
  // Self-assignment must leave both code and message as they were.
  copy = copy;
  EXPECT_EQ(copy, notImplementedStatus());
}

TEST_F(KivoStatusTest, CanBeThrownAndCaughtByReference) {
  try {
    throw KivoStatus(63, "not found");
  } catch (const KivoStatus &caught) {
    EXPECT_EQ(caught.getCode(), 63);
    EXPECT_EQ(caught.getMessage(), "not found");
  }
}

// An empty message still gets its separating blank, so the default status shows " (Success)" with
// a leading blank. Type 48 is the warning icon plus MB_OK, which adds 0. The active window owns
// the box and receives one SW_SHOW request per box.
TEST_F(KivoStatusTest, DisplayShowsMessageBlankAndCodeTextInAWarningBox) {
  SetActiveWindow(9);
  KivoStatus(35, "x").display();
  KivoStatus().display();
  auto shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "x " + loadString(kMsgStatusCodeSuffix, loadString(40471)).str());
  EXPECT_EQ(shown[0].text, "x (Decoding error)");
  EXPECT_EQ(shown[0].caption, "Kivo");
  EXPECT_EQ(shown[0].type, MB_ICONWARNING | MB_OK);
  EXPECT_EQ(shown[0].type, 48u);
  EXPECT_EQ(shown[0].owner, 9u);
  EXPECT_EQ(shown[1].text, " (Success)");
  auto requests = ShowWindowRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].window, 9u);
  EXPECT_EQ(requests[0].command, SW_SHOW);
}

} // namespace
