// The class graph a schema builds: ancestor order, kinship, inherited and late members, and the
// rule that classes derived in a domain of another name stay out of their superclasses' lists.
#include "test_domain.h"

#include "kivo/domain/class_body.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/qx/qx_single_list.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

namespace {

// Builds a small class graph and checks what each class sees of the others. Z is the root, A
// derives from Z, B stands alone, and C derives from A and then B. Their own attributes are Name,
// Size, Flag and Colour in that order. The tests read the full, own and direct lists, then change
// the graph through the domain and read them again, since a change to one class must reach the
// lists of its descendants. Lookups report failure through a status and return a shared undefined
// object.
class ClassGraph : public ShippedResources {
protected:
  // Declared first because members are made in this order: the handle takes its address, and the
  // classes are fetched through the handle.
  TestDomain domain;
  KivoDomain handle{&domain};
  KivoClass z = testClass(handle, "Z");
  KivoClass a = testClass(handle, "A");
  KivoClass b = testClass(handle, "B");
  KivoClass c = testClass(handle, "C");
};

// A brings its ancestor Z in ahead of itself and B adds just itself, which gives Z A B for C.
// Attributes follow the same order, with the class's own last.
TEST_F(ClassGraph, AncestorsListTheSuperclassesAncestorsFirstThenTheSuperclasses) {
  EXPECT_EQ(targetNames(c.getAncestorRelationships()), "Z A B");
  EXPECT_EQ(targetNames(c.getSuperclassRelationships()), "A B");
  EXPECT_EQ(targetNames(a.getAncestorRelationships()), "Z");
  EXPECT_EQ(targetNames(z.getDirectSubclassRelationships()), "A");
  // The full subclass list reaches all the way down, so it has C, while the direct list above
  // stops at A.
  EXPECT_EQ(targetNames(z.getSubclassRelationships()), "A C");
  EXPECT_EQ(targetNames(b.getSubclassRelationships()), "C");
  EXPECT_EQ(attributeNames(c.getAttributes()), "Name Size Flag Colour");
  EXPECT_EQ(attributeNames(c.getOwnAttributes()), "Colour");
  EXPECT_EQ(c.getUnaryRelationships().Length(), 1u);
  EXPECT_EQ(targetNames(c.getNaryRelationships()), "A A");
}

// Kinship runs upwards only. B and Z are both ancestors of C, yet neither is a kind of the other.
TEST_F(ClassGraph, IsKindOfHoldsForTheClassAndItsAncestorsOnly) {
  const struct {
    const KivoClass *subject;
    const KivoClass *other;
    bool expected;
  } cases[] = {
      {&c, &c, true}, {&c, &a, true},  {&c, &z, true},  {&c, &b, true},
      {&a, &z, true}, {&z, &a, false}, {&a, &c, false}, {&b, &z, false},
  };
  for (const auto &row : cases)
    EXPECT_EQ(row.subject->isKindOf(*row.other), row.expected)
        << row.subject->getName() << " kind of " << row.other->getName();
  EXPECT_FALSE(c.isKindOf(KivoClass::undefinedClass()));
}

// A late member is appended to each full list and not placed among the inherited ones: C shows
// Late after its own Colour. Code must therefore not take a member's position as a sign of where
// it was declared.
TEST_F(ClassGraph, AMemberAddedLaterComesLastInTheSubclassesFullListsOnly) {
  domain.addAttribute("Late", a, STRING, nullptr);
  domain.addUnaryRelationship("LateLink", a, b, nullptr);
  EXPECT_EQ(attributeNames(c.getAttributes()), "Name Size Flag Colour Late");
  EXPECT_EQ(attributeNames(c.getOwnAttributes()), "Colour");
  EXPECT_EQ(attributeNames(a.getAttributes()), "Name Size Late");
  EXPECT_EQ(c.getUnaryRelationships().Last().getName(), "LateLink");
  EXPECT_TRUE(c.getOwnUnaryRelationships().IsEmpty());
  // The addition travels down to subclasses and leaves the superclass Z as it was.
  EXPECT_EQ(attributeNames(z.getAttributes()), "Name");
}

TEST_F(ClassGraph, ClassesDerivedInADomainOfAnotherNameGetNoLinksAndNoLateMembers) {
  TestDomain other("OtherDomain");
  // A separate domain object that merely bears the same name as the fixture's; its class is still
  // linked, so the name decides and not the object.
  TestDomain sameName("TestDomain");
  KivoClass foreign;
  other.addClass(foreign, "Foreign", {}, classList(a), nullptr);
  KivoClass twin;
  sameName.addClass(twin, "Twin", {}, classList(a), nullptr);

  EXPECT_EQ(targetNames(a.getDirectSubclassRelationships()), "C Twin");
  EXPECT_EQ(targetNames(z.getSubclassRelationships()), "A C Twin");
  // The link upwards exists even though A does not list the class, so walking subclass lists can
  // miss a class that isKindOf accepts.
  EXPECT_TRUE(foreign.isKindOf(a));
  EXPECT_EQ(attributeNames(foreign.getAttributes()), "Name Size");

  domain.addAttribute("Late", a, STRING, nullptr);
  // The foreign class has the attributes A had when it was derived, and later additions do not
  // reach it.
  EXPECT_EQ(attributeNames(foreign.getAttributes()), "Name Size");
  EXPECT_EQ(attributeNames(twin.getAttributes()), "Name Size Late");
}

// D derives from A and from Z directly, so Z's Name arrives once through A and once by itself,
// followed by D's own: Name Size Name Name. Duplicates are not merged.
TEST_F(ClassGraph, AnAncestorReachedTwiceGivesItsMembersTwiceAndLookupFindsTheFirst) {
  KivoClass d;
  domain.addClass(d, "D", {}, classList(a, z), nullptr);
  domain.addAttribute("Name", d, NUMBER, nullptr);
  EXPECT_EQ(attributeNames(d.getAttributes()), "Name Size Name Name");
  EXPECT_EQ(targetNames(d.getAncestorRelationships()), "Z A Z");
  KivoStatus status;
  const KivoAttribute &found = d.findAttribute("Name", status);
  EXPECT_TRUE(status.isOk());
  // The search runs from the front, so Z's STRING Name hides the NUMBER Name that D declares
  // itself.
  EXPECT_EQ(found.getClass(), z);
  EXPECT_EQ(&found, &d.getAttributes()[0]);
}

TEST_F(ClassGraph, RemovingAnAttributeTakesItFromTheClassAndItsDescendants) {
  KivoStatus status;
  // Held as a copy, because the lookup returns a reference into the very list that the removal
  // changes.
  const KivoAttribute size = a.findAttribute("Size", status);
  domain.removeAttribute(size, a);
  EXPECT_EQ(attributeNames(a.getAttributes()), "Name");
  EXPECT_TRUE(a.getOwnAttributes().IsEmpty());
  EXPECT_EQ(attributeNames(c.getAttributes()), "Name Flag Colour");
  // Removing an attribute that is already gone has no effect.
  domain.removeAttribute(size, a);
  EXPECT_EQ(attributeNames(c.getAttributes()), "Name Flag Colour");
}

// Up and Owner both lead to Parent, while up does not. The list argument sets the reach: inherited
// members are missing from the Own lists, and Z is found among C's ancestors but not among its
// direct superclasses.
TEST_F(ClassGraph, MembersAreFoundByNameAliasOrAkaWithExactCase) {
  const struct {
    const char *name;
    KivoRelationshipList list;
    const char *found; // empty: not found
  } cases[] = {
      {"Parent", KivoRelationshipList::Unary, "Parent"},
      {"Up", KivoRelationshipList::Unary, "Parent"},
      {"Owner", KivoRelationshipList::Unary, "Parent"},
      {"up", KivoRelationshipList::Unary, ""},
      {"Parent", KivoRelationshipList::OwnUnary, ""},
      {"Children", KivoRelationshipList::Nary, "Children"},
      {"Members", KivoRelationshipList::Nary, "Members"},
      {"Children", KivoRelationshipList::OwnNary, ""},
      {"Z", KivoRelationshipList::Ancestors, "Z"},
      {"Z", KivoRelationshipList::Superclasses, ""},
      {"B", KivoRelationshipList::Superclasses, "B"},
  };
  for (const auto &row : cases) {
    KivoStatus status;
    const KivoRelationship &found = c.findRelationship(row.name, status, row.list);
    if (*row.found) {
      EXPECT_TRUE(status.isOk()) << row.name;
      EXPECT_EQ(found.getName(), row.found) << row.name;
    } else {
      EXPECT_EQ(status.getCode(), 63) << row.name;
      // Only the beginning is compared, so the message may go on after naming the relationship and
      // the class.
      EXPECT_TRUE(status.getMessage().str().starts_with(
          loadString(40394, "The relationship \"" + std::string(row.name) + "\" of the class " +
                                c.getName().str())
              .str()))
          << status.getMessage();
      // Compared by address: a miss returns the one shared undefined relationship, so callers must
      // test the status and cannot look for null.
      EXPECT_EQ(&found, &KivoRelationship::undefinedRelationship()) << row.name;
    }
  }
  KivoStatus status;
  const KivoRelationship &byAlias = c.findRelationship("Up", status, KivoRelationshipList::Unary);
  // Alias and name must lead to the same entry, not to two equal ones.
  EXPECT_EQ(&byAlias, &c.findRelationship("Parent", status, KivoRelationshipList::Unary));
  EXPECT_EQ(c.findAttribute("Color", status).getName(), "Colour");
  EXPECT_EQ(c.findAttribute("Marked", status).getName(), "Flag");
  EXPECT_EQ(c.findAttribute("title", status).getName(), "Undefined");
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_TRUE(status.getMessage().str().starts_with(
      loadString(40394, "The attribute \"title\" of the class " + c.getName().str()).str()))
      << status.getMessage();
}

// From C the walk takes A, the first superclass that leads to Z, and then Z itself, so the chain
// runs from the class up to the base. B does not appear in the trace. The trace lines go to stderr
// and are compared in full, so changing their wording breaks this test.
TEST_F(ClassGraph, TheInheritanceChainClimbsToTheBaseAndStopsWhereNoLinkLeads) {
  testing::internal::CaptureStderr();
  QX_TSingleList<KivoRelationship> chain;
  c.getInheritanceChain(chain, z);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Inside while loop in getInheritanceChain - current=C, base=Z\n"
            "Inside iterator in gIC - currentSuperClass=A\n"
            "Inside while loop in getInheritanceChain - current=A, base=Z\n"
            "Inside iterator in gIC - currentSuperClass=Z\n");
  ASSERT_FALSE(chain.IsEmpty());
  EXPECT_EQ(chain.ItemAt(0).getTargetClass(), a);
  EXPECT_EQ(chain.ItemAt(1).getTargetClass(), z);
  EXPECT_TRUE(chain.Tail().Tail().IsEmpty());

  // A base that is no ancestor ends the walk with the links found so far.
  QX_TSingleList<KivoRelationship> partial;
  testing::internal::CaptureStderr();
  a.getInheritanceChain(partial, b);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Inside while loop in getInheritanceChain - current=A, base=B\n"
            "Inside iterator in gIC - currentSuperClass=Z\n");
  EXPECT_TRUE(partial.IsEmpty());

  QX_TSingleList<KivoRelationship> none;
  c.getInheritanceChain(none, c);
  // A class has an empty chain to itself, just as A has to the unrelated B, so an empty chain does
  // not tell the two apart.
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(ClassGraph, ClassNamesAndTheNameMap) {
  EXPECT_EQ(c.getAlias(), "CAlias");
  EXPECT_EQ(c.getAka(), "CAka");
  EXPECT_FALSE(a.hasAlias());
  // Without an alias the name is returned, so the text alone does not show whether an alias was
  // set; hasAlias does.
  EXPECT_EQ(a.getAlias(), "A");
  EXPECT_EQ(testClass(handle, "CAlias"), c);
  EXPECT_EQ(testClass(handle, "CAka"), c);

  // Setting the class's own name as alias changes nothing, and CAlias stays.
  c.setAlias("C");
  EXPECT_EQ(c.getAlias(), "CAlias");
  c.setAlias("Renamed");
  KivoStatus status;
  // Only the status matters here: the old alias must leave the name map when the new one enters
  // it.
  handle.getClass("CAlias", status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(testClass(handle, "Renamed"), c);

  // An alias that another class bears as its name does not take the name over.
  a.setAlias("B");
  EXPECT_EQ(testClass(handle, "B"), b);
  // The class still reports B as its alias, although looking up B finds the other class.
  EXPECT_EQ(a.getAlias(), "B");
}

// A null pointer becomes the undefined class, so isNull is false for it; compare with
// undefinedClass() to detect it. Its name is written in small letters, unlike those of the
// undefined domain, attribute and relationship.
TEST(UndefinedClass, DefaultNullAndStaticHandlesAreOneClassNamedUndefined) {
  const KivoClass byDefault;
  EXPECT_EQ(byDefault, KivoClass::undefinedClass());
  EXPECT_EQ(KivoClass(nullptr), byDefault);
  EXPECT_FALSE(byDefault.isNull());
  EXPECT_EQ(byDefault.getName(), "undefined");
  EXPECT_EQ(byDefault.getDomain().getName(), "Undefined");
  EXPECT_TRUE(byDefault.getAttributes().IsEmpty());
  EXPECT_EQ(KivoAttribute().getName(), "Undefined");
  EXPECT_EQ(KivoRelationship().getName(), "Undefined");
}

} // namespace
