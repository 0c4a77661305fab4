// Templates that are valid but extreme, through `kivo generate` and `kivo open --save-as`: the
// benchmark's records template with 100,000 attributes on one paragraph, or with 100,000
// relationships of its main part. The report and the saved copy keep what the template means.
// Each list a package can make long costs a run in proportion to its length; a package whose
// parts lie outside it is refused, saying which.
#include "bench/generate_report/records.h"
#include "host/app/callgrind_counts.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/zip_archive.h"
#include "support/sanitizer_runtime.h"
#include "support/test_paths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::docx::ZipEntry;

constexpr int kMany = 100000;

class ExtremePackage : public KivoProgramTest {
protected:
  // The records template beside three records, its parts changed by `change`.
  fs::path makeTemplate(const std::function<void(std::vector<ZipEntry> &)> &change) {
    std::vector<ZipEntry> entries = host::word::docx::readZipEntries(
        fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx");
    change(entries);
    const fs::path path = folder_.path() / "records_report.docx";
    host::word::docx::writeZipEntries(path, entries);
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, 3);
    return path;
  }

  static std::string &part(std::vector<ZipEntry> &entries, const std::string &name) {
    for (ZipEntry &entry : entries)
      if (entry.name == name)
        return entry.data;
    entries.push_back({name, ""});
    return entries.back().data;
  }

  // Generates the report and saves the template as a copy; both are checked.
  std::vector<fs::path> generateAndSave(const fs::path &templatePath) {
    const KivoRun generated = run({"generate", templatePath.string()});
    EXPECT_EQ(generated.status, 0) << generated.out << generated.err;
    const fs::path copy = folder_.path() / "copy.docx";
    const KivoRun saved = run({"open", templatePath.string(), "--save-as", copy.string()});
    EXPECT_EQ(saved.status, 0) << saved.out << saved.err;
    const std::vector<fs::path> written = {folder_.path() / "records_reportRpt.docx", copy};
    for (const fs::path &file : written) {
      const std::vector<std::string> problems = host::word::docx::checkStructure(file);
      EXPECT_TRUE(problems.empty()) << file << ": " << problems.front();
    }
    return written;
  }

  static pugi::xml_document xmlOf(const fs::path &file, const std::string &name) {
    pugi::xml_document document;
    for (const ZipEntry &entry : host::word::docx::readZipEntries(file)) {
      if (entry.name == name) {
        EXPECT_TRUE(document.load_buffer(entry.data.data(), entry.data.size())) << file;
      }
    }
    return document;
  }

  std::string textOf(const fs::path &file) {
    const KivoRun opened = run({"open", file.string(), "--text"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    return opened.out;
  }
};

TEST_F(ExtremePackage, AParagraphWithAHundredThousandAttributesKeepsThemAll) {
  const fs::path templatePath = makeTemplate([](std::vector<ZipEntry> &entries) {
    std::string &body = part(entries, "word/document.xml");
    std::string attributes = " xmlns:x=\"urn:kivo:test:many\"";
    for (int i = 0; i < kMany; ++i)
      attributes += " x:a" + std::to_string(i) + "=\"" + std::to_string(i * 7) + "\"";
    body.insert(body.find("<w:p>") + 4, attributes);
  });
  for (const fs::path &file : generateAndSave(templatePath)) {
    const pugi::xml_document body = xmlOf(file, "word/document.xml");
    const pugi::xml_node first = body.document_element().child("w:body").child("w:p");
    EXPECT_EQ(first.child("w:r").child_value("w:t"), std::string("Records report")) << file;
    // The prefix stays declared, on the paragraph or on the document.
    EXPECT_EQ(std::string(first.attribute("xmlns:x").value()) +
                  body.document_element().attribute("xmlns:x").value(),
              "urn:kivo:test:many")
        << file;
    int count = 0;
    for (const pugi::xml_attribute attribute : first.attributes()) {
      if (!std::string_view(attribute.name()).starts_with("x:a"))
        continue;
      ASSERT_EQ(attribute.name(), "x:a" + std::to_string(count)) << file;
      ASSERT_EQ(attribute.value(), std::to_string(count * 7)) << file;
      ++count;
    }
    EXPECT_EQ(count, kMany) << file;
    EXPECT_NE(textOf(file).find("Records report"), std::string::npos) << file;
  }
}

TEST_F(ExtremePackage, AHundredThousandRelationshipsKeepTheOnesInUse) {
  // Three hyperlinks in the first paragraph, to the first, a middle and the last of them.
  const int used[] = {0, kMany / 2, kMany - 1};
  const auto target = [](int i) { return "https://example.com/page/" + std::to_string(i); };
  const fs::path templatePath = makeTemplate([&](std::vector<ZipEntry> &entries) {
    std::string &rels = part(entries, "word/_rels/document.xml.rels");
    std::string added;
    for (int i = 0; i < kMany; ++i)
      added += "<Relationship Id=\"rIdH" + std::to_string(i) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "hyperlink\" Target=\"" +
               target(i) + "\" TargetMode=\"External\"/>";
    rels.insert(rels.find("</Relationships>"), added);
    std::string links;
    for (int i : used)
      links += "<w:hyperlink r:id=\"rIdH" + std::to_string(i) + "\"><w:r><w:t>link" +
               std::to_string(i) + "</w:t></w:r></w:hyperlink>";
    std::string &body = part(entries, "word/document.xml");
    body.insert(body.find("</w:p>"), links);
  });
  for (const fs::path &file : generateAndSave(templatePath)) {
    // The links become HYPERLINK fields to their targets; the relationships no part uses any
    // longer are left out.
    const pugi::xml_document body = xmlOf(file, "word/document.xml");
    std::vector<std::string> codes;
    for (const pugi::xpath_node code : body.select_nodes("//w:instrText"))
      codes.push_back(code.node().text().get());
    std::vector<std::string> expected;
    for (int i : used)
      expected.push_back("HYPERLINK \"" + target(i) + "\"");
    EXPECT_EQ(codes, expected) << file;
    const pugi::xml_document rels = xmlOf(file, "word/_rels/document.xml.rels");
    for (const pugi::xml_node item : rels.document_element().children("Relationship"))
      EXPECT_FALSE(std::string_view(item.attribute("Type").value()).ends_with("/hyperlink"))
          << file << ": " << item.attribute("Target").value();
    EXPECT_NE(textOf(file).find("Records reportlink0link50000link99999"), std::string::npos)
        << file;
  }
}

// A part the document's text and formatting come from that lies outside the package, or is
// missing from it, cannot be read nor the document saved beside it: opening refuses it, naming
// the part and where it points, and generating names the file as the template.
TEST_F(ExtremePackage, PartsOutsideThePackageAreRefusedNamingThem) {
  struct Case {
    std::string id, target;
    bool external;
    std::string problem;
  };
  const Case cases[] = {
      {"rId2", "file:///dev/zero", true,
       "the comments part of word/document.xml points outside the package, to file:///dev/zero"},
      {"rId2", "../../comments.xml", false,
       "the comments part of word/document.xml points outside the package, to ../../comments.xml"},
      {"rId2", "notes.xml", false,
       "the comments part of word/document.xml, word/notes.xml, is missing from the package"},
      {"rId1", "file:///dev/zero", true,
       "the styles part of word/document.xml points outside the package, to file:///dev/zero"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.id + " " + test.target);
    const fs::path templatePath = makeTemplate([&](std::vector<ZipEntry> &entries) {
      std::string &rels = part(entries, "word/_rels/document.xml.rels");
      const std::size_t item = rels.find("Id=\"" + test.id + "\"");
      const std::size_t target = rels.find("Target=\"", item) + 8;
      rels.replace(target, rels.find('"', target) - target,
                   test.target + (test.external ? "\" TargetMode=\"External" : ""));
    });
    const KivoRun opened = run({"open", templatePath.string()});
    EXPECT_EQ(opened.status, 1);
    EXPECT_EQ(opened.out, "");
    EXPECT_EQ(opened.err, "kivo: " + templatePath.string() + ": " + test.problem + "\n");
    const KivoRun generated = run({"generate", templatePath.string()});
    EXPECT_EQ(generated.status, 1);
    EXPECT_EQ(generated.out, "");
    EXPECT_EQ(generated.err.substr(0, generated.err.find('\n') + 1), opened.err);
    EXPECT_FALSE(fs::exists(folder_.path() / "records_reportRpt.docx"));
  }
}

// --- How a run's cost grows with the length of one list of the package ---
//
// Ten times the entries must cost less than twenty times as much: a run that scans the list for
// each entry costs a hundred times as much, one in proportion some ten times. The cost is the
// count of instructions of `kivo open --save-as` (the package read and written anew), which
// callgrind counts the same however busy the machine is; the count of the template without the
// entries is taken off. The smaller size is grown from a hundred entries until its entries cost
// kLeastWork instructions, so that what is compared is the entries' work, not the program's
// start-up. It is grown in steps of at most sixteen times, as a few entries may cost less each
// than many: a size far past kLeastWork would make the run of ten times as many, which callgrind
// runs many times slower than the program alone, long for nothing.
constexpr long long kLeastWork = 8'000'000; // some 20 % of the template's own run

// A list the template is given `n` entries of.
struct LongList {
  const char *what;
  std::function<void(std::vector<ZipEntry> &, int)> add;
};

void insertBefore(std::string &text, const std::string &before, const std::string &added) {
  const std::size_t at = text.find(before);
  ASSERT_NE(at, std::string::npos) << before;
  text.insert(at, added);
}

class LongListPackage : public ExtremePackage {
protected:
  // The instructions of a run that opens the template with `n` entries of `list` and saves it.
  long long cost(const LongList &list, int n) {
    const fs::path templatePath = makeTemplate([&](std::vector<ZipEntry> &entries) {
      if (n > 0)
        list.add(entries, n);
    });
    const fs::path copy = folder_.path() / "copy.docx";
    const fs::path counts = folder_.path() / "callgrind.out";
    launcher_ = callgrindLauncher(counts);
    const KivoRun result = run({"open", templatePath.string(), "--save-as", copy.string()});
    launcher_.clear();
    EXPECT_EQ(result.status, 0) << result.err;
    return readCallgrindCounts(counts).instructions;
  }

  void expectLinear(const LongList &list) {
    SCOPED_TRACE(list.what);
    // valgrind cannot run a program built with the sanitizer: the plain pass counts.
    if (underAddressSanitizer())
      GTEST_SKIP() << "valgrind does not run a program built with AddressSanitizer";
    const long long none = cost(list, 0);
    int n = 100;
    long long some = cost(list, n);
    while (some - none < kLeastWork) {
      // The entries cost about in proportion: grown at once to about the size that costs that,
      // sixteen times at most.
      n *= static_cast<int>(std::clamp(kLeastWork / std::max(some - none, 1LL) + 1, 2LL, 16LL));
      some = cost(list, n);
    }
    const long long many = cost(list, 10 * n);
    std::cout << list.what << ": " << n << " cost " << some - none << " instructions, " << 10 * n
              << " cost " << many - none << " beyond the template's own " << none << "\n";
    EXPECT_LT(many - none, 20 * (some - none))
        << n << " " << list.what << " took " << some - none << " instructions more than none, "
        << 10 * n << " took " << many - none;
  }
};

TEST_F(LongListPackage, ContentTypeOverridesOfMissingPartsCostInProportion) {
  expectLinear({"overrides of missing parts", [](std::vector<ZipEntry> &entries, int n) {
                  std::string added;
                  for (int i = 0; i < n; ++i)
                    added += "<Override PartName=\"/custom/p" + std::to_string(i) +
                             ".xml\" ContentType=\"application/x-kivo-test+xml\"/>";
                  insertBefore(part(entries, "[Content_Types].xml"), "</Types>", added);
                }});
}

const std::string kRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string numbered(const std::string &before, int i, const std::string &after) {
  return before + std::to_string(i) + after;
}

TEST_F(LongListPackage, PartsEachWithAnOverrideCostInProportion) {
  expectLinear(
      {"parts", [](std::vector<ZipEntry> &entries, int n) {
         std::string overrides, relationships;
         for (int i = 0; i < n; ++i) {
           overrides += numbered("<Override PartName=\"/custom/p", i,
                                 ".xml\" ContentType=\"application/x-kivo-test+xml\"/>");
           relationships +=
               numbered("<Relationship Id=\"rIdP", i, "\"") +
               numbered(" Type=\"urn:kivo:test:custom\" Target=\"../custom/p", i, ".xml\"/>");
           entries.push_back({numbered("custom/p", i, ".xml"), numbered("<p n=\"", i, "\"/>")});
         }
         insertBefore(part(entries, "[Content_Types].xml"), "</Types>", overrides);
         insertBefore(part(entries, "word/_rels/document.xml.rels"), "</Relationships>",
                      relationships);
       }});
}

// Pictures shown in the document, each a part of its own that the copy holds under a new name;
// their relationships' ids lie above those the copy gives out.
TEST_F(LongListPackage, PicturesCostInProportion) {
  expectLinear(
      {"pictures", [](std::vector<ZipEntry> &entries, int n) {
         std::string relationships, runs;
         for (int i = 0; i < n; ++i) {
           const std::string id = numbered("rId", n + 100 + i, "");
           relationships += "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipType +
                            numbered("image\" Target=\"media/image", i + 1, ".png\"/>");
           entries.push_back(
               {numbered("word/media/image", i + 1, ".png"), numbered("picture ", i, "")});
           runs += numbered("<w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/>"
                            "<wp:docPr id=\"",
                            i + 1, "\" name=\"P\"/>") +
                   "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
                   "main\"><a:graphicData><pic:pic xmlns:pic=\"http://schemas."
                   "openxmlformats.org/drawingml/2006/picture\"><pic:blipFill><a:blip "
                   "r:embed=\"" +
                   id +
                   "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
                   "</wp:inline></w:drawing></w:r>";
         }
         insertBefore(part(entries, "word/_rels/document.xml.rels"), "</Relationships>",
                      relationships);
         insertBefore(part(entries, "word/document.xml"), "<w:sectPr>", "<w:p>" + runs + "</w:p>");
       }});
}

// Comments whose text holds a hyperlink: such text is written back as the file had it, its
// link related anew. The addresses share a long beginning, as a site's pages do, so that
// comparing two of them costs what it may.
const std::string kLongAddress = "https://example.com/" + std::string(500, 'x') + "/";

TEST_F(LongListPackage, CommentsWithLinksCostInProportion) {
  expectLinear(
      {"comments", [](std::vector<ZipEntry> &entries, int n) {
         std::string marks, comments,
             relationships = "<Relationships xmlns=\"http://schemas.openxmlformats.org/"
                             "package/2006/relationships\">";
         for (int i = 0; i < n; ++i) {
           marks += numbered("<w:r><w:commentReference w:id=\"", 100 + i, "\"/></w:r>");
           comments +=
               numbered("<w:comment w:id=\"", 100 + i, "\" w:author=\"a\" w:initials=\"x\"><w:p>") +
               numbered("<w:hyperlink r:id=\"rIdL", i, "\"><w:r><w:t>link</w:t>") +
               "</w:r></w:hyperlink></w:p></w:comment>";
           relationships +=
               numbered("<Relationship Id=\"rIdL", i, "\" Type=\"") + kRelationshipType +
               numbered("hyperlink\" Target=\"" + kLongAddress, i, "\" TargetMode=\"External\"/>");
         }
         insertBefore(part(entries, "word/document.xml"), "<w:sectPr>", "<w:p>" + marks + "</w:p>");
         insertBefore(part(entries, "word/comments.xml"), "</w:comments>", comments);
         part(entries, "word/_rels/comments.xml.rels") = relationships + "</Relationships>";
       }});
}

// Namespaces the comments part declares, which a comment whose text is written back as the file
// had it brings along.
TEST_F(LongListPackage, NamespacesOfTheCommentsCostInProportion) {
  expectLinear({"namespaces", [](std::vector<ZipEntry> &entries, int n) {
                  std::string declarations;
                  for (int i = 0; i < n; ++i)
                    declarations +=
                        numbered(" xmlns:n", i, "=\"urn:kivo:test:") + std::to_string(i) + "\"";
                  std::string &comments = part(entries, "word/comments.xml");
                  insertBefore(comments, " xmlns:w=", declarations);
                  insertBefore(comments, "</w:comments>",
                               "<w:comment w:id=\"100\" w:author=\"a\" w:initials=\"x\"><w:p>"
                               "<w:hyperlink r:id=\"rIdL\"><w:r><w:t>link</w:t></w:r></w:hyperlink>"
                               "</w:p></w:comment>");
                  part(entries, "word/_rels/comments.xml.rels") =
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\"><Relationship Id=\"rIdL\" Type=\"" +
                      kRelationshipType +
                      "hyperlink\" Target=\"https://example.com/\" TargetMode=\"External\"/>"
                      "</Relationships>";
                  insertBefore(part(entries, "word/document.xml"), "<w:sectPr>",
                               "<w:p><w:r><w:commentReference w:id=\"100\"/></w:r></w:p>");
                }});
}

// Fields a damaged file begins and never ends, each followed by a whole field: the unended ones
// become plain text, the whole ones stay fields.
TEST_F(LongListPackage, UnendedFieldsCostInProportion) {
  expectLinear(
      {"unended fields", [](std::vector<ZipEntry> &entries, int n) {
         std::string runs;
         for (int i = 0; i < n; ++i)
           runs += numbered("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>"
                            "X",
                            i, "</w:instrText></w:r>") +
                   "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText>"
                   "<w:fldChar w:fldCharType=\"separate\"/><w:t>1</w:t>"
                   "<w:fldChar w:fldCharType=\"end\"/></w:r>";
         insertBefore(part(entries, "word/document.xml"), "<w:sectPr>", "<w:p>" + runs + "</w:p>");
       }});
}

// The settings' relationships to attached templates, which a save replaces by the one the
// document has.
TEST_F(LongListPackage, AttachedTemplatesCostInProportion) {
  expectLinear({"attached templates", [](std::vector<ZipEntry> &entries, int n) {
                  std::string relationships =
                      "<Relationships xmlns=\"http://schemas.openxmlformats."
                      "org/package/2006/relationships\">";
                  for (int i = 0; i < n; ++i)
                    relationships += numbered("<Relationship Id=\"rIdT", i, "\" Type=\"") +
                                     kRelationshipType +
                                     numbered("attachedTemplate\" Target=\"file:///t", i,
                                              ".dotx\" TargetMode=\"External\"/>");
                  part(entries, "word/_rels/settings.xml.rels") =
                      relationships + "</Relationships>";
                }});
}

// Styles, lists and bookmarks: lists the reader takes in one walk already, kept so. Each is a
// test of its own: a run under callgrind takes seconds, and one test of all three would run some
// ten of them.
TEST_F(LongListPackage, StylesCostInProportion) {
  expectLinear({"styles", [](std::vector<ZipEntry> &entries, int n) {
                  std::string styles, paragraphs;
                  for (int i = 0; i < n; ++i) {
                    styles +=
                        numbered("<w:style w:type=\"paragraph\" w:styleId=\"S", i, "\">") +
                        numbered("<w:name w:val=\"s", i, "\"/>") +
                        numbered("<w:basedOn w:val=\"S", std::max(i - 1, 0), "\"/>") +
                        numbered("<w:rPr><w:sz w:val=\"", 20 + i % 10, "\"/></w:rPr></w:style>");
                    paragraphs += numbered("<w:p><w:pPr><w:pStyle w:val=\"S", i, "\"/></w:pPr>") +
                                  "<w:r><w:t>styled</w:t></w:r></w:p>";
                  }
                  insertBefore(part(entries, "word/styles.xml"), "</w:styles>", styles);
                  insertBefore(part(entries, "word/document.xml"), "<w:sectPr>", paragraphs);
                }});
}

TEST_F(LongListPackage, ListsCostInProportion) {
  expectLinear({"lists", [](std::vector<ZipEntry> &entries, int n) {
                  std::string abstract, lists, paragraphs;
                  for (int i = 0; i < n; ++i) {
                    abstract += numbered("<w:abstractNum w:abstractNumId=\"", i, "\">") +
                                "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/></w:lvl>"
                                "</w:abstractNum>";
                    lists += numbered("<w:num w:numId=\"", i + 1, "\">") +
                             numbered("<w:abstractNumId w:val=\"", i, "\"/></w:num>");
                    paragraphs +=
                        numbered("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"",
                                 i + 1, "\"/></w:numPr></w:pPr><w:r><w:t>item</w:t></w:r></w:p>");
                  }
                  part(entries, "word/numbering.xml") =
                      "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                      "2006/main\">" +
                      abstract + lists + "</w:numbering>";
                  insertBefore(part(entries, "[Content_Types].xml"), "</Types>",
                               "<Override PartName=\"/word/numbering.xml\" ContentType=\""
                               "application/vnd.openxmlformats-officedocument.wordprocessingml."
                               "numbering+xml\"/>");
                  insertBefore(part(entries, "word/_rels/document.xml.rels"), "</Relationships>",
                               "<Relationship Id=\"rIdNumbering\" Type=\"" + kRelationshipType +
                                   "numbering\" Target=\"numbering.xml\"/>");
                  insertBefore(part(entries, "word/document.xml"), "<w:sectPr>", paragraphs);
                }});
}

TEST_F(LongListPackage, BookmarksCostInProportion) {
  expectLinear({"bookmarks", [](std::vector<ZipEntry> &entries, int n) {
                  std::string marks;
                  for (int i = 0; i < n; ++i)
                    marks += numbered("<w:bookmarkStart w:id=\"", i, "\"") +
                             numbered(" w:name=\"B", i, "\"/><w:r><w:t>b</w:t></w:r>") +
                             numbered("<w:bookmarkEnd w:id=\"", i, "\"/>");
                  insertBefore(part(entries, "word/document.xml"), "<w:sectPr>",
                               "<w:p>" + marks + "</w:p>");
                }});
}

} // namespace
} // namespace kivo_test
