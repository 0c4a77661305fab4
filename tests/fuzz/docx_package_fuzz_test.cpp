// Bounded random mutation of a real .docx: damaged zips and damaged XML parts either open (and
// save) or fail with DocxError; nothing crashes, hangs or throws anything else. Fixed seeds keep
// runs repeatable; raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/package.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace host::word::docx;

std::filesystem::path fixture(const char *name = "libreoffice_template.docx") {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures" / name;
}

// The template has comments, fields and a picture; the layout file properties the model only
// keeps (alignment, a section break, merged cells).
const char *const kFixtures[] = {"libreoffice_template.docx", "libreoffice_layout.docx"};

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

// Opens the file as a document, saves what opened and opens that again; reads every XML part
// and checks the structure. Only DocxError may escape any of it.
void readEverything(const std::filesystem::path &path) {
  try {
    OpenedDocx opened = openDocx(path);
    const auto saved = path.parent_path() / "saved.docx";
    saveDocx(*opened.document, opened.package, saved);
    openDocx(saved);
  } catch (const DocxError &) {
  }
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
  for (const char *name : kFixtures) {
    const std::vector<ZipEntry> original = readZipEntries(fixture(name));
    std::mt19937 random(20240102);
    for (int round = 0; round < rounds(300); ++round) {
      std::vector<ZipEntry> entries = original;
      for (int edits = 1 + random() % 4; edits > 0; --edits)
        mutate(entries[random() % entries.size()].data, random);
      const auto path = dir.path() / "mutated.docx";
      writeZipEntries(path, entries, 1);
      ASSERT_NO_FATAL_FAILURE(readEverything(path)) << name << " round " << round;
    }
  }
}

// Well-formed but scrambled stories: elements removed, copied and moved anywhere, attribute
// values swapped. This reaches the reader's handling of fields, tables and anchors that parsing
// errors would stop before.
std::vector<pugi::xml_node> elementsOf(pugi::xml_node root) {
  std::vector<pugi::xml_node> all;
  for (const pugi::xpath_node &found : root.select_nodes("//*"))
    all.push_back(found.node());
  return all;
}

void scramble(pugi::xml_document &document, std::mt19937 &random) {
  const char *const values[] = {"begin", "separate", "end", "0", "1", "page", "dxa", ""};
  std::vector<pugi::xml_node> all = elementsOf(document);
  if (all.size() < 3)
    return;
  pugi::xml_node node = all[1 + random() % (all.size() - 1)];
  pugi::xml_node other = all[random() % all.size()];
  switch (random() % 4) {
  case 0:
    node.parent().remove_child(node);
    break;
  case 1:
    if (!other.find_node([&](pugi::xml_node n) { return n == node; }) && other != node)
      other.append_copy(node);
    break;
  case 2: {
    bool inside = false;
    for (pugi::xml_node up = other; up; up = up.parent())
      inside = inside || up == node;
    if (!inside)
      other.prepend_move(node);
    break;
  }
  default:
    if (pugi::xml_attribute attribute = node.first_attribute())
      attribute.set_value(values[random() % std::size(values)]);
  }
}

TEST(DocxPackageFuzz, ScrambledStoriesNeverCrashTheReader) {
  kivo_test::TempDir dir;
  for (const char *name : kFixtures) {
    const std::vector<ZipEntry> original = readZipEntries(fixture(name));
    std::mt19937 random(4242);
    for (int round = 0; round < rounds(200); ++round) {
      std::vector<ZipEntry> entries = original;
      for (ZipEntry &entry : entries) {
        if (entry.name != "word/document.xml" && entry.name != "word/comments.xml")
          continue;
        pugi::xml_document document;
        document.load_buffer(entry.data.data(), entry.data.size());
        for (int edits = 1 + random() % 6; edits > 0; --edits)
          scramble(document, random);
        std::ostringstream out;
        document.save(out, "", pugi::format_raw);
        entry.data = out.str();
      }
      const auto path = dir.path() / "scrambled.docx";
      writeZipEntries(path, entries, 1);
      ASSERT_NO_FATAL_FAILURE(readEverything(path)) << name << " round " << round;
    }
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
