// The font search for the user's language.
#include "kivo/word/automation/fonts_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"

namespace kivo_test {
namespace {

TEST_F(WordFacadeTest, SystemFontSuitsEveryLanguage) {
  // The wanted name stands between two others, so taking simply the first or the last font of the
  // list would fail for each language.
  word_.engine().fontNames = {u"Arial", u"SYSTEM", u"Times New Roman"};
  for (long language : {1033L, 1049L, 1041L}) {
    EXPECT_EQ(findFontForLanguage(language).str(), "SYSTEM") << language;
  }
}

TEST_F(WordFacadeTest, NoSuitableFontLeavesTheSelectionAndItsFont) {
  word_.engine().fontNames = {u"@Gothic", u"Arial"};
  type("some text");
  // This range and font are the state the search must give back. When no font suits, the result is
  // an empty name, and both the bounds 2 to 7 and Arial must be as before.
  setSelectionBounds(2, 7);
  setSelectionFontName("Arial");
  // English text under every font: nothing marks it with language 1049.
  EXPECT_EQ(findFontForLanguage(1049).str(), "");
  EXPECT_EQ(currentSelectionStart(), 2);
  EXPECT_EQ(currentSelectionEnd(), 7);
  EXPECT_EQ(
      wordGet(wordGet(wordGet(wordApplication, &host::word::automation::Application::get_Selection),
                      &host::word::automation::Selection::get_Font),
              &host::word::automation::Font::get_Name),
      u"Arial");
}

} // namespace
} // namespace kivo_test
