// A part cut between its root's children: markup that only looks like an end (in comments,
// CDATA sections, processing instructions, attribute values) never cuts, every slice is the part
// around some of the root's children, and what is not plainly cut is left whole.
#include "host/word/docx/xml_slices.h"

#include <gtest/gtest.h>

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

} // namespace
