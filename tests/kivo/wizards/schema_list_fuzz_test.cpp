// Random schema files, as a domain library may ship them: every entry the schema list offers
// for a class resolves into what its command stores, and every level reached along the offered
// unary relationships leads back with one way-back entry.
#include "fuzz/fuzz_rounds.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/edit/field_editor.h"
#include "kivo/wizards/schema_fixture.h"
#include "kivo/wizards/section_schema_list.h"

#include <random>

namespace kivo_test {
namespace {

class SchemaListFuzz : public SchemaTest {};

// Writes 2 to 5 classes with up to 5 members each. All choices come from the one generator passed
// in, so the same seed gives the same schemas.
std::string randomSchema(const std::string &domain, std::mt19937 &random) {
  const int classes = 2 + static_cast<int>(random() % 4);
  const char *const types[] = {"string", "number", "boolean", "graphic", "filename"};
  std::string text = "domain " + domain + " fuzz\n";
  for (int c = 0; c < classes; ++c) {
    text += "class C" + std::to_string(c);
    // A base class is picked only from the classes already written, so inheritance cannot form a
    // circle; C0 has no base.
    if (c > 0 && random() % 3 == 0)
      text += " " + domain + ".C" + std::to_string(random() % c);
    if (random() % 2 == 0)
      text += " Alias" + std::to_string(c);
    text += random() % 2 == 0 ? " connector string Key\n" : " constructor string Key\n";
    const int members = static_cast<int>(random() % 6);
    for (int m = 0; m < members; ++m) {
      // The class number is part of the name, as in M2_0, so a member cannot clash with one
      // inherited from another class.
      const std::string name = "M" + std::to_string(c) + "_" + std::to_string(m);
      switch (random() % 3) {
      case 0:
        text += "  selector " + name + " " + types[random() % 5] + "\n";
        break;
      case 1:
        // The target may be any class, the class itself and later ones included, so relationships
        // can form circles, unlike base classes.
        text += "  selector " + name + " " + domain + ".C" + std::to_string(random() % classes) +
                "\n";
        break;
      default:
        text += "  selector " + name + " " + domain + ".C" + std::to_string(random() % classes) +
                "* R" + name + "\n";
      }
    }
    text += "end_class\n";
  }
  return text;
}

TEST_F(SchemaListFuzz, EveryOfferedEntryResolves) {
  std::mt19937 random(kivo_fuzz::seed(51));
  int resolved = 0;
  int levels = 0;
  for (int round = 0; round < kivo_fuzz::rounds(30); ++round) {
    // The domains stay registered until TearDown, so each round needs a name of its own.
    const std::string domainName = "Fuzz" + std::to_string(round);
    readSchema(domainName, randomSchema(domainName, random));
    KivoStatus status;
    const KivoDomain domain{KivoString(domainName), status};
    ASSERT_TRUE(status.isOk()) << round;
    QX_TUnboundedSequence<KivoClass> &classes = domain.getClasses();
    for (std::uint32_t c = 0; c < classes.Length(); ++c) {
      const KivoClass start = classes[c];
      KivoSectionSchemaList list;
      list.build(start, {});
      // The names are copied out while the list is drained, and the levels behind them are built
      // afterwards, each in a list of its own.
      std::vector<KivoString> unary;
      while (KivoSectionSchemaEntry *entry = list.nextEntry()) {
        KivoRelationshipPath path;
        if (entry->kind == kSchemaAttribute) {
          KivoAttribute attribute;
          EXPECT_TRUE(list.resolveAttributePath(start, entry->text, {}, attribute, path))
              << round << " " << entry->text;
          EXPECT_TRUE(displaysValueType(attribute.getType()));
          ++resolved;
        } else if (entry->kind == kSchemaNaryRelationship) {
          KivoClass target;
          EXPECT_TRUE(list.resolveRelationshipPath(start, {entry->text}, target, path))
              << round << " " << entry->text;
          ++resolved;
        } else {
          // This also checks that the top level offers no way back: such an entry would land here
          // and fail.
          EXPECT_EQ(entry->kind, kSchemaUnaryRelationship);
          unary.push_back(entry->text);
        }
      }
      for (const KivoString &name : unary) {
        ++levels;
        KivoSectionSchemaList level;
        level.build(start, {name, name});
        // The way back must come first, and the loop below makes sure that it is the only one.
        const KivoSectionSchemaEntry *back = level.nextEntry();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->kind, kSchemaGoBack);
        // For class C0 with the alias Alias0 and the relationship M0_1 the text is "Go back to
        // Alias0.M0_1".
        KivoString expected("Go back to ");
        expected += std::string_view(start.getAlias());
        expected += ".";
        expected += std::string_view(name);
        EXPECT_EQ(back->text, expected);
        while (const KivoSectionSchemaEntry *entry = level.nextEntry())
          EXPECT_NE(entry->kind, kSchemaGoBack);
      }
    }
  }
  // The schemas were rich enough to try every kind of entry many times.
  EXPECT_GT(resolved, 100);
  // Without these lower bounds the test would also pass if the lists offered nothing at all.
  EXPECT_GT(levels, 50);
}

} // namespace
} // namespace kivo_test
