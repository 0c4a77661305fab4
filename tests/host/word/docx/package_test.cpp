// The package layer on real files: every part survives a save byte for byte unless it was
// edited, XML edits are saved, and saving goes through a temporary file.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using host::word::docx::DocxError;
using host::word::docx::Package;
using host::word::docx::readZipEntries;
using host::word::docx::TextPieces;
using host::word::docx::writeZipEntries;

constexpr const char *kMainPart = "word/document.xml";

// The fixture's main part with its body emptied but for section properties.
pugi::xml_node emptiedBody(Package &package) {
  pugi::xml_node body = package.xml(kMainPart).document_element().child("w:body");
  body.remove_children();
  body.append_child("w:sectPr");
  return body;
}

TEST(Package, KeepsUntouchedPartsByteForByteAndSavesXmlEdits) {
  kivo_test::TempDir dir;
  Package original = Package::open(docx_test::fixture("libreoffice_template.docx"));
  original.setBytes("custom/opaque.bin", std::string("\0\1\2 binary", 10), "application/x-opaque");
  original.save(dir.path() / "first.docx");

  Package package = Package::open(dir.path() / "first.docx");
  pugi::xml_node body = package.xml("word/document.xml").document_element().child("w:body");
  body.prepend_child("w:p").append_child("w:r").append_child("w:t").text() = " ";
  package.save(dir.path() / "second.docx", 1);

  Package reread = Package::open(dir.path() / "second.docx");
  EXPECT_EQ(reread.partNames(), original.partNames());
  for (const std::string &part : original.partNames()) {
    if (part != "word/document.xml") {
      EXPECT_EQ(reread.bytes(part), original.bytes(part)) << part;
    }
  }
  EXPECT_EQ(reread.contentTypes().typeOf("custom/opaque.bin"), "application/x-opaque");
  // A run holding one space is text, not indentation: it must survive.
  EXPECT_STREQ(reread.xml("word/document.xml")
                   .document_element()
                   .child("w:body")
                   .first_child()
                   .child("w:r")
                   .child("w:t")
                   .text()
                   .get(),
               " ");
  EXPECT_EQ(reread.mainPart(), "word/document.xml");
}

// The bulk of a part can be held as text at a placeholder in its tree: the part is saved and
// read whole, and a writer that replaces the text gets the tree without it. Character data
// that happens to hold the placeholder's markup does not mislead it.
// A large part the file holds deflated takes its deflated size until someone asks for it, and is
// the same part whichever way it is asked for.
TEST(Package, LargeDeflatedPartsAreHeldDeflatedUntilAskedFor) {
  kivo_test::TempDir dir;
  std::string large = "<a>";
  for (int i = 0; large.size() < 3 * host::word::docx::kHeldDeflatedFrom; ++i)
    large += "<b n=\"" + std::to_string(i) + "\"/>";
  large += "<found/></a>";
  auto entries = docx_test::minimalEntries();
  entries.push_back({"word/large.xml", large});
  writeZipEntries(dir.path() / "large.docx", entries);

  Package package = Package::open(dir.path() / "large.docx");
  EXPECT_LT(package.memoryBudget().used(), large.size() / 4);
  EXPECT_EQ(package.partSize("word/large.xml"), large.size());
  // Found across the pieces it is inflated in, and not past its end.
  EXPECT_TRUE(package.holds("word/large.xml", "<found/></a>"));
  EXPECT_FALSE(package.holds("word/large.xml", "</a><"));
  // Looked for in its beginning alone: "<b n=\"0\"/>" ends at its 13th byte, "<found/>" 4
  // bytes before its end.
  EXPECT_TRUE(package.holds("word/large.xml", "<b n=\"0\"/>", 13));
  EXPECT_FALSE(package.holds("word/large.xml", "<b n=\"0\"/>", 12));
  EXPECT_TRUE(package.holds("word/large.xml", "<found/>", large.size() - 4));
  EXPECT_FALSE(package.holds("word/large.xml", "<found/>", large.size() - 5));
  EXPECT_EQ(package.bytes("word/large.xml"), large);
  package.save(dir.path() / "saved.docx");
  EXPECT_EQ(Package::open(dir.path() / "saved.docx").bytes("word/large.xml"), large);

  // Asked for as XML, it is inflated and counted.
  EXPECT_EQ(std::string_view(package.xml("word/large.xml").document_element().last_child().name()),
            "found");
  EXPECT_GT(package.memoryBudget().used(), large.size());
}

TEST(Package, PartTextHeldAtAPlaceholderIsSavedInItsPlace) {
  kivo_test::TempDir dir;
  Package package = Package::open(docx_test::fixture("libreoffice_template.docx"));
  const std::string part = kMainPart;
  pugi::xml_node body = emptiedBody(package);
  body.prepend_child("w:p").append_child(pugi::node_cdata).set_value("<?kivo-text?>");
  const pugi::xml_node placeholder = body.insert_child_before(pugi::node_pi, body.last_child());
  package.setTextAt(part, placeholder, TextPieces("<w:p><w:r><w:t>held</w:t></w:r></w:p>"));
  const std::string whole = package.bytes(part);
  EXPECT_NE(whole.find("<w:body><w:p><![CDATA[<?kivo-text?>]]></w:p><w:p><w:r><w:t>held</w:t>"
                       "</w:r></w:p><w:sectPr/></w:body>"),
            std::string::npos)
      << whole;
  EXPECT_TRUE(package.holds(part, "<w:t>held</w:t></w:r></w:p><w:sectPr/>"));
  EXPECT_FALSE(package.holds(part, "<?kivo-text?><w:p>"));
  package.save(dir.path() / "held.docx");
  EXPECT_EQ(Package::open(dir.path() / "held.docx").bytes(part), whole);
  // Read where the bytes lie, as a part nobody parsed is held.
  const Package reopened = Package::open(dir.path() / "held.docx");
  EXPECT_TRUE(reopened.holds(part, "<w:t>held</w:t></w:r></w:p><w:sectPr/>"));
  EXPECT_FALSE(reopened.holds(part, "<?kivo-text?><w:p>"));
  EXPECT_THROW((void)reopened.holds("word/none.xml", "x"), DocxError);

  EXPECT_STREQ(package.xml(part)
                   .document_element()
                   .child("w:body")
                   .child("w:p")
                   .next_sibling()
                   .child("w:r")
                   .child("w:t")
                   .text()
                   .get(),
               "held");
  EXPECT_EQ(package.bytes(part), whole);

  package.setTextAt(
      part, package.xml(part).document_element().child("w:body").append_child(pugi::node_pi),
      TextPieces("<w:p/>"));
  pugi::xml_node rest = package.xmlWithoutText(part).document_element().child("w:body");
  EXPECT_EQ(std::distance(rest.begin(), rest.end()), 3);
  EXPECT_EQ(package.bytes(part), whole);
}

TEST(Package, WritesEveryPartDeflatedAtTheLevelAsked) {
  kivo_test::TempDir dir;
  Package package = Package::open(docx_test::fixture("libreoffice_template.docx"));
  for (int level : {1, 6}) {
    const auto path = dir.path() / ("level" + std::to_string(level) + ".docx");
    package.save(path, level);
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    ASSERT_NE(archive, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      zip_stat_t stat;
      ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
      EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
    }
    zip_discard(archive);
  }
  EXPECT_THROW(package.save(dir.path() / "nine.docx", 9), DocxError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "nine.docx"));
}

// A part that deflates beyond the ratio a reader takes for a zip bomb is stored instead, so that
// it reads back.
TEST(Package, TheWriterStoresWhatWouldLookLikeABomb) {
  kivo_test::TempDir dir;
  using host::word::docx::PackageLimits;
  using host::word::docx::ZipEntry;
  const auto path = dir.path() / "out.docx";
  const std::string zeros(4 << 20, '\0');
  const std::vector<ZipEntry> bomb{{"word/media/image1.bmp", zeros}, {"a.txt", "a"}};
  writeZipEntries(path, bomb);
  EXPECT_EQ(readZipEntries(path).front().data, zeros);
  PackageLimits strict;
  strict.maxCompressionRatio = 100;
  writeZipEntries(path, bomb, 6, strict);
  EXPECT_EQ(readZipEntries(path, strict).front().data, zeros);
  zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
  ASSERT_NE(archive, nullptr);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(archive, "word/media/image1.bmp", 0, &stat), 0);
  EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
  ASSERT_EQ(zip_stat(archive, "a.txt", 0, &stat), 0);
  EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
  zip_discard(archive);
}

// The reader refuses a package past its bounds on size and on the memory opening it takes (an
// XML byte counts kLeastMemoryPerXmlByte); the writer refuses to write one, saying which bound and
// by how much, and leaves the file under the name as it was. At the bound both take the package.
// A package that need not be opened again (a report beside its template) is written past the
// memory bound, with the warning in words, but never past the size bound.
TEST(Package, ReaderAndWriterKeepToTheSameBoundsOnSizeAndMemory) {
  kivo_test::TempDir dir;
  using host::word::docx::PackageLimits;
  using host::word::docx::Reopening;
  using host::word::docx::ZipEntry;
  const auto path = dir.path() / "out.docx";
  // 1100 bytes, 600 of them XML: at least 600 a byte of XML and 500 to open.
  const std::vector<ZipEntry> parts{{"word/document.xml", std::string(600, 'a')},
                                    {"word/media/image1.png", std::string(500, 'b')}};
  const std::uint64_t least = 600 * host::word::docx::kLeastMemoryPerXmlByte + 500;
  auto total = [](std::uint64_t bytes) {
    PackageLimits limits;
    limits.maxTotalUncompressed = bytes;
    return limits;
  };
  auto memory = [](std::uint64_t bytes) {
    PackageLimits limits;
    limits.maxMemory = bytes;
    return limits;
  };
  const std::string pastMemory =
      "1100 bytes, 600 of them XML (word/document.xml 600), where a document "
      "opens within the " +
      std::to_string(least - 1) + " bytes of memory it may use only with at most 599 bytes of XML";
  const struct {
    PackageLimits limits;
    std::string read;   // the reader's refusal, or "" when it reads the package
    std::string saved;  // the writer's refusal of a document saved over its file
    std::string beside; // its refusal, or its warning, of a report beside its template
  } cases[] = {
      {total(1100), "", "", ""},
      {total(1099), "the package is too large: its parts hold more than 1099 bytes uncompressed",
       "not saved, since it could not be opened again: its parts would hold 1100 bytes, more "
       "than the 1099 bytes a document may hold",
       "not saved, since it could not be opened again: its parts would hold 1100 bytes, more "
       "than the 1099 bytes a document may hold"},
      {memory(least), "", "", ""},
      {memory(least - 1),
       "opening it would take more than the " + std::to_string(least - 1) +
           " bytes of memory a document may use: its parts hold 1100 bytes, word/document.xml "
           "600 of them",
       "not saved, since it could not be opened again: its parts would hold " + pastMemory,
       "written, but Kivo could not open it again: its parts hold " + pastMemory +
           "; other word processors open it, but no run in place, studio or document process of "
           "Kivo's can"},
  };
  const std::vector<ZipEntry> previous{{"word/document.xml", "previous"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.limits.maxTotalUncompressed == PackageLimits{}.maxTotalUncompressed
                     ? "memory " + std::to_string(c.limits.maxMemory)
                     : "total " + std::to_string(c.limits.maxTotalUncompressed));
    writeZipEntries(path, parts);
    try {
      EXPECT_EQ(readZipEntries(path, c.limits).front().data, parts.front().data);
      EXPECT_EQ(c.read, "");
    } catch (const DocxError &refused) {
      EXPECT_EQ(refused.problem(), c.read);
    }
    writeZipEntries(path, previous);
    try {
      EXPECT_EQ(writeZipEntries(path, parts, 6, c.limits), "");
      EXPECT_EQ(c.saved, "");
      EXPECT_EQ(readZipEntries(path, c.limits).front().data, parts.front().data);
    } catch (const host::word::docx::DocxTooLargeError &refused) {
      EXPECT_EQ(refused.problem(), c.saved);
      EXPECT_EQ(readZipEntries(path).front().data, "previous");
    }
    writeZipEntries(path, previous);
    try {
      const std::string warning = writeZipEntries(path, parts, 6, c.limits, Reopening::NotRequired);
      EXPECT_EQ(warning, c.read.empty() ? "" : c.beside);
      EXPECT_EQ(readZipEntries(path).front().data, parts.front().data);
    } catch (const host::word::docx::DocxTooLargeError &refused) {
      EXPECT_EQ(refused.problem(), c.beside);
      EXPECT_EQ(readZipEntries(path).front().data, "previous");
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A document saved through the package it was opened with keeps to that package's limits: grown
// past them by an edit, it is not saved and the file saved before stays. The bound is what the
// saved file weighs, counted here from its entries: just at it the save goes through.
TEST(Package, ASaveOfADocumentGrownPastTheLimitsIsRefusedInWords) {
  kivo_test::TempDir dir;
  const auto source = docx_test::fixture("libreoffice_template.docx");
  const host::word::docx::OpenedDocx opened = host::word::docx::openDocx(source);
  host::word::Document &document = *opened.document;
  document.insertText(0, std::u16string(400000, u'x'));
  // The package is read under the limits, the document it saves grew past them.
  auto saveGrown = [&](const host::word::docx::PackageLimits &limits,
                       const std::filesystem::path &path) {
    Package package = Package::open(source, limits);
    host::word::docx::saveDocx(document, package, path);
  };
  const auto grown = dir.path() / "grown.docx";
  saveGrown({}, grown);
  std::uint64_t total = 0, xml = 0;
  for (const auto &entry : readZipEntries(grown)) {
    total += entry.data.size();
    if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels"))
      xml += entry.data.size();
  }
  const std::uint64_t least = total + (host::word::docx::kLeastMemoryPerXmlByte - 1) * xml;
  ASSERT_GT(xml, 400000u);

  host::word::docx::PackageLimits limits;
  limits.maxMemory = least;
  const auto target = dir.path() / "target.docx";
  saveGrown(limits, target);
  EXPECT_NO_THROW(Package::open(target, limits).bytes("word/document.xml"));

  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  limits.maxMemory = least - 1;
  try {
    saveGrown(limits, target);
    ADD_FAILURE() << "saved past the memory bound";
  } catch (const host::word::docx::DocxTooLargeError &refused) {
    EXPECT_EQ(refused.problem(),
              "not saved, since it could not be opened again: its parts would hold " +
                  std::to_string(total) + " bytes, " + std::to_string(xml) +
                  " of them XML (word/document.xml " +
                  std::to_string(Package::open(grown).partSize("word/document.xml")) +
                  "), where a document opens within the " + std::to_string(least - 1) +
                  " bytes of memory it may use only with at most " + std::to_string(xml - 1) +
                  " bytes of XML");
  }
  EXPECT_EQ(readZipEntries(target).size(), readZipEntries(source).size());
  EXPECT_EQ(Package::open(target).bytes("word/document.xml"),
            Package::open(source).bytes("word/document.xml"));
}

TEST(Package, PartsCarryOneFixedDateSoSavesGiveTheSameBytesAtAnyTime) {
  kivo_test::TempDir dir;
  Package package = Package::open(docx_test::fixture("libreoffice_template.docx"));
  package.save(dir.path() / "first.docx");
  package.save(dir.path() / "second.docx");
  zip_t *archive = zip_open((dir.path() / "first.docx").c_str(), ZIP_RDONLY, nullptr);
  ASSERT_NE(archive, nullptr);
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
    std::tm local{};
    localtime_r(&stat.mtime, &local);
    EXPECT_EQ(local.tm_year, 80) << stat.name;
    EXPECT_EQ(local.tm_mon, 0) << stat.name;
    EXPECT_EQ(local.tm_mday, 1) << stat.name;
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 0) << stat.name;
  }
  zip_discard(archive);
  auto bytes = [&](const char *name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes("first.docx"), bytes("second.docx"));
}

// Runs in a child process: exits 3 when the save fails with an error naming the target. With the
// signal's default action the process is killed when the save reaches the limit.
[[noreturn]] void saveUnderFileSizeLimit(const Package &package,
                                         const std::filesystem::path &target, rlim_t bytes,
                                         sighandler_t onLimit = SIG_IGN) {
  signal(SIGXFSZ, onLimit);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    package.save(target);
  } catch (const DocxError &error) {
    _exit(std::string(error.what()).starts_with(target.string()) ? 3 : 4);
  }
  _exit(5);
}

// A saved report and its package grown by a megabyte that the next save cannot write whole
// under a file size limit a little above the report's size.
class InterruptedSave : public testing::Test {
protected:
  void SetUp() override {
    package.save(target);
    before = kivo_test::readFile(target);
    std::string noise(1 << 20, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
      noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    package.setBytes("word/media/noise.bin", noise, "application/octet-stream");
  }
  rlim_t limit() const { return before.size() + 4096; }
  std::ptrdiff_t files() const {
    return std::distance(std::filesystem::directory_iterator(dir.path()),
                         std::filesystem::directory_iterator());
  }

  kivo_test::TempDir dir;
  std::filesystem::path target = dir.path() / "report.docx";
  Package package = Package::open(docx_test::fixture("libreoffice_template.docx"));
  std::string before;
};

// A save that fails half way (the file size limit stands in for a full disk) leaves the previous
// file as it was and no temporary file behind.
TEST_F(InterruptedSave, FailedSaveKeepsThePreviousFile) {
  EXPECT_EXIT(saveUnderFileSizeLimit(package, target, limit()), testing::ExitedWithCode(3), "");
  EXPECT_EQ(kivo_test::readFile(target), before);
  EXPECT_EQ(files(), 1);
}

// A save killed half way (by the file size limit's signal) leaves its temporary file behind; the
// next save of that file clears it.
TEST_F(InterruptedSave, TheNextSaveClearsWhatAKilledSaveLeft) {
  EXPECT_EXIT(saveUnderFileSizeLimit(package, target, limit(), SIG_DFL),
              testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(kivo_test::readFile(target), before);
  EXPECT_EQ(files(), 2);

  package.save(target);
  EXPECT_EQ(files(), 1);
  EXPECT_TRUE(Package::open(target).hasPart("word/media/noise.bin"));
}

TEST(Package, RemovingAPartDropsItsTypeAndRelationships) {
  kivo_test::TempDir dir;
  Package package = Package::open(docx_test::fixture("libreoffice_template.docx"));
  package.relationships("word/comments.xml").add("urn:test", "media/image1.png");
  package.removePart("word/comments.xml");
  package.save(dir.path() / "out.docx");
  Package reread = Package::open(dir.path() / "out.docx");
  EXPECT_FALSE(reread.hasPart("word/comments.xml"));
  EXPECT_EQ(reread.contentTypes().typeOf("word/comments.xml"), "application/xml");
  EXPECT_EQ(reread.findRelationships("word/comments.xml"), nullptr);
}

} // namespace
