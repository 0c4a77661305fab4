/*
 * Builds the small schema the domain tests share and supplies the functions it points to.
 * loadSchema registers classes, attributes and relationships together with plain functions; the
 * domain later calls these with a TestObject body, and most answers are derived from that body's
 * name. Functions that make objects look up their class in the domain called "TestDomain",
 * whichever domain they were called for, so one of that name has to exist by then.
 */
#include "test_domain.h"

#include "kivo/domain/kivo_relationship.h"

#include <gtest/gtest.h>

// Nothing in this file sets it back, so a test should compare it with its value before the step it
// measures.
int TestObject::argumentQuestions = 0;

namespace {

// Registered for both Z and A, yet what it makes is always of class A. Only the first argument is
// used, as the name; an empty list gives an undefined object with an ok status.
KivoObject makeTestObject(KivoStatus &status,
                          const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  status = okStatus();
  if (arguments.IsEmpty())
    return KivoObject();
  KivoStatus ignored;
  KivoDomain domain("TestDomain", ignored);
  return makeObject(TestObject(testClass(domain, "A"), arguments[0].getText()));
}

// The cast is unchecked, here and in the functions below: the body handed in must be a TestObject.
KivoValue testNameOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(static_cast<TestObject *>(object)->getName(), false);
}

KivoValue testSizeOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(static_cast<float>(static_cast<TestObject *>(object)->getName().length()));
}

KivoValue flagOf(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  return KivoValue(1);
}

// Returns an error status and a value together, so that a test can see whether both reach the
// caller.
KivoValue colourOf(KivoStatus &status, KivoAbstractObject *) {
  status = KivoStatus(62, "no colour");
  return KivoValue(KivoString("red"), false);
}

KivoObject parentOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  KivoStatus ignored;
  KivoDomain domain("TestDomain", ignored);
  return KivoObject(TestObject(testClass(domain, "Z"),
                               static_cast<TestObject *>(object)->getName().str() + "/.."));
}

// Appends without clearing, so what the list already holds stays in front. It serves Members of Z
// and Children of B alike, and both children are of class A.
QX_TUnboundedSequence<KivoObject> &childrenOf(KivoStatus &status, KivoAbstractObject *object,
                                              QX_TUnboundedSequence<KivoObject> &result) {
  status = okStatus();
  KivoStatus ignored;
  KivoDomain domain("TestDomain", ignored);
  const KivoString &name = static_cast<TestObject *>(object)->getName();
  result.Append(KivoObject(TestObject(testClass(domain, "A"), name.str() + "/1")));
  result.Append(KivoObject(TestObject(testClass(domain, "A"), name.str() + "/2")));
  return result;
}

// The base constructor needs a status before any member of TestDomain exists, so it is kept in a
// function-local static, built on first use and shared by all test domains.
KivoStatus &ignoredDomainStatus() {
  static KivoStatus status;
  return status;
}

} // namespace

TestObject::TestObject(const KivoClass &objectClass, const KivoString &name)
    : objectClass(objectClass), name(name) {}

KivoClass TestObject::getClass(KivoStatus &status) {
  status = okStatus();
  return objectClass;
}

// The list is cleared first, so it ends with exactly one argument, the Name. makeTestObject reads
// its name from that same first place, so the answer can be used to make an object of the same
// name.
QX_TUnboundedSequence<KivoAttributeValue> &
TestObject::getConstructorArguments(KivoStatus &status,
                                    QX_TUnboundedSequence<KivoAttributeValue> &result) {
  ++argumentQuestions;
  status = okStatus();
  result.Clear();
  KivoStatus ignored;
  result.Append(KivoAttributeValue(objectClass.findAttribute("Name", ignored), name));
  return result;
}

TestDomain::TestDomain(const KivoString &name) : KivoStandardDomain(ignoredDomainStatus(), name) {}

// The order is fixed by what each step uses: a superclass is added before its subclass, and a
// relationship only once both its classes exist.
void TestDomain::loadSchema() {
  ++loads;
  const QX_TUnboundedSequence<KivoClass> none;
  QX_TUnboundedSequence<KivoAttribute> arguments;
  KivoClass z;
  addClass(z, "Z", arguments, none, makeTestObject);
  addAttribute("Name", z, STRING, testNameOf, "Title");

  // Name is the only attribute of Z at this point, so index 0 is Name; it becomes the constructor
  // argument of A. Z was added while the list was still empty.
  arguments.Append(z.getAttributes()[0]);
  KivoClass a;
  addClass(a, "A", arguments, classList(z), makeTestObject);
  addAttribute("Size", a, NUMBER, testSizeOf);
  addUnaryRelationship("Parent", a, z, parentOf, "Up", "Owner");
  // Belongs to Z but has to wait until here, because its target A did not exist when Z was added.
  addNaryRelationship("Members", z, a, childrenOf);

  KivoClass b;
  addClass(b, "B", {}, none, nullptr);
  addAttribute("Flag", b, BOOLEAN, flagOf, "", "Marked");
  addNaryRelationship("Children", b, a, childrenOf);

  // C goes through a record, which carries its alias, its aka and two superclasses.
  KivoClassRecord record;
  record.name = "C";
  record.alias = "CAlias";
  record.aka = "CAka";
  record.superclasses = classList(a, b);
  KivoClass c;
  addClass(c, record);
  addAttribute("Colour", c, STRING, colourOf, "Color");
}

KivoClass testClass(const KivoDomain &domain, const KivoString &name) {
  KivoStatus status;
  KivoClass found = domain.getClass(name, status);
  // A non-fatal check, since ASSERT cannot be used in a function that returns a value; the class
  // found is returned even after a failure.
  EXPECT_TRUE(status.isOk()) << name << ": " << status.getMessage();
  return found;
}

QX_TUnboundedSequence<KivoClass> classList(const KivoClass &first) {
  QX_TUnboundedSequence<KivoClass> list;
  list.Append(first);
  return list;
}

QX_TUnboundedSequence<KivoClass> classList(const KivoClass &first, const KivoClass &second) {
  QX_TUnboundedSequence<KivoClass> list = classList(first);
  list.Append(second);
  return list;
}

std::string targetNames(const QX_TUnboundedSequence<KivoRelationship> &links) {
  std::string names;
  // The blank goes before every name but the first: targets Z and A give "Z A", and an empty list
  // gives an empty string.
  for (std::uint32_t index = 0; index < links.Length(); ++index)
    names += (index ? " " : "") + links[index].getTargetClass().getName().str();
  return names;
}

std::string attributeNames(const QX_TUnboundedSequence<KivoAttribute> &attributes) {
  std::string names;
  for (std::uint32_t index = 0; index < attributes.Length(); ++index)
    names += (index ? " " : "") + attributes[index].getName().str();
  return names;
}
