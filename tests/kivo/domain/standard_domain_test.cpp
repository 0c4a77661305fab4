// The standard domain answers its data questions through the functions of its schema.
#include "test_domain.h"

#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/graphic.h"

#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, and that order counts: the handle wraps the
// domain, the three classes are looked up through the handle, and the object takes its class from
// `a`. A new fixture is built for each test.
class StandardDomain : public ShippedResources {
protected:
  TestDomain domain;
  KivoDomain handle{&domain};
  KivoClass z = testClass(handle, "Z");
  KivoClass a = testClass(handle, "A");
  KivoClass c = testClass(handle, "C");
  TestObject object{a, "docs"};

  // The lookup's status is dropped here, so a misspelt name is not reported at this point; it
  // shows only in the expectations on what is read through the attribute.
  const KivoAttribute &attribute(const KivoClass &owner, const char *name) {
    KivoStatus status;
    return owner.findAttribute(name, status);
  }
};

TEST_F(StandardDomain, SelectionIsNotSupported) {
  const KivoStatus expected(
      62, "KivoStandardDomain::getSelectedObject: ", loadString(kMsgSelectionNotSupported));
  EXPECT_EQ(expected.getMessage(),
            "KivoStandardDomain::getSelectedObject: This domain cannot select objects.");
  KivoStatus status;
  KivoString answer = "kept";
  EXPECT_TRUE(handle.getSelectedObjects(status, answer).IsEmpty());
  EXPECT_EQ(status, expected);
  EXPECT_EQ(answer, "kept");
  // Put back to ok so that the next comparison proves the call itself set the status, and does not
  // see the one left by the call before.
  status = okStatus();
  EXPECT_TRUE(handle.getSelectedObject(a, "id", status).isUndefined());
  EXPECT_EQ(status, expected);
  status = okStatus();
  // A default-constructed handle, not tied to the fixture's domain, has to give the same refusal.
  EXPECT_TRUE(KivoDomain().getSelectedObject(a, "id", status).isUndefined());
  EXPECT_EQ(status, expected);
}

TEST_F(StandardDomain, AttributeReadsJoinTheGettersValueToTheAttribute) {
  KivoStatus status;
  // Standard error is captured around the read because a read that succeeds must log nothing.
  testing::internal::CaptureStderr();
  const KivoAttributeValue name = handle.getAttributeValue(attribute(a, "Name"), &object, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(name.getText(), "docs");
  EXPECT_EQ(name.getAttribute(), attribute(a, "Name"));

  // The getter's status and value come through as they are.
  const KivoAttributeValue colour =
      handle.getAttributeValue(attribute(c, "Colour"), &object, status);
  // colourOf sets an error status and still returns "red"; both have to arrive, so the error must
  // not blank the value. The object is of class A while Colour belongs to C, and the getter is
  // called all the same.
  EXPECT_EQ(status, KivoStatus(62, "no colour"));
  EXPECT_EQ(colour.getText(), "red");

  // testSizeOf answers the length of the object's name: "docs" has 4 characters, hence 4.0. It
  // also sets the status back to ok after the error above.
  const KivoAttributeValue size = handle.getAttributeValue(attribute(a, "Size"), &object, status);
  EXPECT_FLOAT_EQ(size.getNumber(), 4.0f);
}

TEST_F(StandardDomain, ObjectsAreMadeAndRelatedThroughTheStoredFunctions) {
  KivoStatus status;
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  // makeTestObject takes the new object's name from the first argument, so "made" must come back
  // from getName.
  arguments.Append(KivoAttributeValue(attribute(a, "Name"), KivoString("made")));
  const KivoObject made = handle.makeObject(a, arguments, status, 2);
  ASSERT_FALSE(made.isUndefined());
  EXPECT_EQ(static_cast<TestObject *>(made.getBody())->getName(), "made");
  // The empty list reaches the constructor function, which makes nothing of it.
  EXPECT_TRUE(handle.makeObject(a, {}, status, 2).isUndefined());

  KivoStatus found;
  const KivoRelationship &parent = a.findRelationship("Parent", found, KivoRelationshipList::Unary);
  // parentOf adds "/.." to the name of the object it is asked about, so "docs" gives "docs/..".
  const KivoObject up = handle.getUnaryRelatedObject(parent, &object, status);
  EXPECT_EQ(static_cast<TestObject *>(up.getBody())->getName(), "docs/..");

  // Members is declared on Z and found here through A, which inherits it.
  const KivoRelationship &members =
      a.findRelationship("Members", found, KivoRelationshipList::Nary);
  QX_TUnboundedSequence<KivoObject> result;
  KivoString extra1 = "e1";
  KivoString extra2 = "e2";
  // Comparing addresses shows that the caller's own list is filled and handed back, not a copy of
  // it.
  EXPECT_EQ(&handle.getNaryRelatedObjects(result, members, &object, status, extra1, extra2),
            &result);
  ASSERT_EQ(result.Length(), 2u);
  // childrenOf appends "docs/1" and then "docs/2", so index 1 is the second child.
  EXPECT_EQ(static_cast<TestObject *>(result[1].getBody())->getName(), "docs/2");
}

// Changes only the file name of the graphic it is given. The format that comes back can therefore
// only be 3 if the requested graphic really reached this function.
KivoValue pictureOf(KivoStatus &status, KivoAbstractObject *, const KivoGraphic &requested) {
  status = okStatus();
  KivoGraphic answer = requested;
  answer.setFileName("drawn.png");
  return KivoValue(answer);
}

TEST_F(StandardDomain, GraphicReadsPassTheRequestedGraphic) {
  // Added after `a` was taken from the domain; the read below must still find it through `a`.
  domain.addGraphicAttribute("Picture", a, pictureOf);
  KivoStatus status;
  const KivoGraphic requested("", 3, KivoGraphicSize(2, 3, 1));
  const KivoAttributeValue value =
      handle.getGraphicAttributeValue(status, attribute(a, "Picture"), requested, &object);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(value.getType(), GRAPHIC);
  EXPECT_EQ(value.getGraphic().getFileName(), "drawn.png");
  EXPECT_EQ(value.getGraphic().getFormat(), 3);
}

// Each member here is registered with a null function. Asking for it must give code 63 and an
// empty answer instead of a call through the null pointer.
TEST_F(StandardDomain, MembersWithoutAFunctionAnswerNothing) {
  domain.addAttribute("Plain", a, STRING, nullptr);
  domain.addUnaryRelationship("Nowhere", a, z, nullptr);
  domain.addNaryRelationship("Nothing", a, z, nullptr);
  KivoStatus status;
  EXPECT_FALSE(handle.getAttributeValue(attribute(a, "Plain"), &object, status).hasAttribute());
  EXPECT_EQ(status, KivoStatus(63, loadString(kMsgNameNotFound, "Plain")));
  KivoStatus found;
  EXPECT_TRUE(
      handle
          .getUnaryRelatedObject(a.findRelationship("Nowhere", found, KivoRelationshipList::Unary),
                                 &object, status)
          .isUndefined());
  EXPECT_EQ(status.getCode(), 63);
  QX_TUnboundedSequence<KivoObject> result;
  // The list starts with one object so that the IsEmpty check proves the request cleared it; an
  // empty list would pass even if nothing had touched it.
  result.Append(KivoObject(object));
  KivoString extra;
  handle.getNaryRelatedObjects(result,
                               a.findRelationship("Nothing", found, KivoRelationshipList::Nary),
                               &object, status, extra, extra);
  EXPECT_TRUE(result.IsEmpty());
  // B is registered in loadSchema without a constructor function, so the message names the class,
  // as it names the attribute above.
  EXPECT_TRUE(handle.makeObject(testClass(handle, "B"), {}, status, 2).isUndefined());
  EXPECT_EQ(status, KivoStatus(63, loadString(kMsgNameNotFound, "B")));
}

} // namespace
