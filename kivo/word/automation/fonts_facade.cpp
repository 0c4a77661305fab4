/*
 * Changes the font and list formatting of the selection and searches for a font by trial. The
 * search puts candidate fonts on the user's own text and reads which language Word then reports,
 * so the document changes while it runs. Its start and end are taken beforehand, because the
 * probes move the selection and the final font must go to the whole of it.
 */
#include "kivo/word/automation/fonts_facade.h"

#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

namespace {

constexpr LONG kEnglishUnitedStates = 1033;
constexpr LONG kNoProofing = 1024;

ComPtr<Font> selectionFont() { return wordGet(selection(), &Selection::get_Font); }

LONG selectionLanguage() { return wordGet(selection(), &Selection::get_LanguageID); }

bool suits(LONG language, long languageId) {
  return language == languageId || language == kNoProofing;
}

// Word marks the text with the language under the font: the selection as a whole, or one of
// its characters.
bool fontSuits(const KivoString &name, long languageId, long start, long end) {
  // The candidate font stays on the text and the selection stays on the last range probed,
  // whatever the result; the caller has to put both right.
  selectBounds(start, end);
  wordCall(selectionFont(), &Font::put_Name, toBstr(name).get());
  LONG language = selectionLanguage();
  if (language == kEnglishUnitedStates) {
    return false;
  }
  if (suits(language, languageId)) {
    return true;
  }
  // For text of several languages Word reports one undefined value, which suits nothing, so the
  // characters are asked singly. From 5 to 8 these are 5-6, 6-7 and 7-8, and the first that suits
  // is enough.
  for (long k = start; k < end; ++k) {
    selectBounds(k, k + 1);
    if (suits(selectionLanguage(), languageId)) {
      return true;
    }
  }
  return false;
}

} // namespace

void setSelectionFontName(const KivoString &name) {
  wordCall(selectionFont(), &Font::put_Name, toBstr(name).get());
}

void resetSelectionFont() {
  ComPtr<Font> font = selectionFont();
  wordCall(font, &Font::put_Size, FLOAT{10});
  wordCall(font, &Font::put_Color, wdColorAutomatic);
  wordCall(font, &Font::put_Hidden, LONG{0});
}

KivoString findFontForLanguage(long languageId) {
  ComPtr<FontNames> fonts = wordGet(application(), &Application::get_FontNames);
  LONG count = wordGet(fonts, &FontNames::get_Count);
  for (LONG j = 1; j <= count; ++j) {
    KivoString name = fromWord(wordGet(fonts, &FontNames::Item, j));
    if (sameName(name, "System")) {
      return name;
    }
  }
  KivoString current = fromWord(wordGet(selectionFont(), &Font::get_Name));
  // Word gives an empty name when the selection mixes fonts. There would then be no single font to
  // put back after failed probes, so none is tried.
  if (current.isEmpty()) {
    return KivoString();
  }
  ComPtr<Selection> user = selection();
  long start = wordGet(user, &Selection::get_Start);
  long end = wordGet(user, &Selection::get_End);
  for (LONG j = 1; j <= count; ++j) {
    KivoString name = fromWord(wordGet(fonts, &FontNames::Item, j));
    // On Windows a leading '@' marks the variant of a font meant for vertical writing.
    if (name.find('@') >= 0) {
      continue;
    }
    if (fontSuits(name, languageId, start, end)) {
      // The probes moved the selection: the font goes to the whole of the user's selection.
      selectBounds(start, end);
      setSelectionFontName(name);
      return name;
    }
  }
  selectBounds(start, end);
  setSelectionFontName(current);
  return KivoString();
}

void indentListAtSelection() {
  ComPtr<Selection> current = selection();
  LONG start = wordGet(current, &Selection::get_Start);
  LONG end = wordGet(current, &Selection::get_End);
  LONG hidden = wordGet(selectionFont(), &Font::get_Hidden);
  wordCall(wordGet(wordGet(current, &Selection::get_Range), &Range::get_ListFormat),
           &ListFormat::ListIndent);
  // Indenting can apply the list level's formatting and lose the hidden attribute. The whole
  // paragraph is then hidden again, and start and end are set back because Expand has widened the
  // selection.
  if (hidden != 0 && wordGet(selectionFont(), &Font::get_Hidden) == 0) {
    Variant paragraph = longVariant(wdParagraph);
    wordGet(current, &Selection::Expand, paragraph.get());
    wordCall(selectionFont(), &Font::put_Hidden, LONG{-1});
    wordCall(current, &Selection::put_Start, start);
    wordCall(current, &Selection::put_End, end);
  }
}

void removeListNumbers() {
  // The value 1 is Word's wdNumberParagraph: paragraph numbers go, while LISTNUM fields within the
  // text stay.
  Variant paragraphNumbers = longVariant(1);
  wordCall(wordGet(wordGet(selection(), &Selection::get_Range), &Range::get_ListFormat),
           &ListFormat::RemoveNumbers, paragraphNumbers.get());
}
