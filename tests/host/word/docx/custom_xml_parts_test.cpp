// Custom XML parts in the package: saved as items with their properties and relationships, read
// back in order with their namespaces and ids, and written in place of the package's own so that
// a deleted part leaves nothing behind. Items as other programs or damage leave them (malformed,
// missing, too large, UTF-16, without properties) never keep a document from opening or saving.
#include "host/com/guid.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/custom_xml_parts.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/docx_fixtures.h"
#include "host/word/docx/utf.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using namespace host::word;
using namespace host::word::docx;

// The text holds characters of two, three and four UTF-8 bytes, the last a surrogate pair in
// UTF-16, so comparing bytes after a save covers each of these lengths of conversion.
const std::u16string kRegionsXml = u"<r:regions xmlns:r=\"urn:kivo:regions\"><r:hid "
                                   u"region=\"P1\">Zürich € 漢字 \U0001F600</r:hid></r:regions>";
// Its declaration names no encoding and a line break follows it; both must come through every save
// untouched.
const std::u16string kOtherXml =
    u"<?xml version=\"1.0\"?>\n<other xmlns=\"http://example.org/other\"><v>1</v></other>";

// The parts the main part's custom XML relationships reach, in order.
std::vector<std::string> customXmlRelationshipTargets(const Package &package) {
  std::vector<std::string> targets;
  // A main part without relationships gives a null pointer here and so an empty list, which is
  // what the test expects once the last custom XML part is gone.
  if (const Relationships *relationships = package.findRelationships("word/document.xml"))
    for (const Relationship &item : relationships->all())
      if (item.type == reltype::kCustomXml)
        targets.push_back(resolveTarget("word/document.xml", item.target));
  // Targets are resolved against the main part, so "../customXml/item1.xml" is listed as
  // "customXml/item1.xml" and compares directly with part names.
  return targets;
}

std::vector<std::string> partsUnder(const Package &package, const std::string &folder) {
  std::vector<std::string> found;
  for (const std::string &part : package.partNames())
    if (part.starts_with(folder))
      found.push_back(part);
  return found;
}

// Three saves in a row, each into the package the document was last opened with: two parts, then
// one, then none. Each step starts from the file of the step before, so leftovers would carry over
// and show.
TEST(CustomXmlParts, SavedReadBackAndDeletedLeavingNothingOfTheirs) {
  kivo_test::TempDir dir;
  Document document;
  document.insertText(0, u"Body");
  // The namespaces given here have to be those the XML itself declares, because reading works them
  // out again and the comparison after opening covers text, namespace and id.
  document.customXmlParts = {{kRegionsXml, u"urn:kivo:regions", newCustomXmlItemId()},
                             {kOtherXml, u"http://example.org/other", newCustomXmlItemId()}};
  Package fresh = newDocxPackage();
  const auto first = dir.path() / "first.docx";
  saveDocx(document, fresh, first);
  EXPECT_EQ(checkStructure(first), std::vector<std::string>{});
  {
    Package saved = Package::open(first);
    EXPECT_EQ(customXmlRelationshipTargets(saved),
              (std::vector<std::string>{"customXml/item1.xml", "customXml/item2.xml"}));
    EXPECT_EQ(saved.bytes("customXml/item1.xml"), toUtf8(kRegionsXml));
    EXPECT_EQ(saved.contentTypes().typeOf("customXml/item1.xml"), contenttype::kXml);
    // The properties are looked up through the item's own relationships and not by name, which
    // proves that the link between the two parts was written.
    EXPECT_EQ(saved.relatedPart("customXml/item1.xml", reltype::kCustomXmlProps),
              "customXml/itemProps1.xml");
    EXPECT_EQ(saved.contentTypes().typeOf("customXml/itemProps1.xml"),
              contenttype::kCustomXmlProperties);
    // pugixml does not resolve namespaces, so elements and attributes are found by their literal
    // names, with the "ds:" prefix the writer uses.
    pugi::xml_node properties = saved.xml("customXml/itemProps1.xml").document_element();
    EXPECT_STREQ(properties.name(), "ds:datastoreItem");
    EXPECT_EQ(properties.attribute("ds:itemID").value(), document.customXmlParts[0].itemId);
    EXPECT_STREQ(
        properties.child("ds:schemaRefs").child("ds:schemaRef").attribute("ds:uri").value(),
        "urn:kivo:regions");
  }

  OpenedDocx opened = openDocx(first);
  EXPECT_EQ(opened.document->customXmlParts, document.customXmlParts);
  // The "\r" is the mark of the document's last paragraph; the custom XML adds no characters to
  // the text.
  EXPECT_EQ(opened.document->rawText({0, opened.document->length()}), u"Body\r");

  // Deleting the first part and not the last makes the survivor change its name: what was
  // item2.xml is written as item1.xml. The old item1.xml has to be replaced and the item2 parts
  // have to go, which the checks below look for one by one.
  opened.document->customXmlParts.erase(opened.document->customXmlParts.begin());
  const auto second = dir.path() / "second.docx";
  saveDocx(*opened.document, opened.package, second);
  EXPECT_EQ(checkStructure(second), std::vector<std::string>{});
  Package kept = Package::open(second);
  EXPECT_EQ(customXmlRelationshipTargets(kept), std::vector<std::string>{"customXml/item1.xml"});
  EXPECT_EQ(partsUnder(kept, "customXml/"),
            (std::vector<std::string>{"customXml/item1.xml", "customXml/itemProps1.xml"}));
  EXPECT_EQ(kept.bytes("customXml/item1.xml"), toUtf8(kOtherXml)) << "kept as it was";
  // An override for a part that no longer exists would be a remnant in the content types even when
  // the part itself is gone.
  for (const auto &[part, type] : kept.contentTypes().overrides())
    EXPECT_NE(part, "customXml/itemProps2.xml");
  EXPECT_EQ(kept.findRelationships("customXml/item2.xml"), nullptr);
  // Asks every part for the deleted namespace, so a copy left under some other name is found too.
  for (const std::string &part : kept.partNames())
    EXPECT_FALSE(kept.holds(part, "urn:kivo:regions")) << part;
  // Only the part's name in the package changed; its id is still the one made at the start.
  EXPECT_EQ(openDocx(second).document->customXmlParts,
            (std::vector<CustomXmlPart>{document.customXmlParts[1]}));

  OpenedDocx again = openDocx(second);
  // With an empty list nothing is written in place of the old items, so the folder and the
  // relationships to it have to disappear as well.
  again.document->customXmlParts.clear();
  const auto third = dir.path() / "third.docx";
  saveDocx(*again.document, again.package, third);
  EXPECT_EQ(checkStructure(third), std::vector<std::string>{});
  Package none = Package::open(third);
  EXPECT_EQ(partsUnder(none, "customXml/"), std::vector<std::string>{});
  EXPECT_EQ(customXmlRelationshipTargets(none), std::vector<std::string>{});
}

// A package of items as another program wrote them: `items` are the main part's custom XML
// relationships' targets with their bytes (none: the part is missing) and item properties.
struct ItemEntry {
  std::string target;
  std::optional<std::string> bytes;
  std::string itemId; // empty: no item properties
};

// Starts from the minimal package and adds, for each item, a relationship from the main part, the
// item's bytes, and, when it has an id, a properties part with the relationship leading to it.
// Nothing is checked or escaped: targets, ids and bytes go in as given, so that damaged items can
// be built.
std::vector<ZipEntry> packageWithItems(const std::vector<ItemEntry> &items) {
  std::vector<ZipEntry> entries = docx_test::minimalEntries("<w:p/>");
  std::string relationships =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::string overrides;
  int n = 0;
  for (const ItemEntry &item : items) {
    // Counts every item, also those without bytes or id, so numbers follow the position in the
    // list: the third item has rId3 and props3.xml even if the second has no properties.
    ++n;
    relationships += "<Relationship Id=\"rId" + std::to_string(n) +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/customXml\" Target=\"" +
                     item.target + "\"/>";
    const std::string part = resolveTarget("word/document.xml", item.target);
    // The relationship is already written at this point, so an item without bytes leaves one that
    // leads nowhere.
    if (!item.bytes)
      continue;
    // The item needs no override of its own, since the minimal package gives the extension "xml"
    // the type application/xml.
    docx_test::replaceEntry(entries, part, *item.bytes);
    if (item.itemId.empty())
      continue;
    // The saver names these parts itemProps1.xml and so on; with another name here, reading has to
    // follow the relationship to find them.
    const std::string properties = "customXml/props" + std::to_string(n) + ".xml";
    // The target "props1.xml" is relative to the item's folder, so an item with an id has to lie
    // in customXml/ for the link to reach its properties.
    docx_test::replaceEntry(
        entries, relationshipsPartName(part),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/customXmlProps\" Target=\"props" +
            std::to_string(n) + ".xml\"/></Relationships>");
    docx_test::replaceEntry(
        entries, properties,
        "<ds:datastoreItem ds:itemID=\"" + item.itemId +
            "\" xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/customXml\"/>");
    overrides += "<Override PartName=\"/" + properties + "\" ContentType=\"" +
                 contenttype::kCustomXmlProperties + "\"/>";
  }
  docx_test::replaceEntry(entries, "word/_rels/document.xml.rels",
                          relationships + "</Relationships>");
  // The content types are the first entry of the minimal package and stay first, because replacing
  // changes an entry in place or appends. The reference is taken after the last append, which
  // could have moved the entries in memory.
  std::string &types = entries[0].data;
  types.insert(types.rfind("</Types>"), overrides);
  return entries;
}

// Writes the byte order mark FF FE and then the low byte of each unit before the high one: "é"
// (U+00E9) becomes E9 00. Bytes are pushed singly because the zero ones would end a C string.
std::string utf16Le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Only the outermost element declares the namespace and the inner ones inherit it. A depth of 2
// gives <a xmlns="urn:deep"><a></a></a>, so the depth is the number of elements open at once.
std::string nestedItem(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i)
    xml += i == 0 ? "<a xmlns=\"urn:deep\">" : "<a>";
  for (int i = 0; i < depth; ++i)
    xml += "</a>";
  return xml;
}

struct OddItem {
  // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char *name;
  ItemEntry item;
  // What the document holds after opening: nothing when the item is not read.
  std::optional<CustomXmlPart> read;
  // The part's text once saved and opened again, when it is not the text read.
  std::u16string resaved = {};
};

// Has to stand before the table below, which copies it while it is initialized: objects of one
// source file are initialized in the order of their definition.
const std::string kKeptId = "{11111111-2222-4333-8444-555555555555}";

// Every row that is read has a usable id, as a newly made one could not be predicted here. Text
// that is malformed, has a document type or is nested 1001 deep is still kept in full, with an
// empty namespace; 1000 levels are still within the limit. Only the UTF-16 row changes when saved:
// its declaration then names UTF-8.
const OddItem kOddItems[] = {
    {"WellFormedKeepsItsId",
     {"../customXml/item1.xml", "<a xmlns=\"urn:a\">x</a>", kKeptId},
     CustomXmlPart{u"<a xmlns=\"urn:a\">x</a>", u"urn:a", kKeptId}},
    {"MalformedIsKeptAsText",
     {"../customXml/item1.xml", "<a><b></a>", kKeptId},
     CustomXmlPart{u"<a><b></a>", u"", kKeptId}},
    {"DocumentTypeIsNoNamespace",
     {"../customXml/item1.xml", "<!DOCTYPE a [<!ENTITY e \"x\">]><a xmlns=\"urn:a\">&e;</a>",
      kKeptId},
     CustomXmlPart{u"<!DOCTYPE a [<!ENTITY e \"x\">]><a xmlns=\"urn:a\">&e;</a>", u"", kKeptId}},
    {"Utf16ByItsByteOrderMark",
     {"../customXml/item1.xml",
      utf16Le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a xmlns=\"urn:a\">é</a>"), kKeptId},
     CustomXmlPart{u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a xmlns=\"urn:a\">é</a>", u"urn:a",
                   kKeptId},
     u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a xmlns=\"urn:a\">é</a>"},
    {"Utf8ByteOrderMarkLeftOut",
     {"../customXml/item1.xml", "\xEF\xBB\xBF<a/>", kKeptId},
     CustomXmlPart{u"<a/>", u"", kKeptId}},
    {"NestedToTheLimit",
     {"../customXml/item1.xml", nestedItem(1000), kKeptId},
     CustomXmlPart{toUtf16(nestedItem(1000)), u"urn:deep", kKeptId}},
    {"NestedBeyondTheLimitIsNoNamespace",
     {"../customXml/item1.xml", nestedItem(1001), kKeptId},
     CustomXmlPart{toUtf16(nestedItem(1001)), u"", kKeptId}},
    {"MissingItemIsSkipped", {"../customXml/item1.xml", std::nullopt, ""}, std::nullopt},
    {"OutsideThePackageIsSkipped", {"../../elsewhere.xml", std::nullopt, ""}, std::nullopt},
    {"PartOfAnotherKindIsNotAnItem", {"webSettings.xml", "<a xmlns=\"urn:a\"/>", ""}, std::nullopt},
};

class OddItems : public testing::TestWithParam<OddItem> {};

// Opens the odd package, compares what was read, then saves, checks the structure and opens the
// result again. The second reading has to give the same parts, so an item that was skipped must
// not turn up after a save either.
TEST_P(OddItems, OpenReadAsTheyCanBeAndSaveSound) {
  const OddItem &odd = GetParam();
  kivo_test::TempDir dir;
  std::vector<ZipEntry> entries = packageWithItems({odd.item});
  // The override gives the part the type of web settings, though a custom XML relationship leads
  // to it. Without it the part would count as plain application/xml and would not be of another
  // kind.
  if (odd.item.target == "webSettings.xml")
    entries[0].data.insert(
        entries[0].data.rfind("</Types>"),
        "<Override PartName=\"/word/webSettings.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.webSettings+xml\"/>");
  writeZipEntries(dir.path() / "odd.docx", entries, 1);
  OpenedDocx opened = openDocx(dir.path() / "odd.docx");
  std::vector<CustomXmlPart> expected;
  if (odd.read)
    expected.push_back(*odd.read);
  EXPECT_EQ(opened.document->customXmlParts, expected);

  const auto saved = dir.path() / "saved.docx";
  saveDocx(*opened.document, opened.package, saved);
  EXPECT_EQ(checkStructure(saved), std::vector<std::string>{});
  // Indexes the first expected part, so a row may only give a resaved text if it also says what is
  // read.
  if (!odd.resaved.empty())
    expected[0].xml = odd.resaved;
  EXPECT_EQ(openDocx(saved).document->customXmlParts, expected);
}

// Names each run after its row, as in
// Items/OddItems.OpenReadAsTheyCanBeAndSaveSound/NestedToTheLimit, so that a failure tells which
// item it was.
INSTANTIATE_TEST_SUITE_P(Items, OddItems, testing::ValuesIn(kOddItems),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CustomXmlParts, ItemsWithoutUsableIdsAreGivenNewOnes) {
  kivo_test::TempDir dir;
  // One usable id, the same id again, a text that is no GUID, and an item without properties: of
  // the four, only the first can keep what it has.
  writeZipEntries(dir.path() / "ids.docx",
                  packageWithItems({{"../customXml/item1.xml", "<a/>", kKeptId},
                                    {"../customXml/item2.xml", "<b/>", kKeptId},
                                    {"../customXml/item3.xml", "<c/>", "not a GUID"},
                                    {"../customXml/item4.xml", "<d/>", ""}}),
                  1);
  const std::vector<CustomXmlPart> parts =
      openDocx(dir.path() / "ids.docx").document->customXmlParts;
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].itemId, kKeptId);
  // A set drops repeats, so four entries at the end mean that the new ids differ from each other
  // and from the one kept.
  std::set<std::string> ids;
  for (const CustomXmlPart &part : parts) {
    EXPECT_TRUE(host::com::guidFromText(part.itemId)) << part.itemId;
    ids.insert(part.itemId);
  }
  EXPECT_EQ(ids.size(), 4u) << "the repeated id was replaced";
}

// An item over the limit stays in the package as it is, unread; one at the limit is read.
TEST(CustomXmlParts, AnItemOverTheSizeLimitStaysUnread) {
  kivo_test::TempDir dir;
  // With 3 bytes for the start tag and 4 for the end tag, 57 letters make 64 bytes, exactly the
  // limit set below, and 58 make 65, one too many.
  const std::string atLimit = "<a>" + std::string(57, 'x') + "</a>";
  const std::string overLimit = "<b>" + std::string(58, 'x') + "</b>";
  writeZipEntries(dir.path() / "large.docx",
                  packageWithItems({{"../customXml/item1.xml", atLimit, kKeptId},
                                    {"../customXml/item2.xml", overLimit, ""}}),
                  1);
  // The limit goes in when the package is opened, so the test takes the steps of opening, reading
  // and building the document itself.
  PackageLimits limits;
  limits.maxCustomXmlPart = 64;
  Package package = Package::open(dir.path() / "large.docx", limits);
  std::unique_ptr<Document> document = documentFrom(readDocxContent(package));
  ASSERT_EQ(document->customXmlParts.size(), 1u);
  EXPECT_EQ(document->customXmlParts[0].xml, toUtf16(atLimit));

  const auto saved = dir.path() / "saved.docx";
  saveDocx(*document, package, saved);
  Package written = Package::open(saved);
  // The order is turned round: the unread item keeps its relationship, while the one that was read
  // is written anew and comes after it. The new part must not take the name item2.xml, which is
  // still in use.
  EXPECT_EQ(customXmlRelationshipTargets(written),
            (std::vector<std::string>{"customXml/item2.xml", "customXml/item1.xml"}));
  EXPECT_EQ(written.bytes("customXml/item2.xml"), overLimit);
  EXPECT_EQ(written.bytes("customXml/item1.xml"), atLimit);
}

TEST(CustomXmlParts, ItemsAreWrittenAsUtf8) {
  kivo_test::TempDir dir;
  Document document;
  // The first declaration names an encoding the saved bytes will not have, so it has to be
  // rewritten; the second is already right and keeps its single quotes and its lower case.
  document.customXmlParts = {
      {u"<?xml version=\"1.0\" encoding=\"utf-16\"?><a>é</a>", u"", newCustomXmlItemId()},
      {u"<?xml version='1.0' encoding='utf-8'?><a/>", u"", newCustomXmlItemId()}};
  Package package = newDocxPackage();
  saveDocx(document, package, dir.path() / "utf8.docx");
  Package saved = Package::open(dir.path() / "utf8.docx");
  EXPECT_EQ(saved.bytes("customXml/item1.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>");
  EXPECT_EQ(saved.bytes("customXml/item2.xml"), "<?xml version='1.0' encoding='utf-8'?><a/>");
}

TEST(CustomXmlParts, NamespaceOfOneWellFormedElement) {
  struct Case {
    std::u16string_view xml;
    // Nothing means that the text is not one element that can be read; an empty namespace is a
    // valid answer for an element that has none.
    std::optional<std::u16string_view> uri;
  };
  // The namespace is that of the element's own prefix, so "p:a" gives urn:p although a default
  // namespace is declared too. A byte order mark, comments and blanks around the element do no
  // harm, while a second element, text after it, an undeclared prefix or a document type give no
  // answer.
  const Case cases[] = {
      {u"<a/>", u""},
      {u"<a xmlns=\"urn:x\"/>", u"urn:x"},
      {u"<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b/></p:a>", u"urn:p"},
      {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note --><a xmlns='urn:x'>t</a>\n",
       u"urn:x"},
      {u"\uFEFF<a xmlns=\"urn:é\"/>", u"urn:é"},
      {u"", std::nullopt},
      {u"text", std::nullopt},
      {u"<a>", std::nullopt},
      {u"<a></b>", std::nullopt},
      {u"<a/><b/>", std::nullopt},
      {u"<a/>tail", std::nullopt},
      {u"<p:a/>", std::nullopt},
      {u"<!DOCTYPE a><a/>", std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<std::u16string> uri = customXmlNamespace(c.xml, 1000);
    EXPECT_EQ(uri.has_value(), c.uri.has_value()) << toUtf8(c.xml);
    // A failed EXPECT does not end the test, so both values are checked before they are read; a
    // mismatch has been reported above.
    if (uri && c.uri) {
      EXPECT_EQ(*uri, *c.uri) << toUtf8(c.xml);
    }
  }
}

} // namespace
