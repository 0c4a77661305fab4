/*
 * Checks how a target written in one part's relationships becomes a part name and back, how a
 * relationships part's name maps to its source, and how new ids are chosen, with an empty source
 * standing for the package itself.
 */
#include "host/word/docx/relationships.h"

#include <gtest/gtest.h>

namespace {

using namespace host::word::docx;

TEST(Relationships, TargetsResolveAgainstTheSourceFolder) {
  struct Row {
    const char *source, *target, *part;
  };
  // From word/document.xml the folder is word: one "../" reaches the root, a second has nothing
  // left to climb and gives an empty name. A leading slash starts at the root whatever the source.
  const Row rows[] = {
      {"", "word/document.xml", "word/document.xml"},
      {"", "/word/document.xml", "word/document.xml"},
      {"word/document.xml", "media/image1.png", "word/media/image1.png"},
      {"word/document.xml", "./styles.xml", "word/styles.xml"},
      {"word/document.xml", "../customXml/item1.xml", "customXml/item1.xml"},
      {"word/document.xml", "/docProps/core.xml", "docProps/core.xml"},
      {"word/document.xml", "../../outside.xml", ""},
  };
  for (const Row &row : rows)
    EXPECT_EQ(resolveTarget(row.source, row.target), row.part) << row.source << " " << row.target;
}

TEST(Relationships, TargetForIsTheInverseOfResolve) {
  // Only the round trip is held, so targetFor may write a target relative or absolute.
  for (const auto &[source, part] : std::vector<std::pair<std::string, std::string>>{
           {"", "word/document.xml"},
           {"word/document.xml", "word/media/a.png"},
           {"word/document.xml", "docProps/custom.xml"}})
    EXPECT_EQ(resolveTarget(source, targetFor(source, part)), part);
}

TEST(Relationships, PartNamesOfRelationshipParts) {
  EXPECT_EQ(relationshipsPartName(""), "_rels/.rels");
  EXPECT_EQ(relationshipsPartName("word/document.xml"), "word/_rels/document.xml.rels");
  std::string source;
  ASSERT_TRUE(relationshipsSource("word/_rels/document.xml.rels", source));
  EXPECT_EQ(source, "word/document.xml");
  ASSERT_TRUE(relationshipsSource("_rels/.rels", source));
  EXPECT_EQ(source, "");
  EXPECT_FALSE(relationshipsSource("word/document.xml", source));
  // A folder merely ending in _rels does not count; the whole folder name must match.
  EXPECT_FALSE(relationshipsSource("word/my_rels/x.rels", source));
}

TEST(Relationships, AddPicksAnUnusedId) {
  Relationships relationships;
  relationships.add({"rId2", "t", "a", false});
  EXPECT_EQ(relationships.add("t", "b"), "rId3");
  EXPECT_EQ(relationships.add("t", "c"), "rId4");
  // Freeing rId2 must not bring its number back: the next id still follows rId4.
  relationships.remove("rId2");
  EXPECT_EQ(relationships.add("t", "d"), "rId5");
  EXPECT_EQ(relationships.byId("rId5")->target, "d");
}

} // namespace
