// The structural checker finds each rule a package breaks; every row breaks one rule of a
// package that passes.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace host::word::docx;

constexpr const char *kW14 = "http://schemas.microsoft.com/office/word/2010/wordml";

// A package with two comments and all three companion parts Word writes.
Package commentedPackage(const kivo_test::TempDir &dir) {
  auto entries = docx_test::minimalEntries(
      "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>a</w:t></w:r><w:commentRangeEnd "
      "w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r><w:r><w:commentReference "
      "w:id=\"7\"/></w:r><w:bookmarkStart w:id=\"0\" w:name=\"b\"/><w:bookmarkEnd w:id=\"0\"/>"
      "</w:p>");
  writeZipEntries(dir.path() / "base.docx", entries);
  Package package = Package::open(dir.path() / "base.docx");
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  const std::string w14 = std::string("xmlns:w14=\"") + kW14 + "\"";
  auto addPart = [&](const std::string &name, const std::string &xml, const char *type,
                     const char *relationship) {
    package.setBytes(name, "<?xml version=\"1.0\"?>" + xml, type);
    package.relationships("word/document.xml").add(relationship, name.substr(5));
  };
  addPart("word/comments.xml",
          "<w:comments " + w + " " + w14 +
              "><w:comment w:id=\"0\" w:initials=\"OPEN\"><w:p w14:paraId=\"1A\"/><w:p "
              "w14:paraId=\"1B\"/></w:comment><w:comment w:id=\"7\"><w:p "
              "w14:paraId=\"2A\"/></w:comment></w:comments>",
          contenttype::kComments, reltype::kComments);
  addPart("word/commentsExtended.xml",
          "<w15:commentsEx xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\">"
          "<w15:commentEx w15:paraId=\"1B\" w15:done=\"0\"/><w15:commentEx w15:paraId=\"2A\" "
          "w15:paraIdParent=\"1B\" w15:done=\"0\"/></w15:commentsEx>",
          contenttype::kCommentsExtended, reltype::kCommentsExtended);
  addPart("word/commentsIds.xml",
          "<w16cid:commentsIds "
          "xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/wordml/cid\">"
          "<w16cid:commentId w16cid:paraId=\"1B\" w16cid:durableId=\"100\"/><w16cid:commentId "
          "w16cid:paraId=\"2A\" w16cid:durableId=\"200\"/></w16cid:commentsIds>",
          contenttype::kCommentsIds, reltype::kCommentsIds);
  addPart("word/commentsExtensible.xml",
          "<w16cex:commentsExtensible "
          "xmlns:w16cex=\"http://schemas.microsoft.com/office/word/2018/wordml/cex\">"
          "<w16cex:commentExtensible w16cex:durableId=\"100\"/></w16cex:commentsExtensible>",
          contenttype::kCommentsExtensible, reltype::kCommentsExtensible);
  return package;
}

pugi::xml_node first(Package &package, const std::string &part, const char *name) {
  return package.xml(part).find_node(
      [&](pugi::xml_node node) { return std::string_view(node.name()) == name; });
}

struct Breakage {
  const char *name;
  std::function<void(Package &)> apply;
  std::vector<std::string> problems;
};

void PrintTo(const Breakage &row, std::ostream *out) { *out << row.name; }

const Breakage kBreakages[] = {
    {"part without content type",
     [](Package &p) {
       p.setBytes("word/media/x.unknownext", "x");
       p.relationships("word/document.xml").add(reltype::kImage, "media/x.unknownext");
     },
     {"part word/media/x.unknownext has no content type"}},
    {"part nobody refers to",
     [](Package &p) { p.setBytes("word/orphan.xml", "<a/>"); },
     {"part word/orphan.xml is not reached by any relationship"}},
    {"relationship to a missing part",
     [](Package &p) {
       p.relationships("word/document.xml").add(reltype::kImage, "media/gone.png");
     },
     {"relationship rId5 of word/document.xml points to missing part media/gone.png"}},
    {"override of a missing part",
     [](Package &p) { p.contentTypes().setOverride("word/gone.xml", contenttype::kStyles); },
     {"content type override names missing part word/gone.xml"}},
    {"repeated bookmark id",
     [](Package &p) {
       pugi::xml_node start = first(p, "word/document.xml", "w:bookmarkStart");
       start.parent().append_copy(start).attribute("w:name") = "c";
       start.parent().append_copy(first(p, "word/document.xml", "w:bookmarkEnd"));
     },
     {"bookmark id 0 is used twice (word/document.xml)",
      "bookmark end id 0 is used twice (word/document.xml)"}},
    {"repeated bookmark name",
     [](Package &p) {
       pugi::xml_node start = first(p, "word/document.xml", "w:bookmarkStart");
       start.parent().append_copy(start).attribute("w:id") = "5";
       start.parent()
           .append_copy(first(p, "word/document.xml", "w:bookmarkEnd"))
           .attribute("w:id") = "5";
     },
     {"bookmark name \"b\" is used twice (word/document.xml)"}},
    {"bookmark without end",
     [](Package &p) {
       pugi::xml_node end = first(p, "word/document.xml", "w:bookmarkEnd");
       end.parent().remove_child(end);
     },
     {"bookmark 0 has no end (word/document.xml)"}},
    {"repeated drawing id",
     [](Package &p) {
       pugi::xml_node paragraph = first(p, "word/document.xml", "w:p");
       for (int i = 0; i < 2; ++i)
         paragraph.append_child("w:r")
             .append_child("w:drawing")
             .append_child("wp:inline")
             .append_child("wp:docPr")
             .append_attribute("id") = "4";
     },
     {"drawing object id 4 is used twice (word/document.xml)"}},
    {"repeated comment id",
     [](Package &p) {
       pugi::xml_node comment = first(p, "word/comments.xml", "w:comment");
       comment.parent().append_copy(comment);
     },
     {"paragraph id 1A is used twice (word/comments.xml)",
      "paragraph id 1B is used twice (word/comments.xml)",
      "comment id 0 is used twice (word/comments.xml)"}},
    // A paragraph copied in the body with its id collides with a comment's paragraph.
    {"repeated paragraph id",
     [](Package &p) { first(p, "word/document.xml", "w:p").append_attribute("w14:paraId") = "2A"; },
     {"paragraph id 2A is used twice (word/comments.xml)"}},
    {"reference to no comment",
     [](Package &p) {
       first(p, "word/document.xml", "w:commentReference").attribute("w:id") = "9";
     },
     {"comment 0 has no reference mark", "comment reference 9 names no comment"}},
    {"comment without reference",
     [](Package &p) {
       pugi::xml_node reference = first(p, "word/document.xml", "w:commentReference");
       reference.parent().remove_child(reference);
     },
     {"comment 0 has no reference mark"}},
    {"range of no comment",
     [](Package &p) { first(p, "word/document.xml", "w:commentRangeEnd").attribute("w:id") = "3"; },
     {"comment range 3 names no comment"}},
    {"extended names a paragraph that ends no comment",
     [](Package &p) {
       first(p, "word/commentsExtended.xml", "w15:commentEx").attribute("w15:paraId") = "1A";
     },
     {"word/commentsExtended.xml names paragraph 1A that ends no comment"}},
    {"ids part names an unknown paragraph",
     [](Package &p) {
       first(p, "word/commentsIds.xml", "w16cid:commentId").attribute("w16cid:paraId") = "FF";
     },
     {"word/commentsIds.xml names paragraph FF that ends no comment"}},
    {"extensible names an unknown durable id",
     [](Package &p) {
       first(p, "word/commentsExtensible.xml", "w16cex:commentExtensible")
           .attribute("w16cex:durableId") = "300";
     },
     {"word/commentsExtensible.xml names durable id 300 unknown to the comment ids"}},
};

class StructureCheck : public testing::TestWithParam<Breakage> {};

TEST_P(StructureCheck, FindsTheBrokenRuleAfterASave) {
  kivo_test::TempDir dir;
  Package package = commentedPackage(dir);
  GetParam().apply(package);
  package.save(dir.path() / "broken.docx");
  EXPECT_EQ(checkStructure(dir.path() / "broken.docx"), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Rules, StructureCheck, testing::ValuesIn(kBreakages),
                         [](const auto &info) {
                           std::string name = info.param.name;
                           for (char &c : name)
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST(StructureCheck, PassesWellFormedPackages) {
  kivo_test::TempDir dir;
  commentedPackage(dir).save(dir.path() / "good.docx");
  EXPECT_EQ(checkStructure(dir.path() / "good.docx"), std::vector<std::string>{});
  EXPECT_EQ(checkStructure(docx_test::fixture("libreoffice_template.docx")),
            std::vector<std::string>{});
}

TEST(StructureCheck, ReportsAnUnreadablePackage) {
  kivo_test::TempDir dir;
  const auto path = dir.write("not.docx", "plain text");
  EXPECT_EQ(checkStructure(path),
            std::vector<std::string>{
                path.string() + ": the file is not a Word document (not a zip package): save it "
                                "as a Word document (.docx), as soffice --headless "
                                "--convert-to docx not.docx does"});
}

} // namespace
