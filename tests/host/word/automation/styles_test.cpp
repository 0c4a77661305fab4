// A document's Styles: a style's Font changes the style's definition in the styles part, which
// the document saves and a later opening reads back; the text keeps its own formatting.
#include "automation_test_support.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"
#include "support/test_paths.h"

#include "host/com/com_error.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/zip_archive.h"

#include <gtest/gtest.h>

namespace {

using namespace kivo_test;

// Changes the font of the comment reference style, saves, closes and reopens the document, and
// checks the result in the styles part and through the object model. One test starts from a
// document that has the style, the other from a template that lacks it. Styles are looked up by
// built-in number or by name, and the two differ when the style is not defined: the number still
// gives a font to change, while the name is an error.
constexpr LONG kCommentReference = -40;

// The index is taken by value because Item wants the address of a Variant; a caller can pass a
// temporary number or name.
ComPtr<Style> styleOf(const ComPtr<Document> &document, Variant index) {
  return wordGet(wordGet(document, &Document::get_Styles), &Styles::Item, &index);
}

ComPtr<Font> fontOf(const ComPtr<Document> &document, Variant index) {
  return wordGet(styleOf(document, std::move(index)), &Style::get_Font);
}

std::string stylesPart(const std::filesystem::path &file) {
  for (const host::word::docx::ZipEntry &entry : host::word::docx::readZipEntries(file))
    if (entry.name == "word/styles.xml")
      return entry.data;
  // Without a styles part the result is empty, so a search in it fails and the test reports it.
  return {};
}

ComPtr<Document> saveAndReopen(const ComPtr<Application> &word, const ComPtr<Document> &document,
                               const std::filesystem::path &file) {
  Variant name = Variant::fromUtf8(file.string());
  Variant none = missing();
  wordCall(document, &Document::SaveAs, &name, &none, &none, &none, &none, &none, &none, &none,
           &none, &none, &none);
  // Closed before it is opened again, so the values checked afterwards come from the file and not
  // from the document in memory.
  wordCall(document, &Document::Close, &none, &none, &none);
  auto documents = wordGet(word, &Application::get_Documents);
  return wordGet(documents, &Documents::Open, &name, &none, &none, &none, &none, &none, &none,
                 &none, &none, &none, &none, &none);
}

TEST(Styles, TheCommentReferenceColoursAreSavedWithTheStyle) {
  WordEngineHarness word;
  TempDir folder;
  auto document = addDocument(word.application());
  // Marks the document as saved first, so that the cleared flag further down can only come from
  // the changes to the style.
  wordCall(document, &Document::put_Saved, VARIANT_TRUE);
  EXPECT_EQ(wordGet(styleOf(document, number(kCommentReference)), &Style::get_NameLocal),
            u"annotation reference");
  auto font = fontOf(document, number(kCommentReference));
  // The automatic colour has its top byte set and does not fit a positive LONG, hence the unsigned
  // literal and the cast.
  EXPECT_EQ(wordGet(font, &Font::get_Color), static_cast<LONG>(0xFF000000u)) << "automatic";
  wordCall(font, &Font::put_Color, 0xFF00FF);
  // Colours here are ordered blue, green, red: 0x99FFFF is blue 99, green FF, red FF, written to
  // the file as FFFF99. The magenta FF00FF reads the same in both orders.
  wordCall(wordGet(font, &Font::get_Shading), &Shading::put_BackgroundPatternColor, 0x99FFFF);
  EXPECT_EQ(wordGet(document, &Document::get_Saved), VARIANT_FALSE);

  const std::filesystem::path file = folder.path() / "Styled.docx";
  auto reopened = saveAndReopen(word.application(), document, file);
  // The style's own size stays beside the new colours: magenta on light yellow.
  const std::string styles = stylesPart(file);
  EXPECT_NE(styles.find(R"(w:styleId="CommentReference"><w:name w:val="annotation reference"/><w:rPr><w:color w:val="FF00FF"/><w:sz w:val="16"/><w:shd w:val="clear" w:color="auto" w:fill="FFFF99"/></w:rPr>)"),
            std::string::npos)
      << styles;
  EXPECT_TRUE(host::word::docx::checkStructure(file).empty());
  // Found by name this time, with a capital "A" that the stored name lacks: names of styles are
  // matched without regard to case.
  auto again = fontOf(reopened, text(u"Annotation reference"));
  EXPECT_EQ(wordGet(again, &Font::get_Color), 0xFF00FF);
  EXPECT_EQ(wordGet(wordGet(again, &Font::get_Shading), &Shading::get_BackgroundPatternColor),
            0x99FFFF);
  // The file gives sizes in half points, so w:sz 16 is 8 points.
  EXPECT_FLOAT_EQ(wordGet(again, &Font::get_Size), 8.0F);
  // The text of the document is not the style: it keeps its automatic colour.
  EXPECT_EQ(wordGet(wordGet(rangeOf(reopened, 0, 1), &Range::get_Font), &Font::get_Color),
            static_cast<LONG>(0xFF000000u));
}

TEST(Styles, AStyleThePartLacksIsDefinedWhenItChanges) {
  WordEngineHarness word;
  TempDir folder;
  Variant templateName = Variant::fromUtf8(std::string(KIVO_SOURCE_DIR) +
                                           "/tests/host/word/fixtures/libreoffice_template.docx");
  Variant none = missing();
  auto documents = wordGet(word.application(), &Application::get_Documents);
  auto document = wordGet(documents, &Documents::Add, &templateName, &none, &none, &none);
  // Counted before the style is touched, to show that the change adds exactly one style.
  const LONG count = wordGet(wordGet(document, &Document::get_Styles), &Styles::get_Count);
  EXPECT_THROW(styleOf(document, text(u"annotation reference")), ComError);
  // The number is enough to reach the built-in style although the lookup by name has just failed;
  // setting the colour is what puts its definition into the document.
  wordCall(fontOf(document, number(kCommentReference)), &Font::put_Color, 0xFF00FF);
  EXPECT_EQ(wordGet(wordGet(document, &Document::get_Styles), &Styles::get_Count), count + 1);
  const std::filesystem::path file = folder.path() / "Defined.docx";
  auto reopened = saveAndReopen(word.application(), document, file);
  EXPECT_TRUE(host::word::docx::checkStructure(file).empty());
  // The name that was an error before the change now finds the style, with the colour read from
  // the saved file.
  EXPECT_EQ(wordGet(fontOf(reopened, text(u"annotation reference")), &Font::get_Color), 0xFF00FF);
  // Numbers of styles the engine does not know, and unknown names, are no members.
  EXPECT_THROW(styleOf(reopened, number(-99)), ComError);
  EXPECT_THROW(styleOf(reopened, text(u"No such style")), ComError);
}

} // namespace
