// The Section Wizard's schema list over domains read from schema files: the entries of a class
// and of a level reached along unary relationships, the classes that can be opened, and the
// dotted paths of picked entries resolved into what the commands store.
#include "kivo/command/relationship_path.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/wizards/schema_fixture.h"
#include "kivo/wizards/section_schema_list.h"

#include <algorithm>
#include <set>

namespace kivo_test {
namespace {

class SchemaList : public SchemaTest {
protected:
  // "kind text" of each entry the list hands out.
  Lines built(const KivoClass &objectClass, const std::vector<KivoString> &names = {}) {
    EXPECT_EQ(list.build(objectClass, names), 1);
    Lines lines;
    while (KivoSectionSchemaEntry *entry = list.nextEntry())
      lines.push_back(std::to_string(entry->kind) + " " + entry->text.str());
    return lines;
  }
  static std::string pathText(const KivoRelationshipPath &path) {
    KivoStatus status;
    KivoString text;
    EXPECT_TRUE(encodePath(status, path, FormTag::AttributePrimary, text)) << status.getMessage();
    return text.str();
  }

  KivoSectionSchemaList list;
};

TEST_F(SchemaList, AClassListsWhatADisplayCanShowThenItsRelationships) {
  readPlant();
  // The file-name attribute has no modifier a DISPLAY could store: it is not offered. The
  // n-ary relationship shows under its alias.
  EXPECT_EQ(built(schemaClass("Plant", "Site")),
            (Lines{"1 Name", "1 Budget", "1 Open", "1 Logo", "11 Manager", "3 Equipment"}));
  // A subclass lists what it inherits.
  EXPECT_EQ(built(schemaClass("Plant", "Press")), (Lines{"1 Serial", "1 Tonnage", "11 Site"}));
  EXPECT_EQ(list.nextEntry(), nullptr);
}

TEST_F(SchemaList, ALevelStartsWithTheWayBackToTheLevelAbove) {
  readPlant();
  const KivoClass site = schemaClass("Plant", "Site");
  const Lines person{"1 Name", "11 Boss", "11 Desk", "3 Reports"};
  struct Case {
    std::vector<KivoString> names;
    std::string back;
    Lines level;
  };
  const std::vector<Case> cases{
      {{"Manager"}, "Go back to Site", person},
      {{"Manager", "Boss"}, "Go back to Site.Manager", person},
      {{"Manager", "Boss", "Boss"}, "Go back to Site.Manager.Boss", person},
      // A name that no longer matches a relationship is stepped over.
      {{"Manager", "Gone", "Boss"}, "Go back to Site.Manager.Gone", person},
      {{"Gone"}, "Go back to Site", built(site)},
      // A class with nothing to show offers only the way back.
      {{"Manager", "Desk"}, "Go back to Site.Manager", {}},
  };
  for (const Case &each : cases) {
    Lines expected{"12 " + each.back};
    expected.insert(expected.end(), each.level.begin(), each.level.end());
    EXPECT_EQ(built(site, each.names), expected) << each.back;
  }
}

TEST_F(SchemaList, OpenableClassesComeOneOfEachDomainFirstPastThirtyTwoDomains) {
  std::set<std::string> ours;
  for (int number = 1; number <= 40; ++number) {
    const std::string name = (number < 10 ? "D0" : "D") + std::to_string(number);
    readSchema(name, "domain " + name + " d\n"
                         "class Made constructor string Key\nend_class\n"
                         "class First connector string Key\nend_class\n"
                         "class Second connector filename File\nend_class\n");
    ours.insert(name);
  }
  list.build(KivoClass(), {});
  Lines entries;
  while (KivoSectionSchemaEntry *entry = list.nextEntry()) {
    EXPECT_EQ(entry->kind, kSchemaOpenableClass);
    EXPECT_EQ(entry->text, entry->domainName.str() + " " + entry->className.str());
    if (ours.count(entry->domainName.str()) != 0)
      entries.push_back(entry->text.str());
  }
  // A class made only by construction cannot be opened.
  Lines expected;
  for (const char *className : {"First", "Second"})
    for (const std::string &domain : ours)
      expected.push_back(domain + " " + className);
  EXPECT_EQ(entries, expected);
}

TEST_F(SchemaList, TheFirstPassTakesEachDomainOnceInRegistryOrder) {
  readPlant();
  list.build(KivoClass(), {});
  Lines texts;
  while (KivoSectionSchemaEntry *entry = list.nextEntry())
    texts.push_back(entry->text.str());
  // FileSys is registered before Plant: its first class leads, Plant's first follows, and the
  // rest of each domain comes after, domain by domain.
  const auto at = [&](const std::string &text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  ASSERT_LT(at("Plant Depot"), static_cast<long>(texts.size()));
  EXPECT_EQ(texts.front(), "FileSys DirectoryObject");
  EXPECT_EQ(at("Plant Site"), 1);
  EXPECT_GT(at("FileSys Directory"), at("Plant Site"));
  EXPECT_GT(at("Plant Depot"), at("FileSys FileRecord"));
  EXPECT_EQ(at("Plant Machine"), static_cast<long>(texts.size()));
}

TEST_F(SchemaList, AttributePathsTakeTheSuperclassLinksBeforeEachRelationship) {
  readPlant();
  KivoAttribute attribute;
  KivoRelationshipPath path;
  ASSERT_TRUE(list.resolveAttributePath(schemaClass("Plant", "Press"), KivoString("Name"),
                                        {KivoString("Site"), KivoString("Manager")}, attribute,
                                        path));
  EXPECT_EQ(attribute.getClass(), schemaClass("Plant", "Person"));
  EXPECT_EQ(pathText(path), "S=Machine.U=Site.U=Manager");
  // No relationship: no path; a name without a match adds nothing.
  ASSERT_TRUE(list.resolveAttributePath(schemaClass("Plant", "Site"), KivoString("Budget"),
                                        {KivoString("Gone")}, attribute, path));
  EXPECT_EQ(attribute.getType(), NUMBER);
  EXPECT_TRUE(path.IsEmpty());
}

TEST_F(SchemaList, AttributesADisplayCannotShowAreRefused) {
  readPlant();
  script("answer OK\nanswer OK");
  KivoAttribute attribute;
  KivoRelationshipPath path;
  const KivoClass site = schemaClass("Plant", "Site");
  EXPECT_FALSE(list.resolveAttributePath(site, KivoString("Folder"), {}, attribute, path));
  EXPECT_FALSE(list.resolveAttributePath(site, KivoString("Nothing"), {}, attribute, path));
  EXPECT_EQ(shownMessageIds(), (std::vector<unsigned>{kMsgAttributeNotDisplayable,
                                                      kMsgAttributeNotDisplayable}));
}

TEST_F(SchemaList, RelationshipPathsEndInTheNaryRelationshipNamedLast) {
  readPlant();
  script("answer OK\nanswer OK");
  const KivoClass site = schemaClass("Plant", "Site");
  KivoClass target;
  KivoRelationshipPath path;
  ASSERT_TRUE(list.resolveRelationshipPath(site, {KivoString("Equipment")}, target, path));
  EXPECT_EQ(target, schemaClass("Plant", "Machine"));
  ASSERT_TRUE(list.resolveRelationshipPath(
      site, {KivoString("Manager"), KivoString("Boss"), KivoString("Reports")}, target, path));
  EXPECT_EQ(target, schemaClass("Plant", "Person"));
  // A unary relationship named last is no REPEAT's, nor is a name unknown at that class.
  EXPECT_FALSE(list.resolveRelationshipPath(site, {KivoString("Manager")}, target, path));
  EXPECT_FALSE(list.resolveRelationshipPath(site, {KivoString("Reports")}, target, path));
  EXPECT_EQ(shownMessageIds(), (std::vector<unsigned>{kMsgRelationshipNotRepeatable,
                                                      kMsgRelationshipNotRepeatable}));
}

} // namespace
} // namespace kivo_test
