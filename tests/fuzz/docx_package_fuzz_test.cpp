// Bounded random mutation of a real .docx: damaged zips and damaged XML parts either open or fail
// with DocxError; nothing crashes, hangs or throws anything else. Fixed seeds keep runs
// repeatable; raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/package.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace {

using namespace host::word::docx;

std::filesystem::path fixture() {
  return std::filesystem::path(KIVO_SOURCE_DIR) /
         "tests/host/word/fixtures/libreoffice_template.docx";
}

int rounds(int fallback) {
  const char *text = std::getenv("KIVO_FUZZ_ROUNDS");
  return text ? std::atoi(text) : fallback;
}

const char *const kFragments[] = {"<",
                                  ">",
                                  "</w:p>",
                                  "<w:p>",
                                  "&",
                                  "&#0;",
                                  "&#xFFFFFFFF;",
                                  "<!DOCTYPE x [<!ENTITY a \"b\">]>",
                                  "xmlns:w=\"\"",
                                  "\"",
                                  "<![CDATA[",
                                  "]]>",
                                  "<?pi",
                                  "\xC3",
                                  "\xFF\xFE",
                                  "w:id=\"0\"",
                                  "<w:commentReference w:id=\"99\"/>"};

void mutate(std::string &data, std::mt19937 &random) {
  if (data.empty()) {
    data = kFragments[random() % std::size(kFragments)];
    return;
  }
  const std::size_t at = random() % data.size();
  switch (random() % 5) {
  case 0:
    data[at] = static_cast<char>(random());
    break;
  case 1:
    data.erase(at, random() % 64);
    break;
  case 2:
    data.insert(at, kFragments[random() % std::size(kFragments)]);
    break;
  case 3:
    data.insert(at, data.substr(at, random() % 256));
    break;
  default:
    data.resize(at);
  }
}

// Opens the package and reads every part the way the reader would; only DocxError may escape.
void readEverything(const std::filesystem::path &path) {
  try {
    Package package = Package::open(path);
    for (const std::string &part : package.partNames())
      if (package.contentTypes().typeOf(part).ends_with("xml"))
        package.xml(part);
    checkStructure(package);
  } catch (const DocxError &) {
  }
}

TEST(DocxPackageFuzz, MutatedXmlPartsNeverCrashTheReader) {
  kivo_test::TempDir dir;
  const std::vector<ZipEntry> original = readZipEntries(fixture());
  std::mt19937 random(20240102);
  for (int round = 0; round < rounds(300); ++round) {
    std::vector<ZipEntry> entries = original;
    for (int edits = 1 + random() % 4; edits > 0; --edits)
      mutate(entries[random() % entries.size()].data, random);
    const auto path = dir.path() / "mutated.docx";
    writeZipEntries(path, entries, 1);
    ASSERT_NO_FATAL_FAILURE(readEverything(path)) << "round " << round;
  }
}

TEST(DocxPackageFuzz, MutatedZipBytesNeverCrashTheReader) {
  kivo_test::TempDir dir;
  std::ifstream in(fixture(), std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)), {});
  std::mt19937 random(777);
  for (int round = 0; round < rounds(300); ++round) {
    std::string bytes = original;
    for (int edits = 1 + random() % 3; edits > 0; --edits)
      mutate(bytes, random);
    const auto path = dir.path() / "mutated.docx";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_NO_FATAL_FAILURE(readEverything(path)) << "round " << round;
  }
}

} // namespace
