// A comment's markup is kept when it holds more than the model rebuilds (paragraphs, runs, text,
// tabs, breaks, the annotation mark and proofing marks, with any properties): wherever the one
// element more stands, and whatever the properties before it hold.
#include "host/word/docx/docx_file.h"
#include "host/word/docx/kept_comment_text.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word;
using namespace host::word::docx;

TEST(KeptCommentText, IsKeptExactlyWhenTheCommentHoldsMoreThanText) {
  const std::pair<const char *, bool> cases[] = {
      {"", false},
      {"<w:p/>", false},
      {"<w:p><w:r><w:annotationRef/></w:r><w:r><w:t>a</w:t><w:tab/><w:br/></w:r></w:p>", false},
      {"<w:p><w:proofErr/><w:r><w:lastRenderedPageBreak/><w:t>a</w:t></w:r></w:p><w:p/>", false},
      {"<w:p><w:pPr><w:rPr><w:x/></w:rPr></w:pPr><w:r><w:rPr><w:y><w:z/></w:y></w:rPr>"
       "<w:t>a</w:t></w:r></w:p>",
       false},
      {"<w:p> <w:r> <w:t>a</w:t> </w:r> </w:p>", false},
      {"<w:p><w:hyperlink><w:r><w:t>a</w:t></w:r></w:hyperlink></w:p>", true},
      {"<w:p><w:r><w:rPr><w:b/></w:rPr><w:sym/></w:r></w:p>", true},
      {"<w:p><w:pPr><w:x/></w:pPr><w:r><w:t>a</w:t></w:r><w:bookmarkStart/></w:p>", true},
      {"<w:p><w:r><w:rPr><w:b/></w:rPr></w:r></w:p><w:tbl/>", true},
      {"<w:p/><w:p><w:r><w:t>a</w:t><w:drawing/></w:r></w:p>", true},
  };
  Package package = newDocxPackage();
  const Fragment fragment;
  const Fragment::CommentCopy copy;
  for (const auto &[content, kept] : cases) {
    SCOPED_TRACE(content);
    pugi::xml_document parsed;
    const std::string xml =
        std::string("<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                    "2006/main\"><w:comment w:id=\"0\">") +
        content + "</w:comment></w:comments>";
    ASSERT_TRUE(parsed.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
    const pugi::xml_node comment = parsed.document_element().first_child();
    EXPECT_EQ(keepCommentText(package, "word/comments.xml", comment, fragment, copy) != nullptr,
              kept);
  }
}

} // namespace
