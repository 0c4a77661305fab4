// What opening a commented document holds at once: the main story's tree is gone before the
// comments part is parsed, which is parsed a slice at a time, and the memory budget counts what
// is held at once, so that a document refused for holding both trees now opens.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "host/word/docx/package_weight.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace host::word;
using namespace host::word::docx;

constexpr int kComments = 3000;

struct Commented {
  int comments = kComments;
  // Letters after each paragraph's own words.
  std::size_t letters = 100;
  // Bold runs of one letter ending each comment's text.
  int boldRuns = 0;
  // The comments part lists the comments last to first.
  bool reversed = false;
};

// A body of paragraphs, each with a comment on its text, whose text paragraph bears ids of its
// own as Word writes them.
std::filesystem::path commentedDocument(const kivo_test::TempDir &dir, const Commented &shape) {
  const std::string letters(shape.letters, 'w');
  std::string bold;
  for (int i = 0; i < shape.boldRuns; ++i)
    bold += "<w:r><w:rPr><w:b/></w:rPr><w:t>b</w:t></w:r>";
  std::string body;
  std::vector<std::string> records;
  for (int i = 0; i < shape.comments; ++i) {
    const std::string id = std::to_string(i);
    body += "<w:p><w:commentRangeStart w:id=\"" + id + "\"/><w:r><w:t>row " + id + letters +
            "</w:t></w:r><w:commentRangeEnd w:id=\"" + id + "\"/><w:r><w:commentReference w:id=\"" +
            id + "\"/></w:r></w:p>";
    records.push_back("<w:comment w:id=\"" + id +
                      "\" w:author=\"Kivo\" w:initials=\"K\"><w:p w14:paraId=\"" +
                      std::to_string(10000000 + i) +
                      "\" w14:textId=\"77777777\"><w:r><w:annotationRef/></w:r><w:r><w:t>note " +
                      id + letters + "</w:t></w:r>" + bold + "</w:p></w:comment>");
  }
  if (shape.reversed)
    std::reverse(records.begin(), records.end());
  std::string comments =
      "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\">";
  for (const std::string &record : records)
    comments += record;
  comments += "</w:comments>";
  auto entries = docx_test::minimalEntries(body);
  docx_test::addCommentsPart(entries, comments);
  const auto path = dir.path() / "commented.docx";
  writeZipEntries(path, entries);
  return path;
}

// What the budget counts for the tree of `part` alone, parsed in a package just opened.
std::uint64_t treeCharge(const std::filesystem::path &path, const std::string &part) {
  Package package = Package::open(path);
  const std::uint64_t before = package.memoryBudget().used();
  package.xml(part);
  return package.memoryBudget().used() - before;
}

// Opens the document with the memory limit at `bound`, then one byte below it, and answers what
// the refusal said ("" where it opened).
std::string refusalBelow(const std::filesystem::path &path, std::uint64_t bound) {
  PackageLimits limits;
  limits.maxMemory = bound;
  EXPECT_NO_THROW(openDocx(path, {}, limits));
  limits.maxMemory = bound - 1;
  try {
    openDocx(path, {}, limits);
  } catch (const DocxError &error) {
    return error.what();
  }
  return {};
}

// The start of the refusal for a limit one byte below `bound`.
std::string overMemory(std::uint64_t bound) {
  return "opening it would take more than the " + std::to_string(bound - 1) +
         " bytes of memory a document may use";
}

TEST(ReadingMemory, TheStoryAndCommentTreesAreNeverHeldAtOnce) {
  kivo_test::TempDir dir;
  const auto path = commentedDocument(dir, {});
  const std::uint64_t inflated = Package::open(path).memoryBudget().used();
  const std::uint64_t bothTrees =
      inflated + treeCharge(path, "word/document.xml") + treeCharge(path, "word/comments.xml");

  OpenedDocx opened = openDocx(path);
  ASSERT_EQ(opened.document->commentCount(), static_cast<std::size_t>(kComments));
  EXPECT_EQ(opened.document->commentText(opened.document->commentByIndex(kComments)),
            u"note 2999" + std::u16string(100, u'w'));
  const MemoryBudget &budget = opened.package.memoryBudget();
  EXPECT_LT(budget.peak(), bothTrees);

  // The budget's bound is what is held at once, unless the least the reader weighs the package
  // at before inflating anything is more, as it is here: a limit at the larger opens the
  // document, one byte below refuses it.
  PackageWeight weight;
  for (const ZipEntry &entry : readZipEntries(path))
    weight.add(entry.name, entry.data.size());
  const std::uint64_t bound = std::max(budget.peak(), weight.leastMemory());
  EXPECT_EQ(openDocx(path).document->commentCount(), static_cast<std::size_t>(kComments));
  const std::string refusal = refusalBelow(path, bound);
  EXPECT_NE(refusal.find(overMemory(bound)), std::string::npos) << refusal;
}

// Where the document's parts cost more to hold than the least the reader weighs them at before
// reading (many paragraphs of a few bytes each), the budget counted while reading is the bound
// met: a limit at its peak opens the document, one byte below refuses it in words.
TEST(ReadingMemory, ADenseDocumentIsRefusedWhileReadingAtItsPeak) {
  kivo_test::TempDir dir;
  std::string body;
  for (int i = 0; i < 20000; ++i)
    body += "<w:p/>";
  const auto path = dir.path() / "dense.docx";
  const auto entries = docx_test::minimalEntries(body);
  writeZipEntries(path, entries);
  PackageWeight weight;
  for (const ZipEntry &entry : entries)
    weight.add(entry.name, entry.data.size());
  const std::uint64_t peak = openDocx(path).package.memoryBudget().peak();
  ASSERT_GT(peak - 1, weight.leastMemory()) << "the precheck would be met first";

  const std::string refusal = refusalBelow(path, peak);
  EXPECT_NE(refusal.find(overMemory(peak) + " (reading "), std::string::npos) << refusal;
}

// A comments part of several megabytes is never held whole as a tree, and each comment gets its
// own record wherever the part lists it.
TEST(ReadingMemory, TheCommentsPartIsReadASliceAtATime) {
  kivo_test::TempDir dir;
  const int count = 12000;
  const auto path =
      commentedDocument(dir, {.comments = count, .letters = 0, .boldRuns = 8, .reversed = true});
  const std::uint64_t inflated = Package::open(path).memoryBudget().used();
  const std::uint64_t commentsTree = treeCharge(path, "word/comments.xml");

  OpenedDocx opened = openDocx(path);
  const Document &document = *opened.document;
  ASSERT_EQ(document.commentCount(), static_cast<std::size_t>(count));
  for (const int i : {0, 1, count / 2, count - 1}) {
    const std::string note = "note " + std::to_string(i) + "bbbbbbbb";
    EXPECT_EQ(document.commentText(document.commentByIndex(static_cast<std::size_t>(i) + 1)),
              std::u16string(note.begin(), note.end()));
  }
  EXPECT_LT(opened.package.memoryBudget().peak(), inflated + commentsTree / 2);
}

// The ids Word gives each paragraph of comment text are the comments writer's to make anew;
// read, they would make every such paragraph a format of its own.
TEST(ReadingMemory, CommentParagraphIdsDoNotMultiplyFormats) {
  kivo_test::TempDir dir;
  Package package = Package::open(commentedDocument(dir, {}));
  const DocxContent content = readDocxContent(package);
  ASSERT_EQ(content.body.comments.size(), static_cast<std::size_t>(kComments));
  EXPECT_LE(content.body.paraFormats.size(), 3u);
}

} // namespace
