// Namespace prefixes chosen by other writers are mapped to ours, so the reader can match
// "w:p" whatever the file said; whitespace-only text is kept.
#include "host/word/docx/xml_part.h"

#include <gtest/gtest.h>

namespace {

using host::word::docx::parseXmlPart;
using host::word::docx::serializeXmlPart;

constexpr const char *kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

struct Case {
  const char *name;
  std::string input;
  std::string output; // without the XML declaration
};

void PrintTo(const Case &row, std::ostream *out) { *out << row.name; }

std::string w(const std::string &text) {
  std::string result = text;
  for (auto at = result.find("$W"); at != std::string::npos; at = result.find("$W"))
    result.replace(at, 2, kW);
  return result;
}

const Case kCases[] = {
    {"other prefix",
     w(R"(<x:document xmlns:x="$W"><x:body><x:p x:rsid="1"/></x:body></x:document>)"),
     w(R"(<w:document xmlns:w="$W"><w:body><w:p w:rsid="1"/></w:body></w:document>)")},
    {"default namespace", w(R"(<document xmlns="$W"><body a="1"/></document>)"),
     w(R"(<w:document xmlns:w="$W"><w:body a="1"/></w:document>)")},
    {"nested declaration moves to the root",
     w(R"(<w:r xmlns:w="$W"><a:blip xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" r:embed="rId1" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"/></w:r>)"),
     w(R"(<w:r xmlns:w="$W" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><a:blip r:embed="rId1"/></w:r>)")},
    {"ignorable prefixes follow the rename",
     w(R"(<w:document xmlns:w="$W" xmlns:m="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:x14="http://schemas.microsoft.com/office/word/2010/wordml" m:Ignorable="x14 w"><w:p x14:paraId="1"/></w:document>)"),
     w(R"(<w:document xmlns:w="$W" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14 w"><w:p w14:paraId="1"/></w:document>)")},
    {"unknown namespace keeps its prefix",
     w(R"(<w:p xmlns:w="$W" xmlns:foo="urn:foo"><foo:bar foo:x="1"/></w:p>)"),
     w(R"(<w:p xmlns:w="$W" xmlns:foo="urn:foo"><foo:bar foo:x="1"/></w:p>)")},
    {"unknown namespace cannot take a canonical prefix",
     w(R"(<x:p xmlns:x="$W"><w:bar xmlns:w="urn:other"/></x:p>)"),
     w(R"(<w:p xmlns:w="$W" xmlns:ns1="urn:other"><ns1:bar/></w:p>)")},
    {"one prefix, two namespaces in turn",
     w(R"(<root xmlns:w="$W"><p:a xmlns:p="urn:one"/><p:b xmlns:p="urn:two"/></root>)"),
     w(R"(<root xmlns:w="$W" xmlns:p="urn:one" xmlns:ns1="urn:two"><p:a/><ns1:b/></root>)")},
    {"canonical part keeps its names, its prefix lists are spaced once",
     w(R"(<w:document xmlns:w="$W" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable=" w14  w"><mc:AlternateContent><mc:Choice Requires="w14 "/></mc:AlternateContent><w:p w14:paraId="1"/></w:document>)"),
     w(R"(<w:document xmlns:w="$W" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14 w"><mc:AlternateContent><mc:Choice Requires="w14"/></mc:AlternateContent><w:p w14:paraId="1"/></w:document>)")},
    {"declarations move ahead of the root's other attributes",
     w(R"(<w:document mc:Ignorable="w14" xmlns:w="$W" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"/>)"),
     w(R"(<w:document xmlns:w="$W" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14"/>)")},
    {"one namespace under two prefixes on the root",
     w(R"(<w:document xmlns:w="$W" xmlns:x="$W"><x:p x:rsid="1"/></w:document>)"),
     w(R"(<w:document xmlns:w="$W"><w:p w:rsid="1"/></w:document>)")},
    {"whitespace-only text is kept", w(R"(<w:r xmlns:w="$W"><w:t xml:space="preserve"> </w:t>
  <w:t>	</w:t></w:r>)"),
     w(R"(<w:r xmlns:w="$W"><w:t xml:space="preserve"> </w:t><w:t>	</w:t></w:r>)")},
};

class Namespaces : public testing::TestWithParam<Case> {};

TEST_P(Namespaces, MapToCanonicalPrefixes) {
  pugi::xml_document document;
  parseXmlPart(document, GetParam().input, "in.docx", "word/document.xml");
  const std::string saved = serializeXmlPart(document);
  const std::string declaration =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  ASSERT_TRUE(saved.starts_with(declaration)) << saved;
  EXPECT_EQ(saved.substr(declaration.size()), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Cases, Namespaces, testing::ValuesIn(kCases), [](const auto &info) {
  std::string name = info.param.name;
  for (char &c : name)
    if (!isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
});

// As this engine writes a document: more declarations after the root's other attributes.
TEST(XmlPart, DeclarationsAfterTheRootsOtherAttributesMoveAheadOfThem) {
  const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
  const std::string w14 = "http://schemas.microsoft.com/office/word/2010/wordml";
  pugi::xml_document document;
  parseXmlPart(document,
               w(R"(<w:document xmlns:w="$W" xmlns:mc=")" + mc +
                 R"(" mc:Ignorable=" w14 " w:x="1" xmlns:w14=")" + w14 +
                 R"(" xmlns:foo="urn:foo"><mc:AlternateContent><mc:Choice Requires="w14 "/>)"
                 R"(</mc:AlternateContent><foo:p w14:paraId="1"/></w:document>)"),
               "in.docx", "word/document.xml");
  EXPECT_TRUE(serializeXmlPart(document).ends_with(w(
      R"(<w:document xmlns:w="$W" xmlns:mc=")" + mc + R"(" xmlns:w14=")" + w14 +
      R"(" xmlns:foo="urn:foo" mc:Ignorable="w14" w:x="1"><mc:AlternateContent>)"
      R"(<mc:Choice Requires="w14"/></mc:AlternateContent><foo:p w14:paraId="1"/></w:document>)")))
      << serializeXmlPart(document);
}

TEST(XmlPart, KeepsTheDeclarationItWasGiven) {
  pugi::xml_document document;
  parseXmlPart(document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", "f", "p");
  EXPECT_EQ(serializeXmlPart(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
}

} // namespace
