// Files from outside that are not acceptable packages: each gives an error naming the file and
// the fault, and nothing crashes or runs away with memory.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/sanitizer_runtime.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <pthread.h>

namespace {

using host::word::docx::DocxError;
using host::word::docx::Package;
using host::word::docx::PackageLimits;
using host::word::docx::writeZipEntries;
using host::word::docx::ZipEntry;

// Feeds damaged, oversized and deeply nested packages to the reader and checks how it answers. Two
// tables hold the bad inputs: faults found when the package is opened, and faults found when its
// main part is parsed. Each row runs as a test of its own, which expects a DocxError with the
// file's path and the start of the given message. The nesting tests at the end go the other way:
// input just inside the limit must open, save and open again on a thread with a small stack.
std::string nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i)
    xml += "<w:p>";
  for (int i = 0; i < depth; ++i)
    xml += "</w:p>";
  return xml;
}

struct BadInput {
  const char *name;
  // Makes the file at the given path.
  std::function<void(const std::filesystem::path &)> make;
  // Only the start of the expected message, so a row can leave out a part that varies.
  const char *problem;
  // Rows that leave this out run with the default limits; a row that tests a limit can set a small
  // one and keep its file small.
  PackageLimits limits = {};

  void PrintTo(const BadInput &row, std::ostream *out) { *out << row.name; }
};

void writeEntries(const std::filesystem::path &path, std::vector<ZipEntry> entries) {
  docx_test::writeRawZip(path, entries);
}

auto withDocument(std::string xml) {
  // The XML is captured by copy, so the returned maker can run after the caller's string is gone.
  return [xml](const std::filesystem::path &path) {
    auto entries = docx_test::minimalEntries();
    docx_test::replaceEntry(entries, "word/document.xml", xml);
    writeEntries(path, entries);
  };
}

const BadInput kBadInputs[] = {
    {"text file", [](const auto &path) { std::ofstream(path) << "Dear John,\n"; },
     "the file is not a Word document (not a zip package)"},
    {"empty file", [](const auto &path) { std::ofstream{path}; },
     "the file is empty, not a Word document"},
    {"truncated",
     [](const auto &path) {
       const std::string whole =
           kivo_test::readFile(docx_test::fixture("libreoffice_template.docx"));
       // A zip's directory stands at its end, so the first half of a real document starts like a
       // package but has lost its list of parts.
       std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
     },
     "the file is truncated or damaged"},
    {"no main document",
     [](const auto &path) {
       auto entries = docx_test::minimalEntries();
       // Relies on the main document being the last of the minimal entries; a new entry behind it
       // would be removed instead.
       entries.pop_back();
       writeEntries(path, entries);
     },
     "the package has no main document part (word/document.xml)"},
    {"no content types",
     [](const auto &path) {
       auto entries = docx_test::minimalEntries();
       // Relies on [Content_Types].xml being the first of the minimal entries.
       entries.erase(entries.begin());
       writeEntries(path, entries);
     },
     "the file is not a Word document (a zip package without [Content_Types].xml, as an "
     "OpenDocument file is): save it as a Word document (.docx), as soffice --headless "
     "--convert-to docx input.docx does"},
    {"malformed relationships",
     [](const auto &path) {
       auto entries = docx_test::minimalEntries();
       docx_test::replaceEntry(entries, "_rels/.rels", "<Relationships><Relationship Id=");
       writeEntries(path, entries);
     },
     "part _rels/.rels is not well-formed XML"},
    {"zip bomb part",
     [](const auto &path) {
       auto entries = docx_test::minimalEntries();
       // Four megabytes of zeros: 4194304 bytes must pack into fewer than 4195 to pass 1000:1,
       // which only such uniform data does.
       entries.push_back({"word/media/zeros.bin", std::string(4 << 20, '\0')});
       writeEntries(path, entries);
     },
     "part word/media/zeros.bin is compressed more than 1000:1, refused as a possible zip bomb"},
    {"too large in all",
     [](const auto &path) {
       auto entries = docx_test::minimalEntries();
       // Three parts of 600 bytes make 1800, and the minimal entries bring the sum over 2048. No
       // added part is too large alone, so it is the total that is refused.
       for (int i = 0; i < 3; ++i)
         entries.push_back({"word/media/p" + std::to_string(i) + ".bin", std::string(600, 'x')});
       writeEntries(path, entries);
     },
     "the package is too large: its parts hold more than 2048 bytes uncompressed",
     PackageLimits{2048, 1000, 1000}},
};

class BadPackage : public testing::TestWithParam<BadInput> {};

TEST_P(BadPackage, OpenFailsNamingTheFileAndTheFault) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "input.docx";
  GetParam().make(path);
  // Kept to show at the end that a refused file is left unchanged, byte for byte.
  const std::string before = kivo_test::readFile(path);
  try {
    Package::open(path, GetParam().limits);
    // Reached only if opening did not throw. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "opened";
  } catch (const DocxError &error) {
    EXPECT_EQ(error.file(), path.string());
    EXPECT_TRUE(error.problem().starts_with(GetParam().problem)) << error.what();
    // The full message puts the path in front of the problem, so it can be shown to a user as it
    // is.
    EXPECT_TRUE(std::string(error.what()).starts_with(path.string() + ": "));
  }
  EXPECT_EQ(kivo_test::readFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BadPackage, testing::ValuesIn(kBadInputs), [](const auto &info) {
  std::string name = info.param.name;
  // Test names may hold only letters, digits and underscores, so the spaces of the row names are
  // replaced. The names must stay unique within the table.
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

struct BadXml {
  const char *name;
  std::string document;
  const char *problem;
};

// Found by the test library through the type's namespace; a failing row is then printed by its
// name and not as bytes.
void PrintTo(const BadXml &row, std::ostream *out) { *out << row.name; }

// The first message stops before the offset, which is left open. The nesting rows count the
// document and body elements too: 999 paragraphs make 1001 levels, one more than is allowed.
const BadXml kBadXml[] = {
    {"malformed", docx_test::documentXml("<w:p><w:r></w:p>"),
     "part word/document.xml is not well-formed XML (Start-end tags mismatch at offset "},
    {"entity declaration",
     "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
     "\"&a;&a;&a;&a;&a;\">]><w:document "
     "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
     "<w:t>&b;</w:t></w:r></w:p></w:body></w:document>",
     "part word/document.xml declares a document type or entities, which is not allowed"},
    {"too deep", docx_test::documentXml(nested(1000)),
     "part word/document.xml nests XML deeper than 1000 levels"},
    {"one level too deep", docx_test::documentXml(nested(999)),
     "part word/document.xml nests XML deeper than 1000 levels"},
    {"not XML at all", "\x89PNG\r\n\x1a\n", "part word/document.xml is not well-formed XML"},
};

class BadXmlPart : public testing::TestWithParam<BadXml> {};

TEST_P(BadXmlPart, ReadingThePartFailsNamingTheFileAndPart) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "input.docx";
  withDocument(GetParam().document)(path);
  // Outside the try block on purpose: the package itself is sound and must open, and the error may
  // come only when the part is parsed.
  Package package = Package::open(path);
  try {
    package.xml("word/document.xml");
    FAIL() << "parsed";
  } catch (const DocxError &error) {
    EXPECT_EQ(error.file(), path.string());
    EXPECT_TRUE(error.problem().starts_with(GetParam().problem)) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, BadXmlPart, testing::ValuesIn(kBadXml), [](const auto &info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

TEST(BadXmlPart, NestingAtTheLimitIsAccepted) {
  kivo_test::TempDir dir;
  const auto path = dir.path() / "input.docx";
  // The document and body elements count: 998 paragraphs reach exactly 1000 levels.
  withDocument(docx_test::documentXml(nested(998)))(path);
  Package package = Package::open(path);
  // The counterpart of the row that is one level too deep; together they fix the limit from both
  // sides.
  EXPECT_NO_THROW(package.xml("word/document.xml"));
}

// Runs `work` on a thread with a 1 MB stack, as a release build's worker threads may have; the
// sanitizer build, whose frames are several times larger, gets a main thread's 8 MB.
void onSmallStack(const std::function<void()> &work) {
  const std::size_t kStack = underAddressSanitizer() ? 8 << 20 : 1 << 20;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStack);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer that pthread_create takes, so
  // the work travels through the argument instead.
  auto run = [](void *argument) -> void * {
    (*static_cast<const std::function<void()> *>(argument))();
    return nullptr;
  };
  // The const is cast away only because the argument is a plain void pointer; the thread casts it
  // back to const. If no thread starts, the assertion returns here and nothing is joined.
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()> *>(&work)),
            0);
  // Waiting here keeps the work, and the caller's variables it refers to, alive until the thread
  // has finished.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Elements nested just inside the depth limit: runs in fields, links, tracked changes and
// content controls, and tables in cells. Reading, saving and reading again never recurse per
// level, so a small stack is enough in every build.
TEST(DeepNesting, StoriesNestedToTheLimitOpenAndSave) {
  struct Nesting {
    const char *name;
    std::string open, close;
    // How often the opening text is repeated. A content control opens two elements, so 495 of them
    // are as deep as 990 of the others. With document, body, paragraph, run and text that makes
    // 995 levels, just under 1000.
    int levels;
    std::string inner;
  };
  const Nesting cases[] = {
      {"fields", "<w:fldSimple w:instr=\"QUOTE\">", "</w:fldSimple>", 990,
       "<w:r><w:t>x</w:t></w:r>"},
      {"links", "<w:hyperlink w:anchor=\"a\">", "</w:hyperlink>", 990, "<w:r><w:t>x</w:t></w:r>"},
      {"insertions", "<w:ins w:author=\"A\">", "</w:ins>", 990, "<w:r><w:t>x</w:t></w:r>"},
      {"deletions", "<w:del w:author=\"A\">", "</w:del>", 990,
       "<w:r><w:delText>x</w:delText></w:r>"},
      {"controls", "<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", 495,
       "<w:r><w:t>x</w:t></w:r>"},
  };
  for (const Nesting &nesting : cases) {
    std::string paragraph = "<w:p>";
    for (int i = 0; i < nesting.levels; ++i)
      paragraph += nesting.open;
    paragraph += nesting.inner;
    for (int i = 0; i < nesting.levels; ++i)
      paragraph += nesting.close;
    paragraph += "</w:p>";
    kivo_test::TempDir dir;
    const auto path = dir.path() / "deep.docx";
    withDocument(docx_test::documentXml(paragraph))(path);
    onSmallStack([&] {
      host::word::docx::OpenedDocx opened = host::word::docx::openDocx(path);
      const host::word::Document &document = *opened.document;
      // The letter sits in the innermost element, so finding it shows that the reader got to the
      // bottom and did not drop the content.
      EXPECT_NE(document.rawText({0, document.length()}).find(u'x'), std::u16string::npos)
          << nesting.name;
      host::word::docx::saveDocx(*opened.document, opened.package, dir.path() / "saved.docx");
      // An equal length after saving and reopening shows that no level was lost or added on the
      // way.
      EXPECT_EQ(host::word::docx::openDocx(dir.path() / "saved.docx").document->length(),
                opened.document->length())
          << nesting.name;
    });
  }
}

// Tables in cells, 330 deep (three elements each), read with one call per table level.
TEST(DeepNesting, TablesNestedToTheLimitOpenAndSave) {
  std::string body;
  const int levels = 330;
  // Three elements per table make 990 levels, and document, body, paragraph, run and text bring it
  // to 995.
  for (int i = 0; i < levels; ++i)
    body += "<w:tbl><w:tr><w:tc>";
  body += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
  // The paragraph after each table is needed because a cell has to end with one; the last goes
  // into the body.
  for (int i = 0; i < levels; ++i)
    body += "</w:tc></w:tr></w:tbl><w:p/>";
  kivo_test::TempDir dir;
  const auto path = dir.path() / "deep.docx";
  withDocument(docx_test::documentXml(body))(path);
  onSmallStack([&] {
    host::word::docx::OpenedDocx opened = host::word::docx::openDocx(path);
    // Only the outermost table counts as the document's own; the 329 inside belong to cells.
    EXPECT_EQ(opened.document->tables().size(), 1u);
    host::word::docx::saveDocx(*opened.document, opened.package, dir.path() / "saved.docx");
    EXPECT_EQ(host::word::docx::openDocx(dir.path() / "saved.docx").document->length(),
              opened.document->length());
  });
}

} // namespace
