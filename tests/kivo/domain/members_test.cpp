// Equality and copying of attributes, relationships and extension evaluators.
#include "test_domain.h"

#include "kivo/domain/extension_relationship.h"
#include "kivo/domain/kivo_relationship.h"

#include <gtest/gtest.h>

namespace {

// The order of the members matters: handle points to domain, and both classes are obtained through
// handle, so each must be initialised after the one it uses.
class Members : public testing::Test {
protected:
  TestDomain domain;
  KivoDomain handle{&domain};
  KivoClass z = testClass(handle, "Z");
  KivoClass a = testClass(handle, "A");
};

// An attribute given a function like this one is computed; without one it is typed. Two functions
// exist so that a row can show that equality ignores which one is used.
KivoValue noValue(KivoStatus &, KivoAbstractObject *) { return KivoValue(); }
KivoValue otherValue(KivoStatus &, KivoAbstractObject *) { return KivoValue(1); }

TEST_F(Members, AttributeEqualityFollowsTheLeftOperandsKind) {
  // Equality is not symmetric. A typed attribute on the left equals the computed one of class a,
  // but a computed attribute on the left does not equal the typed one of class a, because only the
  // computed kind compares classes. Code that searches for an attribute must therefore mind which
  // side it puts it on.
  const struct {
    KivoAttribute left;
    KivoAttribute right;
    bool equal;
    const char *why;
  } cases[] = {
      {KivoAttribute("Name", STRING, z), KivoAttribute("NAME", STRING, a), true,
       "typed: name ignoring case and type, whatever the class"},
      {KivoAttribute("Name", STRING, z), KivoAttribute("Name", NUMBER, z), false,
       "typed: another type"},
      {KivoAttribute("Name", STRING, z, noValue), KivoAttribute("name", NUMBER, z, otherValue),
       true, "computed: name and class, whatever the type"},
      {KivoAttribute("Name", STRING, z, noValue), KivoAttribute("Name", STRING, a, noValue), false,
       "computed: another class"},
      {KivoAttribute("Name", STRING, z), KivoAttribute("Name", STRING, a, noValue), true,
       "left typed decides"},
      {KivoAttribute("Name", STRING, z, noValue), KivoAttribute("Name", STRING, a), false,
       "left computed decides"},
      {KivoAttribute(), KivoAttribute::undefinedAttribute(), true, "undefined"},
  };
  for (const auto &row : cases)
    EXPECT_EQ(row.left == row.right, row.equal) << row.why;
}

TEST_F(Members, KindsAndFileNames) {
  KivoAttribute text("Path", STRING, z);
  EXPECT_EQ(text.getKind(), STRING);
  EXPECT_FALSE(text.isFileName());
  // The kind can be set to a plain number. Both 9 and 7 count as file names, as does an attribute
  // made with the type FILENAME.
  text.setKind(9);
  EXPECT_EQ(text.getKind(), 9);
  EXPECT_TRUE(text.isFileName());
  text.setKind(7);
  EXPECT_TRUE(text.isFileName());
  EXPECT_TRUE(KivoAttribute("File", FILENAME, z).isFileName());
  EXPECT_EQ(KivoAttribute::undefinedAttribute().getKind(), UNDEFINED);
  EXPECT_EQ(KivoAttribute::undefinedAttribute().getStartMarker(), "undefined");
}

TEST_F(Members, CopiesOwnTheirBaseAttributeAndArgumentList) {
  const KivoAttribute base("Text", STRING, z, noValue);
  // No class or type is passed here: the keyword attribute takes both from its base, as the checks
  // on its copy show.
  KivoAttribute keyword("Key", base, "<", ">");
  const KivoAttribute copy = keyword;
  ASSERT_NE(copy.getBaseAttribute(), nullptr);
  // Different pointers with equal contents show that the copy has a base attribute of its own.
  EXPECT_NE(copy.getBaseAttribute(), keyword.getBaseAttribute());
  EXPECT_EQ(*copy.getBaseAttribute(), base);
  EXPECT_EQ(copy.getClass(), z);
  EXPECT_EQ(copy.getType(), STRING);

  QX_TUnboundedSequence<KivoAttribute> arguments;
  arguments.Append(base);
  const KivoAttribute script("Run", a, "echo", arguments);
  KivoAttribute assigned;
  assigned = script;
  ASSERT_NE(assigned.getArgumentAttributes(), nullptr);
  EXPECT_NE(assigned.getArgumentAttributes(), script.getArgumentAttributes());
  EXPECT_EQ(assigned.getArgumentAttributes()->Length(), 1u);
  // The source has no argument list, so the one copied from script must be dropped, and with it
  // the property of being a script.
  assigned = base;
  EXPECT_EQ(assigned.getArgumentAttributes(), nullptr);
  EXPECT_FALSE(assigned.isScript());
  // Assigning to itself must not clear the attribute before its values are read.
  assigned = assigned;
  EXPECT_EQ(assigned.getName(), "Text");
}

KivoObject noObject(KivoStatus &, KivoAbstractObject *) { return KivoObject(); }

TEST_F(Members, RelationshipEqualityNamesOnlyRelationshipsProper) {
  // The alias is set to show that links are compared by kind and classes only.
  KivoRelationship named(a, z, SUPERCLASS_LINK);
  named.setAlias("Something");
  // Unlike attribute names, the names of relationships are case-sensitive: "Parent" and "parent"
  // differ. The function behind a relationship is left out of the comparison, so an empty one is
  // equal too.
  const struct {
    KivoRelationship left;
    KivoRelationship right;
    bool equal;
    const char *why;
  } cases[] = {
      {KivoRelationship(a, z, SUPERCLASS_LINK), named, true, "links ignore names"},
      {KivoRelationship(a, z, SUPERCLASS_LINK), KivoRelationship(a, z, SUBCLASS_LINK), false,
       "kinds differ"},
      {KivoRelationship(a, z, SUPERCLASS_LINK), KivoRelationship(z, a, SUPERCLASS_LINK), false,
       "direction differs"},
      {KivoRelationship(a, "Parent", z, noObject), KivoRelationship(a, "parent", z, noObject),
       false, "relationship names are exact"},
      {KivoRelationship(a, "Parent", z, noObject),
       KivoRelationship(a, "Parent", z, KivoUnaryRelationshipFunction()), true,
       "functions do not count"},
      {KivoRelationship(), KivoRelationship::undefinedRelationship(), true, "undefined"},
  };
  for (const auto &row : cases)
    EXPECT_EQ(row.left == row.right, row.equal) << row.why;
  // Setting an alias leaves the name alone. A link is named after its target class, and without an
  // alias getAlias returns that name.
  EXPECT_EQ(named.getName(), "Z");
  EXPECT_EQ(KivoRelationship(a, z, SUPERCLASS_LINK).getAlias(), "Z");
}

// Reports its own text through the status and hands back the source object, so a test can see
// which evaluator ran and what it was given.
class Counting : public KivoExtensionRelationship {
public:
  using KivoExtensionRelationship::KivoExtensionRelationship;
  void getUnaryRelatedObject(KivoStatus &status, const KivoRelationship &, const KivoObject &source,
                             KivoObject &result) const override {
    status = KivoStatus(7, getText());
    result = source;
  }
  // Has to return this same class; a clone of the base class would lose the override and find
  // nothing.
  KivoExtensionRelationship *clone() const override { return new Counting(*this); }
};

TEST_F(Members, ExtensionEvaluatorsAreClonedWithTheirClassAndTheBaseFindsNothing) {
  const KivoExtensionRelationship base;
  // The status and the results start out filled, so the checks show that the base class clears
  // both instead of leaving old values behind.
  KivoStatus status(3, "stale");
  KivoObject result(TestObject(a, "x"));
  base.getUnaryRelatedObject(status, KivoRelationship(), KivoObject(), result);
  EXPECT_TRUE(result.isUndefined());
  EXPECT_TRUE(status.isOk());
  QX_TUnboundedSequence<KivoObject> many;
  many.Append(KivoObject(TestObject(a, "x")));
  status = KivoStatus(3, "stale");
  base.getNaryRelatedObjects(status, KivoRelationship(), KivoObject(), many);
  EXPECT_TRUE(many.IsEmpty());
  EXPECT_TRUE(status.isOk());

  // The evaluator is a temporary that is gone after this statement, so the relationship has to
  // keep a clone of it.
  const KivoRelationship relationship(a, "Via", z, UNARY_RELATIONSHIP,
                                      Counting(KivoAttribute(), "tail"));
  const KivoRelationship copy = relationship;
  ASSERT_NE(copy.getExtension(), nullptr);
  EXPECT_NE(copy.getExtension(), relationship.getExtension());
  const KivoObject source(TestObject(a, "x"));
  // The call goes through the copied relationship. Code 7 with "tail" shows that both the derived
  // class and its text survived the cloning.
  copy.getExtension()->getUnaryRelatedObject(status, copy, source, result);
  EXPECT_EQ(status, KivoStatus(7, "tail"));
  EXPECT_EQ(result, source);
}

} // namespace
