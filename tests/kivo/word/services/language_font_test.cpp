// The font of the user's language, switched on by a setting and only on double-byte systems.
#include "kivo/word/services/language_font.h"

#include "kivo/foundation/charset/locale_scope.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kivo_test {
namespace {

using namespace host::word::automation;

// Drives setFontFromLanguage through a registry file and a LANG value of the test's own, and reads
// the result back as the name of the font at a range of the document.
class LanguageFontTest : public WordFacadeTest {
protected:
  void SetUp() override {
    WordFacadeTest::SetUp();
    word_.engine().fontNames = {u"Arial", u"System"};
    // "first" covers 0 to 5 and "second" 6 to 12, so a test can set the font of one word and later
    // that of the other, still untouched one.
    type("first second");
  }
  void setSwitch(const std::string &value) {
    folder_.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD]\n"
                                  "SetFontFromLanguageId=sz:" +
                                      value + "\n");
  }
  static std::u16string fontOf(long start, long end) {
    setSelectionRange(start, end);
    return wordGet(
        wordGet(wordGet(wordApplication, &Application::get_Selection), &Selection::get_Font),
        &Font::get_Name);
  }
  static void applyTo(long start, long end) {
    setSelectionRange(start, end);
    setFontFromLanguage(isFontFromLanguageOn());
  }

  TempDir folder_;
  // Needs folder_ declared above it: members are built in order of declaration, and this value is
  // a path inside that folder.
  ScopedEnv registry_{"KIVO_REGISTRY", (folder_.path() / "registry.ini").string()};
  ScopedEnv language_{"LANG", "ja_JP.UTF-8"};
};

TEST_F(LanguageFontTest, SingleByteSystemsKeepTheirFont) {
  SingleByte locale;
  std::u16string before = fontOf(0, 5);
  setSwitch("TRUE");
  applyTo(0, 5);
  EXPECT_EQ(fontOf(0, 5), before);
}

TEST_F(LanguageFontTest, DoubleByteSystemsLookTheFontUpOnceAndApplyItEveryTime) {
  Japanese locale;
  std::u16string before = fontOf(0, 5);
  // An empty value and "yes" leave the font alone just as "FALSE" does.
  for (const char *off : {"", "FALSE", "yes"}) {
    setSwitch(off);
    applyTo(0, 5);
    EXPECT_EQ(fontOf(0, 5), before) << off;
  }

  setSwitch("true");
  applyTo(0, 5);
  EXPECT_EQ(fontOf(0, 5), u"System");
  // Word lists no font for the language any more: the font found first is applied still.
  word_.engine().fontNames = {u"Arial"};
  // This word was not touched before, so System on it can only come from this call.
  applyTo(6, 12);
  EXPECT_EQ(fontOf(6, 12), u"System");
}

} // namespace
} // namespace kivo_test
