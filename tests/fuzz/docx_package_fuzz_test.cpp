// Bounded random mutation of a real .docx: damaged zips and damaged XML parts either open (and
// save) or fail with DocxError; nothing crashes, hangs or throws anything else. Fixed seeds keep
// runs repeatable; raise KIVO_FUZZ_ROUNDS to run longer by hand.
#include "fuzz_rounds.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/fixture_folder.h"
#include "host/word/docx/package.h"
#include "host/word/docx/zip_archive.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using kivo_fuzz::rounds;

using namespace host::word::docx;

std::filesystem::path fixture(const char *name) {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures" / name;
}

// The template has comments, fields and a picture; the layout file properties the model only
// keeps (alignment, a section break, merged cells); the scripts file fonts and languages of
// three scripts, of which the model holds one.
const char *const kFixtures[] = {"libreoffice_template.docx", "libreoffice_layout.docx",
                                 "libreoffice_scripts.docx"};

// Markup the model holds in part or only carries: element attributes, a row's table property
// exceptions, diagonal cell borders, fonts and languages of several scripts, formatted comment
// paragraphs with their entries in the parts beside the comments part (one of them naming no
// comment), and a custom XML part with its item properties.
std::vector<ZipEntry> keptMarkupEntries() {
  // Declares both prefixes for the root elements of the document and the comments part, whose
  // paragraphs carry w14 ids.
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                        "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
  const std::string relationships =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  const std::string officeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/";
  const std::string wordprocessing =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  // The ids clash on purpose in several places. The comment has the paragraphs 3C4D5E6F and
  // 4D5E6F70; the extended part lists 4D5E6F70 twice, once done and once not, and then 7F000000,
  // which no paragraph has. The ids part gives durable id 5 to 4D5E6F70 and again to an empty
  // paragraph id, and the document uses 1A2B3C4D for two paragraphs. Keep these when editing the
  // parts, since tidy ids would no longer reach the reader's handling of duplicates and strays.
  return {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
       "Extension=\"rels\" ContentType=\"application/"
       "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
       "ContentType=\"" +
           wordprocessing +
           "document.main+xml\"/><Override PartName=\"/word/comments.xml\" "
           "ContentType=\"" +
           wordprocessing +
           "comments+xml\"/><Override PartName=\"/word/commentsExtended.xml\" ContentType=\"" +
           wordprocessing +
           "commentsExtended+xml\"/><Override PartName=\"/word/commentsIds.xml\" ContentType=\"" +
           wordprocessing +
           "commentsIds+xml\"/><Override PartName=\"/word/commentsExtensible.xml\" "
           "ContentType=\"" +
           wordprocessing +
           "commentsExtensible+xml\"/><Override PartName=\"/customXml/itemProps1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.customXmlProperties+xml\"/>"
           "</Types>"},
      {"_rels/.rels", relationships + "<Relationship Id=\"rId1\" Type=\"" + officeDocument +
                          "relationships/officeDocument\" Target=\"word/document.xml\"/>"
                          "</Relationships>"},
      {"word/_rels/document.xml.rels",
       relationships + "<Relationship Id=\"rId1\" Type=\"" + officeDocument +
           "relationships/comments\" Target=\"comments.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           officeDocument +
           "relationships/customXml\" Target=\"../customXml/item1.xml\"/><Relationship "
           "Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2011/relationships/"
           "commentsExtended\" Target=\"commentsExtended.xml\"/><Relationship Id=\"rId4\" "
           "Type=\"http://schemas.microsoft.com/office/2016/09/relationships/commentsIds\" "
           "Target=\"commentsIds.xml\"/><Relationship Id=\"rId5\" "
           "Type=\"http://schemas.microsoft.com/office/2018/08/relationships/"
           "commentsExtensible\" Target=\"commentsExtensible.xml\"/></Relationships>"},
      {"word/commentsExtended.xml",
       "<w15:commentsEx xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\">"
       "<w15:commentEx w15:paraId=\"4D5E6F70\" w15:done=\"1\"/><w15:commentEx "
       "w15:paraId=\"4D5E6F70\" w15:done=\"0\"/><w15:commentEx w15:paraId=\"7F000000\" "
       "w15:paraIdParent=\"4D5E6F70\"/></w15:commentsEx>"},
      {"word/commentsIds.xml",
       "<w16cid:commentsIds xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/"
       "wordml/cid\"><w16cid:commentId w16cid:paraId=\"4D5E6F70\" w16cid:durableId=\"5\"/>"
       "<w16cid:commentId w16cid:paraId=\"\" w16cid:durableId=\"5\"/></w16cid:commentsIds>"},
      {"word/commentsExtensible.xml",
       "<w16cex:commentsExtensible xmlns:w16cex=\"http://schemas.microsoft.com/office/word/"
       "2018/wordml/cex\"><w16cex:commentExtensible w16cex:durableId=\"5\" "
       "w16cex:dateUtc=\"2024-01-02T03:04:05Z\"/></w16cex:commentsExtensible>"},
      {"customXml/item1.xml",
       "<k:record xmlns:k=\"urn:kivo\"><k:r n=\"\xC3\xA9\">x</k:r></k:record>"},
      {"customXml/_rels/item1.xml.rels", relationships + "<Relationship Id=\"rId1\" Type=\"" +
                                             officeDocument +
                                             "relationships/customXmlProps\" "
                                             "Target=\"itemProps1.xml\"/></Relationships>"},
      {"customXml/itemProps1.xml",
       "<ds:datastoreItem ds:itemID=\"{11111111-2222-4333-8444-555555555555}\" "
       "xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/customXml\">"
       "<ds:schemaRefs><ds:schemaRef ds:uri=\"urn:kivo\"/></ds:schemaRefs></ds:datastoreItem>"},
      {"word/document.xml",
       "<w:document " + w +
           "><w:body><w:p w14:paraId=\"1A2B3C4D\" w:rsidR=\"00A1\"><w:commentRangeStart "
           "w:id=\"0\"/><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Courier\" "
           "w:eastAsia=\"SimSun\" w:cs=\"Arial\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" "
           "w:bidi=\"ar-SA\"/></w:rPr><w:t>a</w:t></w:r><w:commentRangeEnd w:id=\"0\"/><w:r>"
           "<w:commentReference w:id=\"0\"/></w:r></w:p><w:tbl w:rsidR=\"00B2\"><w:tr "
           "w14:paraId=\"2B3C4D5E\" w:rsidTr=\"00C3\"><w:tblPrEx><w:tblBorders><w:top "
           "w:val=\"double\" w:sz=\"4\"/></w:tblBorders></w:tblPrEx><w:trPr><w:cantSplit/>"
           "</w:trPr><w:tc><w:tcPr><w:tcBorders><w:top w:val=\"single\"/><w:tl2br "
           "w:val=\"single\" w:sz=\"4\"/><w:tr2bl w:val=\"single\"/></w:tcBorders></w:tcPr>"
           "<w:p w14:paraId=\"1A2B3C4D\"/></w:tc></w:tr></w:tbl><w:p/></w:body></w:document>"},
      {"word/comments.xml",
       "<w:comments " + w +
           "><w:comment w:id=\"0\" w:initials=\"AN\"><w:p w14:paraId=\"3C4D5E6F\"><w:pPr>"
           "<w:jc w:val=\"center\"/><w:rPr><w:lang w:val=\"de-DE\" w:eastAsia=\"ja-JP\"/></w:rPr>"
           "</w:pPr><w:r><w:t>b</w:t></w:r></w:p><w:p w14:paraId=\"4D5E6F70\"><w:pPr><w:ind "
           "w:left=\"720\"/></w:pPr>"
           "</w:p></w:comment></w:comments>"},
  };
}

// The hand-written package of content controls, custom XML, comment pictures and links, and a
// text box with a fallback: a folder of parts.
constexpr const char *kKeptMarkupFolder = "kept_markup";

// The fixtures by name, and null for the kept markup package.
std::vector<const char *> sources() {
  // Gives five sources: three fixtures, the folder and null. The tests pick one by round number
  // modulo this count, so adding a source changes which mutations each of the others receives.
  std::vector<const char *> all(std::begin(kFixtures), std::end(kFixtures));
  all.push_back(kKeptMarkupFolder);
  all.push_back(nullptr);
  return all;
}

std::vector<ZipEntry> entriesOf(const char *name) {
  // Compares pointers, not text. That works because sources() hands out this very constant; an
  // equal name from elsewhere would be taken for a .docx file. Null fails this test and falls
  // through to the package built in code.
  if (name == kKeptMarkupFolder)
    return docx_test::folderEntries(fixture(name));
  return name ? readZipEntries(fixture(name)) : keptMarkupEntries();
}

// Loads every source once, in the order of the names, so that one index serves both lists and a
// round needs only a copy in memory.
std::vector<std::vector<ZipEntry>> entriesOfEach(const std::vector<const char *> &names) {
  std::vector<std::vector<ZipEntry>> all;
  for (const char *name : names)
    all.push_back(entriesOf(name));
  return all;
}

// Gives the null source a printable name for failure messages.
const char *nameOf(const char *source) { return source ? source : "kept markup"; }

// Some pieces break the XML outright, such as an open CDATA section, a bare ampersand, a lone
// UTF-8 lead byte or a reference to a character XML forbids. Others can leave a part well formed
// but with markup in the wrong place, a comment reference without its comment, or another
// namespace, and so get past the parser to the code behind it.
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
                                  "<w:commentReference w:id=\"99\"/>",
                                  "w14:paraId=\"1\"",
                                  "<w:tblPrEx>",
                                  "<w:tl2br w:val=\"single\"/>",
                                  "<w:lang w:eastAsia=\"zh-CN\"/>",
                                  "<w:sdt>",
                                  "<w:sdtContent>",
                                  "</w:sdtContent></w:sdt>",
                                  "<w:customXml w:element=\"x\">",
                                  "</w:customXml>",
                                  "http://purl.oclc.org/ooxml/wordprocessingml/main",
                                  "http://purl.oclc.org/ooxml/other",
                                  "&#19;",
                                  "&#7;",
                                  "\x05",
                                  "\xC3\xA9",
                                  "<w:r xmlns:w=\"http://schemas.openxmlformats.org/"
                                  "wordprocessingml/2006/main\">",
                                  "mc:Ignorable=\"w14 x\"",
                                  "<mc:Choice Requires=\"w14\">",
                                  "uri=\"http://purl.oclc.org/ooxml/drawingml/picture\""};

// Makes one edit at a random byte, with no regard for the format, so it serves for the text of a
// part as well as for a whole zip file. The default case cuts the data off at that byte, which may
// be the first. Empty data is therefore a normal input for the next edit and is answered with a
// fragment, as there would be no position to choose and the modulo would divide by zero.
void mutatePackage(std::string &data, std::mt19937 &random) {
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
    // Takes 0 to 63 bytes; near the end of the data it takes what is left.
    data.erase(at, random() % 64);
    break;
  case 2:
    data.insert(at, kFragments[random() % std::size(kFragments)]);
    break;
  case 3:
    // Repeats up to 255 bytes in front of themselves: with "abcd", position 1 and length 2 the
    // result is "abcbcd". In a part this can double an element or an attribute.
    data.insert(at, data.substr(at, random() % 256));
    break;
  default:
    data.resize(at);
  }
}

// Opens the file as a document, saves what opened and opens that again; reads every XML part
// and checks the structure. Only DocxError may escape any of it.
void readEverything(const std::filesystem::path &path) {
  // A DocxError from opening, saving or opening again ends this block quietly. Any other exception
  // leaves the function and fails the test. The saved file lies beside the input and is
  // overwritten in each round.
  try {
    OpenedDocx opened = openDocx(path);
    const auto saved = path.parent_path() / "saved.docx";
    saveDocx(*opened.document, opened.package, saved);
    openDocx(saved);
  } catch (const DocxError &) {
  }
  // A second block of its own, so that the parts are still read when the document reader has
  // refused the file above.
  try {
    Package package = Package::open(path);
    // Goes by the content type, not the file name, and so passes over pictures and other binary
    // parts. The first part that throws ends the loop and also skips the structure check.
    for (const std::string &part : package.partNames())
      if (package.contentTypes().typeOf(part).ends_with("xml"))
        package.xml(part);
    checkStructure(package);
  } catch (const DocxError &) {
  }
}

// The rounds go to the sources in turn, so that a longer run by hand reaches every one of them.
TEST(DocxPackageFuzz, MutatedXmlPartsNeverCrashTheReader) {
  kivo_test::TempDir dir;
  const std::vector<const char *> all = sources();
  const std::vector<std::vector<ZipEntry>> originals = entriesOfEach(all);
  std::mt19937 random(kivo_fuzz::seed(20240102));
  // The count grows with the sources: five of them make a base of 300 * 5 = 1500 rounds, 300 for
  // each.
  for (int round = 0, count = rounds(300 * static_cast<int>(all.size())); round < count; ++round) {
    const std::size_t source = static_cast<std::size_t>(round) % all.size();
    // A copy, so that damage does not pile up from round to round and each input is at most four
    // edits away from its source.
    std::vector<ZipEntry> entries = originals[source];
    // Each edit chooses its part anew, so one round may damage several parts or the same one
    // repeatedly.
    for (int edits = 1 + random() % 4; edits > 0; --edits)
      mutatePackage(entries[random() % entries.size()].data, random);
    const auto path = dir.path() / "mutated.docx";
    // The parts are damaged before they are zipped, which keeps the archive itself readable and
    // lets the damage reach the XML and document readers.
    writeZipEntries(path, entries, 1);
    ASSERT_NO_FATAL_FAILURE(readEverything(path)) << nameOf(all[source]) << " round " << round;
  }
}

// Well-formed but scrambled stories: elements removed, copied and moved anywhere, attribute
// values swapped. This reaches the reader's handling of fields, tables and anchors that parsing
// errors would stop before.
std::vector<pugi::xml_node> elementsOf(pugi::xml_node root) {
  // Lists the elements in document order, the root first. The handles hold only until the tree
  // changes, because removing an element also frees everything below it; scramble() therefore asks
  // for a new list for each edit.
  std::vector<pugi::xml_node> all;
  for (const pugi::xpath_node &found : root.select_nodes("//*"))
    all.push_back(found.node());
  return all;
}

// Makes one edit that keeps the tree well formed. Earlier edits may have removed nearly
// everything, so a document with fewer than three elements is left alone; with a single one the
// modulo below would be by zero.
void scramble(pugi::xml_document &document, std::mt19937 &random) {
  const char *const values[] = {"begin", "separate", "end", "0", "1", "page", "dxa", ""};
  std::vector<pugi::xml_node> all = elementsOf(document);
  if (all.size() < 3)
    return;
  // Skips the first entry, so the root is never removed, moved or changed. The other element may
  // be the root, as it only receives children.
  pugi::xml_node node = all[1 + random() % (all.size() - 1)];
  pugi::xml_node other = all[random() % all.size()];
  switch (random() % 4) {
  case 0:
    node.parent().remove_child(node);
    break;
  case 1:
    // Copies only if the element is not the target itself and does not lie below it already. A run
    // is thus not copied into its own paragraph but may be copied into another. The copy keeps its
    // attributes, so ids become duplicated.
    if (!other.find_node([&](pugi::xml_node n) { return n == node; }) && other != node)
      other.append_copy(node);
    break;
  case 2: {
    // Walks from the target up to the top to see whether the element is the target or one of its
    // ancestors. An element cannot be moved into itself: a table, for instance, may not go into
    // one of its own cells.
    bool inside = false;
    for (pugi::xml_node up = other; up; up = up.parent())
      inside = inside || up == node;
    if (!inside)
      other.prepend_move(node);
    break;
  }
  default:
    // Changes the first attribute only, and nothing if the element has none. The values include
    // the states of a field character, so fields may lose their start or end, or get two of them.
    if (pugi::xml_attribute attribute = node.first_attribute())
      attribute.set_value(values[random() % std::size(values)]);
  }
}

TEST(DocxPackageFuzz, ScrambledStoriesNeverCrashTheReader) {
  kivo_test::TempDir dir;
  const std::vector<const char *> all = sources();
  const std::vector<std::vector<ZipEntry>> originals = entriesOfEach(all);
  std::mt19937 random(kivo_fuzz::seed(4242));
  for (int round = 0, count = rounds(200 * static_cast<int>(all.size())); round < count; ++round) {
    const std::size_t source = static_cast<std::size_t>(round) % all.size();
    std::vector<ZipEntry> entries = originals[source];
    // Scrambles the main story and each part whose name starts with word/comments, including those
    // beside the comments part. The other parts stay as they were, so faults come from the stories
    // or from their links to the rest.
    for (ZipEntry &entry : entries) {
      if (entry.name != "word/document.xml" && !entry.name.starts_with("word/comments"))
        continue;
      pugi::xml_document document;
      document.load_buffer(entry.data.data(), entry.data.size());
      for (int edits = 1 + random() % 6; edits > 0; --edits)
        scramble(document, random);
      std::ostringstream out;
      // Raw format adds no indentation or line breaks, which would otherwise appear as extra text
      // between the elements.
      document.save(out, "", pugi::format_raw);
      entry.data = out.str();
    }
    const auto path = dir.path() / "scrambled.docx";
    writeZipEntries(path, entries, 1);
    ASSERT_NO_FATAL_FAILURE(readEverything(path)) << nameOf(all[source]) << " round " << round;
  }
}

TEST(DocxPackageFuzz, MutatedZipBytesNeverCrashTheReader) {
  kivo_test::TempDir dir;
  const std::vector<const char *> all = sources();
  std::vector<std::string> originals;
  // The fixtures' own bytes, as LibreOffice zipped them; the hand-written packages zipped here.
  for (const char *name : all) {
    // The fixtures are read where they lie. The folder and the package built in code share one
    // temporary file, which works because each is read into memory before the next is written.
    const bool zipped = name && name != kKeptMarkupFolder;
    const auto packed = zipped ? fixture(name) : dir.path() / "kept.docx";
    if (!zipped)
      writeZipEntries(packed, entriesOf(name), 1);
    std::ifstream in(packed, std::ios::binary);
    originals.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::mt19937 random(kivo_fuzz::seed(777));
  // Here the count is not multiplied by the sources, so the base of 300 rounds gives each of the
  // five 60.
  for (int round = 0, count = rounds(300); round < count; ++round) {
    const std::size_t source = static_cast<std::size_t>(round) % all.size();
    std::string bytes = originals[source];
    // These edits hit the zip's own headers, its directory or the compressed data, and so test the
    // archive reader, which the other two tests give only whole archives.
    for (int edits = 1 + random() % 3; edits > 0; --edits)
      mutatePackage(bytes, random);
    const auto path = dir.path() / "mutated.docx";
    // The stream is a temporary and is closed at the end of this statement, so all bytes are in
    // the file before it is opened for reading.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_NO_FATAL_FAILURE(readEverything(path)) << nameOf(all[source]) << " round " << round;
  }
}

} // namespace
