/*
 * Checks how message texts are loaded, filled with inserts and shown in boxes and alerts. Loading
 * tests replace the current resource library with small tables of their own, so each text is under
 * the test's control. Box and alert tests let the code run against scripted message boxes and then
 * read back what was shown, who owned it and which beeps sounded. Code page and Word window handle
 * are process-wide state that the fixture puts back after each test.
 */
#include "kivo/foundation/alerts.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"

#include "host/ui/message_box.h"
#include "host/win32/code_page.h"
#include "host/win32/string_resources.h"
#include "shipped_resources.h"

#include <gtest/gtest.h>

using namespace host::ui;
using host::win32::StringTable;

namespace {

// A string table made current for one test, in place of the shipped library.
class MessagesTest : public ShippedResources {
protected:
  // The table is handed over by address, so a test keeps it alive as a local for as long as it
  // loads texts from it.
  void use(const StringTable &table) { host::win32::SetResourceHandle(&table); }
  // Runs after each test, also after a failed one, so neither a changed code page nor a known Word
  // window leaks into the next test. The base class does its own teardown last.
  void TearDown() override {
    host::win32::SetProcessCodePage(host::win32::CP_UTF8);
    setWordWindowHandle(0);
    ShippedResources::TearDown();
  }
};

// A placeholder whose insert was not supplied becomes "?", so "%3 of %1" with two inserts reads "?
// of A". A percent sign followed by anything but a usable number stays, as in "%x" and "%0", and a
// doubled sign is no escape: "%%1" gives "%A". An id without a text gives an empty result even
// with inserts.
TEST_F(MessagesTest, InsertsReplaceTheirPlaceholders) {
  const StringTable table{
      {1, "%1 and %2"}, {2, "100%"},       {3, "%x%0%1"}, {4, "%3 of %1"},
      {5, "%%1"},       {6, "no inserts"}, {7, "%2%1%2"},
  };
  use(table);
  struct Case {
    KivoMessageId id;
    int inserts;
    const char *expected;
  };
  const Case cases[] = {
      {1, 0, "%1 and %2"}, // without inserts the text is as it stands
      {1, 1, "A and ?"},   {1, 2, "A and B"},    {2, 1, "100%"}, {3, 1, "%x%0A"}, {4, 2, "? of A"},
      {5, 1, "%A"},        {6, 2, "no inserts"}, {7, 2, "BAB"},  {99, 2, ""},
  };
  for (const auto &c : cases) {
    KivoString text = c.inserts == 0   ? loadString(c.id)
                      : c.inserts == 1 ? loadString(c.id, "A")
                                       : loadString(c.id, "A", "B");
    EXPECT_EQ(text, c.expected) << c.id << " with " << c.inserts;
  }
}

// The limit applies to the raw message, not to the result. In message 3, 250 + 2 + 3 bytes survive
// the cut, so three of the ten y's remain and the filled text is 293 bytes long. In message 2 the
// euro sign would fill bytes 254 to 256, so it is dropped whole and 253 bytes remain.
TEST_F(MessagesTest, MessagesAreCutTo255BytesBeforeInserting) {
  const std::string euro = "\xE2\x82\xAC";
  const StringTable table{
      {1, std::string(300, 'x')},
      {2, std::string(253, 'x') + euro + "tail"}, // the euro sign straddles byte 255
      {3, std::string(250, 'x') + "%1" + std::string(10, 'y')},
  };
  use(table);
  EXPECT_EQ(loadString(1), std::string(255, 'x'));
  EXPECT_EQ(loadString(2), std::string(253, 'x'));
  EXPECT_EQ(loadResourceString(2), std::string(253, 'x'));
  EXPECT_EQ(loadString(3, std::string(40, 'i')),
            std::string(250, 'x') + std::string(40, 'i') + "yyy");
}

TEST_F(MessagesTest, DoubleByteCharactersAreCopiedWhole) {
  // Under code page 932 the byte 0x82 starts a character whose second byte here is "%".
  const StringTable table{{1, "\x82%1 %1"}};
  use(table);
  host::win32::SetProcessCodePage(1252);
  // The literal is split because an A right after \x82 would be read as another hexadecimal digit.
  EXPECT_EQ(loadString(1, "A"), "\x82"
                                "A A");
  // Here the byte pair swallows the first percent sign, leaving a plain "1". The second
  // placeholder is still replaced.
  host::win32::SetProcessCodePage(932);
  EXPECT_EQ(loadString(1, "A"), "\x82%1 A");
}

// The numeric types are the icon plus the buttons, for example 36 = 32 for the question icon + 4
// for Yes and No. Boxes built from a message id record it; plain texts, and showMessage with -1,
// record none. With no scripted answer, the information box returns OK and the question counts as
// Yes.
TEST_F(MessagesTest, TheBoxFamiliesShowTheirTypesOverTheActiveWindow) {
  SetActiveWindow(5);
  EXPECT_EQ(infoMessage("i"), IDOK);
  warningMessage(kMsgModuleNotLoaded, "f");
  errorMessage(kMsgStatusCodeSuffix, "a", "b");
  EXPECT_TRUE(askYesNo(kMsgCaption));
  showMessage("plain", MB_OKCANCEL, -1);
  showDebugMessage("trace", MB_OK);
  struct Expected {
    const char *text;
    UINT type;
    std::optional<UINT> id;
  };
  const Expected expected[] = {
      {"i", 64, std::nullopt},
      {"f does not exist or can not be loaded.", 48, kMsgModuleNotLoaded},
      {"(a)", 16, kMsgStatusCodeSuffix},
      {"Kivo", 36, kMsgCaption},
      {"plain", MB_OKCANCEL, std::nullopt},
      {"trace", MB_OK, std::nullopt},
  };
  auto shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), std::size(expected));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].text, expected[i].text);
    EXPECT_EQ(shown[i].type, expected[i].type) << expected[i].text;
    EXPECT_EQ(shown[i].messageId, expected[i].id) << expected[i].text;
    EXPECT_EQ(shown[i].caption, "Kivo");
    EXPECT_EQ(shown[i].owner, 5u);
  }
  EXPECT_EQ(ShowWindowRequests().size(), shown.size());
}

// Answers scripted in order are used up one per box, whereas the last one is tied to a message id.
// Closing the box counts as no.
TEST_F(MessagesTest, AskYesNoIsTrueOnlyForYes) {
  ScriptAnswerInOrder(IDYES);
  ScriptAnswerInOrder(IDNO);
  ScriptAnswerInOrder(IDCANCEL); // the box closed
  EXPECT_TRUE(askYesNo("q"));
  EXPECT_FALSE(askYesNo("q"));
  EXPECT_FALSE(askYesNo(kMsgCaption, "unused", "unused"));
  ScriptAnswerForMessage(kMsgModuleNotLoaded, IDNO);
  EXPECT_FALSE(askYesNo(kMsgModuleNotLoaded, "x"));
}

// Before the Word window is set, an alert has owner 0 even though window 5 is active, which sets
// alerts apart from the other boxes. The type 8208 is 8192 for task modal plus 16 for the stop
// icon. The beep gets the icon part alone, and since the error, stop and hand icons share the
// value 16, both beeps are equal.
TEST_F(MessagesTest, AlertsBeepAndAreOwnedByWordOnceItsWindowIsKnown) {
  SetActiveWindow(5);
  alertMessage("before", MB_ICONERROR);
  setWordWindowHandle(77);
  alertMessage(kMsgCaption, MB_TASKMODAL | MB_ICONSTOP);
  auto shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "before");
  EXPECT_EQ(shown[0].caption, "Kivo Alert");
  EXPECT_EQ(shown[0].owner, 0u);
  EXPECT_EQ(shown[1].text, "Kivo");
  EXPECT_EQ(shown[1].type, 8208u);
  EXPECT_EQ(shown[1].owner, 77u);
  EXPECT_EQ(shown[1].messageId, kMsgCaption);
  EXPECT_EQ(SoundedBeeps(), (std::vector<UINT>{MB_ICONHAND, MB_ICONHAND}));
}

// The buffer loader returns the length, 4 for "Kivo", and on a missing id returns 0 and empties
// the buffer. Each loader raises its own alert text for a missing id and none for a found one.
// Passing a module reads from that table instead of the current library.
TEST_F(MessagesTest, CheckedLoadersAlertWhenAMessageIsMissing) {
  char buffer[256];
  EXPECT_EQ(loadStringBuffer(kMsgCaption, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Kivo");
  const StringTable other{{kMsgCaption, "Other module"}};
  EXPECT_EQ(loadStringChecked(kMsgCaption, &other), "Other module");
  EXPECT_TRUE(ShownMessageBoxes().empty());

  EXPECT_EQ(loadStringBuffer(KivoMessageId{1}, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(loadStringChecked(KivoMessageId{1}), "");
  auto shown = ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "String resource ID not found (HINSTANCE may be bad)!");
  EXPECT_EQ(shown[1].text, "String resource ID not found!");
  for (const auto &box : shown) {
    EXPECT_EQ(box.caption, "Kivo Alert");
    EXPECT_EQ(box.type, MB_ICONERROR);
  }
}

} // namespace
