// Custom XML parts survive LibreOffice: a document we write with parts of two namespaces, saved
// again by LibreOffice as .docx, opens with each part's root in its namespace holding the same
// content (LibreOffice may write the declaration its own way, so the parsed roots are compared).
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/custom_xml_parts.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/utf.h"
#include "host/word_interop/libreoffice.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using namespace host::word;
using namespace host::word::docx;

// The root element as pugixml writes it, namespaces and all.
std::string parsedRoot(const std::u16string &xml) {
  pugi::xml_document document;
  const std::string bytes = toUtf8(xml);
  EXPECT_TRUE(document.load_buffer(bytes.data(), bytes.size())) << bytes;
  std::ostringstream out;
  document.document_element().print(out, "", pugi::format_raw);
  return out.str();
}

TEST(CustomXmlInterop, PartsSurviveALibreOfficeSave) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice is not installed";
  kivo_test::TempDir dir;
  Document document;
  document.insertText(0, u"A report with records of its own.");
  document.customXmlParts = {
      {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><k:record xmlns:k=\"urn:kivo:record\">"
       u"<k:region name=\"P1 Zürich €\" hidden=\"1\">漢字 \U0001F600 &amp; &lt;OPEN&gt;</k:region>"
       u"<k:region name=\"P2\"/></k:record>",
       u"urn:kivo:record", newCustomXmlItemId()},
      {u"<other xmlns=\"http://example.org/other\"><v>1</v></other>", u"http://example.org/other",
       newCustomXmlItemId()}};
  Package package = newDocxPackage();
  saveDocx(document, package, dir.path() / "ours.docx");
  ASSERT_EQ(checkStructure(dir.path() / "ours.docx"), std::vector<std::string>{});

  const auto theirs =
      interop::convertWithLibreOffice(dir.path() / "ours.docx", "docx", dir.path() / "lo");
  OpenedDocx opened = openDocx(theirs);
  const std::vector<CustomXmlPart> &read = opened.document->customXmlParts;
  for (const CustomXmlPart &written : document.customXmlParts) {
    const auto found = std::find_if(read.begin(), read.end(), [&](const CustomXmlPart &part) {
      return part.namespaceUri == written.namespaceUri;
    });
    ASSERT_NE(found, read.end()) << toUtf8(written.namespaceUri) << " lost";
    EXPECT_EQ(parsedRoot(found->xml), parsedRoot(written.xml));
  }
  EXPECT_EQ(read.size(), document.customXmlParts.size());

  // What LibreOffice wrote saves again as a sound package, the parts still there.
  saveDocx(*opened.document, opened.package, dir.path() / "again.docx");
  EXPECT_EQ(checkStructure(dir.path() / "again.docx"), std::vector<std::string>{});
  EXPECT_EQ(openDocx(dir.path() / "again.docx").document->customXmlParts, read);
}

} // namespace
