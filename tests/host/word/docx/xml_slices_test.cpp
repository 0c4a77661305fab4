// A part cut between its root's children: markup that only looks like an end (in comments,
// CDATA sections, processing instructions, attribute values) never cuts, every slice is the part
// around some of the root's children, and what is not plainly cut is left whole. Read in slices
// cut by a search for the children's end tag, a part gives the children it gives read whole,
// whatever looks like such an end tag where none is.
#include "host/word/docx/xml_slices.h"

#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "host/word/docx/xml_part.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace host::word::docx;

constexpr const char *kProlog = "<?xml version=\"1.0\"?>\r\n<!-- made --><r a=\"x>y\">";

struct Sliced {
  const char *name;
  std::string content; // the root's content
  std::vector<std::string> slices;
};

void PrintTo(const Sliced &row, std::ostream *out) { *out << row.name; }

class SlicedParts : public testing::TestWithParam<Sliced> {};

TEST_P(SlicedParts, CutBetweenTheRootsChildrenOnly) {
  const Sliced &row = GetParam();
  const std::string part = std::string(kProlog) + row.content + "</r>\n<?end?>";
  // One byte a slice: every child of the root that can be cut after is.
  const auto slices = sliceXmlPart(part, 1);
  ASSERT_TRUE(slices.has_value());
  std::vector<std::string> got;
  for (std::size_t i = 0; i < slices->starts.size(); ++i)
    got.push_back(slices->slice(part, i));
  std::vector<std::string> wanted;
  for (const std::string &slice : row.slices)
    wanted.push_back(std::string(kProlog) + slice + "</r>\n<?end?>");
  EXPECT_EQ(got, wanted);
  EXPECT_EQ(slices->emptied(part), std::string(kProlog) + "</r>\n<?end?>");
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SlicedParts,
    testing::Values(Sliced{"children",
                           "<c id=\"1\"><p/></c><c id=\"2\"/>",
                           {"<c id=\"1\"><p/></c>", "<c id=\"2\"/>"}},
                    Sliced{"end tags in comments and CDATA",
                           "<c><!-- </c></r> --><![CDATA[</c>]]></c><c/>",
                           {"<c><!-- </c></r> --><![CDATA[</c>]]></c>", "<c/>"}},
                    Sliced{"quoted brackets",
                           "<c t='a/>b' u=\"</c>\"><d v=\">\"/></c><c/>",
                           {"<c t='a/>b' u=\"</c>\"><d v=\">\"/></c>", "<c/>"}},
                    Sliced{"text and instructions between children",
                           " <c/>\n<?pi </c>?><c/>",
                           {" <c/>", "\n<?pi </c>?>", "<c/>"}},
                    Sliced{"nested like the root", "<r><r/></r><c/>", {"<r><r/></r>", "<c/>"}}));

TEST(XmlSlices, BigSlicesHoldSeveralChildren) {
  std::string part = "<r>";
  for (int i = 0; i < 100; ++i)
    part += "<c>" + std::string(93, 'x') + "</c>";
  part += "</r>";
  const auto slices = sliceXmlPart(part, 1000);
  ASSERT_TRUE(slices.has_value());
  ASSERT_EQ(slices->starts.size(), 10u);
  std::string joined;
  for (std::size_t i = 0; i < slices->starts.size(); ++i) {
    const std::string slice = slices->slice(part, i);
    EXPECT_EQ(slice.size(), 3 + 1000 + 4);
    joined += slice.substr(3, slice.size() - 7);
  }
  EXPECT_EQ("<r>" + joined + "</r>", part);
}

TEST(XmlSlices, PartsNotPlainlyCutAreLeftWhole) {
  for (const std::string &part : {
           std::string("<!DOCTYPE r [<!ENTITY e \"x\">]><r><c/></r>"), // a document type
           std::string("\xFF\xFE<\0r\0>\0", 8),                        // UTF-16
           std::string("<r/>"),                                        // nothing in the root
           std::string("<r><c></r>"),                                  // never closed
           std::string("<r><c/>"),                                     // no end
           std::string("<r><c a=\"x></c></r>"),                        // an unended value
           std::string("<r><!-- <c/></r>"),                            // an unended comment
           std::string("text<r/>"),                                    // text before the root
           std::string(20000, ' ') + "<r><c/></r>",                    // a long prolog
           "<r><c/></r>" + std::string(20000, ' '),                    // a long end
       })
    EXPECT_FALSE(sliceXmlPart(part, 1).has_value()) << part;
}

// The printed children of the root of each document given, in order.
struct Children {
  std::vector<std::string> printed;
  void add(const pugi::xml_document &document) {
    for (pugi::xml_node child : document.document_element().children()) {
      std::ostringstream out;
      child.print(out, "", pugi::format_raw);
      printed.push_back(out.str());
    }
  }
};

// A package holding `xml` as its part "word/part.xml".
Package packageHolding(const kivo_test::TempDir &dir, const std::string &xml) {
  writeZipEntries(dir.path() / "sliced.docx", docx_test::minimalEntries());
  Package package = Package::open(dir.path() / "sliced.docx");
  package.setBytes("word/part.xml", xml);
  return package;
}

class SlicesReadBySearch : public testing::TestWithParam<Sliced> {};

TEST_P(SlicesReadBySearch, GiveTheChildrenThePartGivesWhole) {
  const std::string part = "<?xml version=\"1.0\"?><w:r xmlns:w=\"urn:w\">" + GetParam().content +
                           "</w:r><!-- </w:r> -->";
  kivo_test::TempDir dir;
  Children whole;
  pugi::xml_document document;
  parseXmlPart(document, part, "sliced.docx", "word/part.xml");
  whole.add(document);
  ASSERT_FALSE(whole.printed.empty());
  // Slices of a byte and of a few children.
  for (const std::size_t sliceBytes : {std::size_t{1}, std::size_t{12}}) {
    Package package = packageHolding(dir, part);
    Children sliced;
    int slices = 0;
    package.readXmlInSlices(
        "word/part.xml", "w:c",
        [&](const pugi::xml_document &slice) {
          sliced.add(slice);
          ++slices;
        },
        sliceBytes);
    EXPECT_EQ(sliced.printed, whole.printed) << sliceBytes;
    EXPECT_GT(slices, 1) << sliceBytes;
    EXPECT_EQ(package.bytes("word/part.xml"),
              "<?xml version=\"1.0\"?><w:r xmlns:w=\"urn:w\"></w:r><!-- </w:r> -->");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SlicesReadBySearch,
    testing::Values(
        Sliced{"children", "<w:c n=\"1\"><w:p/></w:c><w:c n=\"2\"/><w:c>3</w:c>", {}},
        Sliced{"end tag in a comment", "<w:c>1<!-- </w:c> --></w:c><w:c>2</w:c>", {}},
        Sliced{"end tag in CDATA", "<w:c>1<![CDATA[</w:c>]]></w:c><w:c>2</w:c>", {}},
        Sliced{"end tag in an instruction", "<w:c>1<?pi </w:c>?></w:c><w:c>2</w:c>", {}},
        Sliced{"nested children", "<w:c><w:c>inner</w:c>outer</w:c><w:c>2</w:c>", {}},
        Sliced{"a trap after good slices",
               "<w:c>1</w:c><w:c>2</w:c><w:c>3</w:c><w:c>4<!-- </w:c> --></w:c><w:c>5</w:c>"
               "<w:c>6<![CDATA[</w:c>]]></w:c><w:c>7</w:c>",
               {}},
        Sliced{"other children between", "<w:d>x</w:d><w:c>1</w:c>text<w:d/><w:c>2</w:c>", {}}));

// A fault past the first slices is told as the whole part's, at its offset there.
TEST(SlicesReadBySearch, AFaultIsToldAsTheWholePartsFault) {
  const std::string part = "<w:r xmlns:w=\"urn:w\"><w:c>1</w:c><w:c>2</w:c><w:c><w:d></w:c>"
                           "<w:c>4</w:c></w:r>";
  kivo_test::TempDir dir;
  std::string wholeFault;
  try {
    pugi::xml_document document;
    parseXmlPart(document, part, (dir.path() / "sliced.docx").string(), "word/part.xml");
  } catch (const DocxError &error) {
    wholeFault = error.what();
  }
  ASSERT_NE(wholeFault, "");
  Package package = packageHolding(dir, part);
  try {
    package.readXmlInSlices(
        "word/part.xml", "w:c", [](const pugi::xml_document &) {}, 1);
    ADD_FAILURE() << "read";
  } catch (const DocxError &error) {
    EXPECT_EQ(std::string(error.what()), wholeFault);
  }
}

TEST(XmlSlices, PartsWhoseEndIsNotPlainAreNotCutBySearch) {
  for (const std::string &part : {
           std::string("<r><c/></r><x/>"),           // an element after the root
           std::string("<r><c/></r>text"),           // text after the root
           std::string("<r><c/></r><!-- </r> -->x"), // text after an end in a comment
           std::string("<r><c/></rx>"),              // another name
           std::string("<r><c/>"),                   // no end
           "<r><c/></r>" + std::string(20000, ' '),  // a long end
       })
    EXPECT_FALSE(sliceXmlPartAfter(part, 1, "c").has_value()) << part;
  const auto plain = sliceXmlPartAfter("<r><c></c><c></c></r ><!-- </r> --><?pi?>\n", 1, "c");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->starts, (std::vector<std::size_t>{3, 10}));
  EXPECT_EQ(plain->contentEnd, 17u);
}

} // namespace
