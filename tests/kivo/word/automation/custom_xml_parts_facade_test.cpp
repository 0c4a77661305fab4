// The active document's custom XML parts through the automation facade: found by namespace in
// the document's order, added, refused when not well-formed, deleted by namespace leaving the
// others, and kept with any Unicode text through a save and a reopen.
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/custom_xml_parts.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/word_facade_fixture.h"

#include "support/temp_dir.h"

namespace kivo_test {
namespace {

const KivoString kKivo("urn:kivo:record");
const KivoString kOther("http://example.org/other");

std::vector<std::string> texts(const std::vector<KivoString> &parts) {
  std::vector<std::string> all;
  for (const KivoString &part : parts)
    all.push_back(part.str());
  return all;
}

TEST_F(WordFacadeTest, CustomXmlPartsByNamespace) {
  const std::string first = "<k:hid xmlns:k=\"urn:kivo:record\" region=\"P1\"/>";
  const std::string other = "<o xmlns=\"http://example.org/other\">kept</o>";
  const std::string second = "<hid xmlns=\"urn:kivo:record\" region=\"P2\"/>";
  for (const std::string &xml : {first, other, second})
    ASSERT_TRUE(addCustomXmlPart(KivoString(xml))) << xml;
  EXPECT_EQ(texts(customXmlPartsOf(kKivo)), (std::vector<std::string>{first, second}));
  EXPECT_EQ(texts(customXmlPartsOf(KivoString("urn:kivo:Record"))), std::vector<std::string>{})
      << "a namespace is compared as it is written";

  EXPECT_FALSE(addCustomXmlPart(KivoString("<hid xmlns=\"urn:kivo:record\">")));
  EXPECT_EQ(customXmlPartsOf(kKivo).size(), 2u);

  deleteCustomXmlParts(kKivo);
  EXPECT_EQ(texts(customXmlPartsOf(kKivo)), std::vector<std::string>{});
  EXPECT_EQ(texts(customXmlPartsOf(kOther)), std::vector<std::string>{other});
}

TEST_F(WordFacadeTest, CustomXmlPartsKeepAnyTextThroughASave) {
  TempDir folder;
  const std::string xml =
      "<k:region xmlns:k=\"urn:kivo:record\" name=\"Straße €\">漢字 \xF0\x9F\x98\x80 &amp; "
      "&lt;OPEN&gt;</k:region>";
  ASSERT_TRUE(addCustomXmlPart(KivoString(xml)));
  EXPECT_EQ(activeDocumentSaved(), 0);
  const std::string file = (folder.path() / "record.docx").string();
  ASSERT_TRUE(saveActiveDocumentAs(KivoString(file), 0).isOk());
  reloadActiveDocument();
  EXPECT_EQ(texts(customXmlPartsOf(kKivo)), std::vector<std::string>{xml});
}

} // namespace
} // namespace kivo_test
