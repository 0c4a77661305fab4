// Word's add-ins list, bookmarks, WordBasic by name and the language font search, through the
// running Word.
#include "host/com/dispatch_exception.h"
#include "kivo/word/automation/bookmarks_facade.h"
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/text_facade.h"
#include "kivo/word/automation/windows_addins_facade.h"
#include "kivo/word/automation/word_basic_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"

using namespace host::word::automation;

namespace kivo_test {
namespace {

// Tests set up the hosted engine by filling its add-in or font tables or by typing text, then call
// the facade and read the outcome back from that same engine. Selection bounds count characters
// from zero with the end excluded, so 7 to 9 in "Total: 12" is "12".
TEST_F(WordFacadeTest, AddInTakenOutAndPutBack) {
  word_.engine().addIns = {{u"Other.dotm", u"/opt/word", true}, {u"Kivo.dot", u"/opt/kivo", false}};
  // The entry's flag is false and the answer is still 1: being listed is what counts, and case is
  // ignored.
  EXPECT_EQ(hasWordAddIn("kivo.dot"), 1);
  Variant installed(true);
  EXPECT_EQ(unloadWordAddIn("Missing.dot", installed).str(), "");
  EXPECT_EQ(installed.get()->boolVal, VARIANT_TRUE) << "left untouched";

  KivoString fullName = unloadWordAddIn("KIVO.DOT", installed);
  EXPECT_EQ(fullName.str(), "/opt/kivo/Kivo.dot");
  EXPECT_EQ(installed.get()->boolVal, VARIANT_FALSE);
  EXPECT_EQ(hasWordAddIn("Kivo.dot"), 0);

  // Unloading returned the full path and put the entry's flag in installed; both are handed back
  // here to restore the entry.
  reloadWordAddIn(fullName, installed);
  EXPECT_EQ(hasWordAddIn("Kivo.dot"), 1);
}

TEST_F(WordFacadeTest, BookmarkOfAnExistingNameStaysWhereItWas) {
  type("Total: 12");
  setSelectionBounds(7, 9);
  addBookmark("Amount");
  setSelectionBounds(0, 5);
  addBookmark("Amount");
  // Moves the selection off the second range, so that 7 and 9 below can only come from the
  // bookmark.
  setSelectionBounds(0, 0);
  wordBasicEditGoto("Amount");
  EXPECT_EQ(currentSelectionStart(), 7);
  EXPECT_EQ(currentSelectionEnd(), 9);
  deleteAllBookmarks();
  EXPECT_THROW(wordBasicEditGoto("Amount"), host::com::DispatchException);
}

TEST_F(WordFacadeTest, UnknownStyleFallsBackToNormal) {
  type("Heading");
  wordBasicStyle("No Such Style");
  EXPECT_EQ(wordBasicStyleName().str(), "Normal");
}

TEST_F(WordFacadeTest, FontForTheLanguageGoesToTheWholeSelection) {
  word_.engine().fontNames = {u"@Gothic", u"Arial", u"Cyrillic Sans"};
  // The two fonts listed earlier have no language entry, so the search has to pass them.
  word_.engine().fontLanguages = {{u"Cyrillic Sans", 1049}};
  type("some text");
  setSelectionBounds(2, 7);
  EXPECT_EQ(findFontForLanguage(1049).str(), "Cyrillic Sans");
  EXPECT_EQ(currentSelectionStart(), 2);
  EXPECT_EQ(currentSelectionEnd(), 7);
  EXPECT_EQ(
      wordGet(wordGet(wordGet(wordApplication, &Application::get_Selection), &Selection::get_Font),
              &Font::get_Name),
      u"Cyrillic Sans");
}

} // namespace
} // namespace kivo_test
