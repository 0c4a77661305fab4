// Remote objects over the Shop library: made, asked for members and related objects, taken apart
// and rebuilt from their images; and the failures of answers that say nothing or too much.
#include "shop_domain_fixture.h"
#include "support/test_paths.h"

#include "kivo/domain/standard_domain.h"
#include "kivo/domains/remote_object.h"
#include "kivo/domains/remote_schema_reader.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/graphic.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kivo_test {
namespace {

using Ids = std::vector<std::string>;
using RemoteObjectTest = ShopDomainTest;

// Works with remote objects through the same calls a report uses, first over the Shop library and
// then over a scripted hostile one. The Shop tests start at the store, follow relationships to
// customers, orders and parts, and compare identifiers and attribute values with the sample data.
// The hostile tests share a small schema with one class, Thing, and one object of it; each scripts
// the answers it needs and then checks the status code, the message and the logged text. A local
// domain at the end supplies an object that is not remote at all.
TEST_F(RemoteObjectTest, CustomersWithTheirOrdersAndLines) {
  const KivoObject store = openStore();
  EXPECT_EQ(store.getObjectId(), KivoString("Store\\main"));
  EXPECT_EQ(attribute(store, "Name"), "Spoke & Chain Cycles");
  const std::vector<KivoObject> customers = relatedSet(store, "Customers");
  EXPECT_EQ(identifiers(customers), (Ids{"Customer\\1", "Customer\\2", "Customer\\3"}));
  EXPECT_EQ(attribute(customers[1], "Name"), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m");
  EXPECT_EQ(attribute(customers[1], "City"), "Malm\xC3\xB6");
  EXPECT_EQ(identifiers(relatedSet(customers[0], "Orders")), (Ids{"Order\\101", "Order\\102"}));
  // This customer has no orders; the library answers one empty line, which becomes an empty set
  // and not a failure.
  EXPECT_TRUE(relatedSet(customers[2], "Orders").empty());

  // Two steps in one: the first order of the first customer, then the lines of that order.
  const std::vector<KivoObject> lines = relatedSet(relatedSet(customers[0], "Orders")[0], "Lines");
  EXPECT_EQ(identifiers(lines), (Ids{"OrderLine\\101.1", "OrderLine\\101.2"}));
  EXPECT_EQ(attribute(lines[1], "Amount"), "12.00");
  const KivoObject part = related(lines[0], "Part");
  KivoStatus status;
  // The library names the most derived class: a part made of parts is an Assembly.
  EXPECT_EQ(part.getClass(status), shopClass("Assembly"));
  EXPECT_EQ(attribute(part, "PartCount"), "2");
  // The way back up, from line to order to customer, ends at the customer the walk began with.
  EXPECT_EQ(related(related(lines[0], "Order"), "Customer").getObjectId(),
            KivoString("Customer\\1"));
}

TEST_F(RemoteObjectTest, PartsRecurseOverTheirSubParts) {
  std::vector<std::string> walked;
  // A lambda cannot name itself, so it receives itself as its first argument. The return type is
  // spelled out because the recursive call appears before a type could be deduced.
  const auto walk = [&](const auto &self, const KivoObject &part, int depth) -> void {
    // Two blanks for each level, so the nesting can be read from the flat list: Spoke at depth 2
    // gets four.
    walked.push_back(std::string(depth * 2, ' ') + attribute(part, "Name"));
    for (const KivoObject &sub : relatedSet(part, "SubParts"))
      self(self, sub, depth + 1);
  };
  for (const KivoObject &part : relatedSet(openStore(), "Parts"))
    walk(walk, part, 0);
  // Each part comes before its own sub-parts. The store's Parts are just the bicycle and the bell;
  // the other names are reached through SubParts.
  EXPECT_EQ(walked,
            (Ids{"Touring bicycle", "  Steel frame", "  Wheel 28\"", "    Spoke", "Brass bell"}));
}

TEST_F(RemoteObjectTest, APictureIsTheFileTheLibraryNames) {
  // The second of the store's top parts, the brass bell.
  const KivoObject bell = relatedSet(openStore(), "Parts")[1];
  KivoStatus status;
  const KivoAttribute &picture = bell.getClass(status).findAttribute("Picture", status);
  // Asked without a size, the picture comes in its own.
  const KivoAttributeValue value = bell.getGraphicAttributeValue(status, picture, KivoGraphic());
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const KivoGraphic graphic = value.getGraphic();
  // The graphic refers to the file in the sample data folder itself; no copy is made.
  EXPECT_EQ(graphic.getFileName(), KivoString(std::string(KIVO_SHOP_DATA) + "/pictures/bell.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(graphic.getFileName().str()));
  EXPECT_EQ(graphic.getFormat(), 4);
  EXPECT_EQ(graphic.getSize(), KivoGraphicSize(1, 1, 0));

  KivoGraphic sized(KivoString("x"), 4, KivoGraphicSize(3, 2, 1));
  // With this flag set, the size asked for is taken over: 3 by 2 comes back in place of the file's
  // own 1 by 1.
  sized.setFlag(1);
  EXPECT_EQ(bell.getGraphicAttributeValue(status, picture, sized).getGraphic().getSize(),
            KivoGraphicSize(3, 2, 1));
}

TEST_F(RemoteObjectTest, ObjectsAreTakenApartAndRebuiltFromTheirImages) {
  const KivoObject line = relatedSet(relatedSet(openStore(), "Orders")[0], "Lines")[1];
  KivoStatus status;
  const KivoString image = line.writeImage(status);
  ASSERT_TRUE(status.isOk());
  // The image holds domain, class and constructor arguments by name, not the library's identifier
  // OrderLine\101.2. Rebuilding therefore has to go through construction, and the checks below
  // show that it arrives at the same identifier.
  EXPECT_EQ(image, KivoString("Shop:OrderLine:Order=101,Line=2"));
  const KivoObject rebuilt(image, status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(rebuilt.getObjectId(), KivoString("OrderLine\\101.2"));
  EXPECT_TRUE(rebuilt == line);
  EXPECT_TRUE(line.display().isOk());
}

TEST_F(RemoteObjectTest, TheSelectedObjectsTakeTheirClassFromTheirIdentifiers) {
  KivoStatus status;
  KivoString answer;
  // Besides the objects, the call hands out the library's answer unparsed, line ends included.
  const QX_TUnboundedSequence<KivoObject> selected =
      KivoDomain("Shop", status).getSelectedObjects(status, answer);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(answer, KivoString("Customer\\2\nPart\\WHEEL-1\n"));
  ASSERT_EQ(selected.Length(), 2u);
  // The answer carries no separate class name; the part before the backslash supplies it, so
  // "Customer\2" is a Customer.
  EXPECT_EQ(selected[0].getClass(status), shopClass("Customer"));
  // The whole line stays the identifier and goes back in later requests.
  EXPECT_EQ(selected[1].getObjectId(), KivoString("Part\\WHEEL-1"));
  EXPECT_EQ(attribute(selected[1], "Price"), "89.50");
}

TEST_F(RemoteObjectTest, ConstructionChecksItsModeAndArguments) {
  const KivoClass customer = shopClass("Customer");
  const KivoAttribute number = customer.getConstructAttributes()[0];
  // An attribute that is not among the constructor's own, used below both as a surplus value and
  // as a wrong one.
  const KivoAttribute wrong("Code", STRING, customer);
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(KivoAttributeValue(number, KivoString("2")));
  // Surplus values are not sent.
  arguments.Append(KivoAttributeValue(wrong, KivoString("ignored")));
  KivoStatus status;
  // The constructor takes one value, so "2" goes out and the second value is dropped without its
  // attribute being checked.
  EXPECT_EQ(KivoObject(customer, arguments, status, 2).getObjectId(), KivoString("Customer\\2"));
  EXPECT_TRUE(status.isOk()) << status.getMessage();

  // Mode 4 is refused, and the object is left with the undefined class in place of Customer.
  KivoRemoteObject badMode(status, customer, arguments, 4);
  EXPECT_EQ(status, KivoStatus(62, loadString(40453)));
  EXPECT_EQ(badMode.getClass(status), KivoClass::undefinedClass());
  QX_TUnboundedSequence<KivoAttributeValue> mismatched;
  mismatched.Append(KivoAttributeValue(wrong, KivoString("2")));
  // The same attribute that was ignored in second place is an error in first place, where it has
  // to match the constructor's Number.
  KivoRemoteObject mismatch(status, customer, mismatched, 2);
  EXPECT_EQ(status, KivoStatus(52, loadString(40239)));

  QX_TUnboundedSequence<KivoAttributeValue> missing;
  missing.Append(KivoAttributeValue(number, KivoString("99")));
  std::string log;
  KivoObject none;
  // The status still holds failure 52 from the check above, yet the construction goes ahead and
  // overwrites it. This differs from makeQuery, which sends nothing when handed a failed status.
  log = stderrOf([&] { none = KivoObject(customer, missing, status, 2); });
  EXPECT_EQ(status, KivoStatus(53, KivoString("The shop has no Customer 99.")));
  EXPECT_EQ(log, "*** KivoRemoteObject::KivoRemoteObject: Bad status from query - The shop has "
                 "no Customer 99.\n");
}

// A domain of the hostile library, whose answers the test scripts.
class HostileObjectTest : public DomainHomeTest {
protected:
  // The base set-up has to run first, because writeDomainFile needs the home folder it prepares.
  // The schema offers one selector of each kind the tests ask for: text, number, graphic, a single
  // related object and a list.
  void SetUp() override {
    DomainHomeTest::SetUp();
    const std::string path = writeDomainFile("Hostile.dom", "domain Hostile h\n"
                                                            "class Thing constructor string Key\n"
                                                            "  selector Label string\n"
                                                            "  selector Count number\n"
                                                            "  selector Image graphic\n"
                                                            "  selector Next Hostile.Thing\n"
                                                            "  selector All Hostile.Thing*\n"
                                                            "end_class\n");
    KivoStatus status;
    RemoteSchemaReader().readSchemaFile(status, KivoString(path), 0);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    thing_ = KivoDomain("Hostile", status).getClass("Thing", status);
    // Made from an identifier given here and not from a library's answer, since the tests put
    // their scripts in place later.
    object_ = makeObject(KivoRemoteObject(status, thing_, "Thing\\1"));
  }

  KivoClass thing_;
  KivoObject object_;
};

TEST_F(HostileObjectTest, EmptyAnswersFailEachWithItsOwnStatus) {
  // Each script line holds the request's first word, the status word and the body, separated by
  // tabs, with the body's line ends written as \n. The first four answers succeed but are empty;
  // the last two are proper ones, needed to describe the object in the picture's message.
  scriptHostile("#Construct#\tSuccess\t\\n\n"
                "Next\tSuccess\t\\n\n"
                "Image\tSuccess\t\\n\n"
                "#GetSelected#\tSuccess\t\\n\n"
                "#GetClass#\tSuccess\tThing\\n\n"
                "#Decompose#\tSuccess\t1\\n\n");
  KivoStatus status;
  QX_TUnboundedSequence<KivoAttributeValue> key;
  key.Append(KivoAttributeValue(thing_.getConstructAttributes()[0], KivoString("k")));
  KivoObject made;
  // Two log lines are expected: one from the constructor that got no identifier, and one from
  // makeObject, which turns the failed object into an undefined one.
  std::string log = stderrOf([&] { made = KivoObject(thing_, key, status, 2); });
  EXPECT_EQ(status, KivoStatus(53, loadString(40356, "Thing", "Hostile")));
  EXPECT_TRUE(made.isUndefined());
  EXPECT_EQ(log, "*** KivoRemoteObject::KivoRemoteObject: No argument returned\n"
                 "***makeObject returning undefined object***\n");

  const KivoRelationship &next =
      thing_.findRelationship("Next", status, KivoRelationshipList::Unary);
  // A single related object that comes back empty is a failure with code 54, unlike an empty list
  // of related objects.
  log = stderrOf([&] { made = object_.getUnaryRelatedObject(next, status); });
  EXPECT_EQ(status, KivoStatus(54, loadString(40433, "Thing", "Next")));
  EXPECT_EQ(log, "*** KivoRemoteObject::getUnaryRelatedObject: No argument returnedNext\n");

  const KivoAttribute &image = thing_.findAttribute("Image", status);
  log = stderrOf([&] { object_.getGraphicAttributeValue(status, image, KivoGraphic()); });
  // Thing is the scripted #GetClass# answer, and Key=1 pairs the constructor attribute with the
  // scripted #Decompose# answer.
  EXPECT_EQ(status,
            KivoStatus(53, "The domain Hostile returned no picture for the attribute Image of the "
                           "Thing with Key=1, so the report shows none there."));
  // The status names the object by its class and arguments, as a template does, and its
  // attribute; nothing else is logged.
  EXPECT_EQ(log, "");

  KivoString answer;
  QX_TUnboundedSequence<KivoObject> selected;
  log = stderrOf([&] { KivoRemoteObject::getSelected(status, "Hostile", selected, answer); });
  // An empty selection has a code of its own but no message; the explanation is in the log alone.
  EXPECT_EQ(status, KivoStatus(59, KivoString()));
  EXPECT_EQ(log, "*** KivoRemoteObject::getSelected: empty object Id.\n");
}

TEST_F(HostileObjectTest, ListAnswersEndAtTheFirstEmptyLine) {
  // The body of All has three lines: Thing\1, an empty one and Thing\3. Reading stops at the
  // second, so the list has length 1 although the third would be a proper identifier.
  scriptHostile("All\tSuccess\tThing\\1\\n\\nThing\\3\\n\n"
                "#GetClass#\tSuccess\tThing\\n\n"
                "#Decompose#\tSuccess\tone\\ntwo\\n\n");
  KivoStatus status;
  QX_TUnboundedSequence<KivoObject> all;
  KivoString extra;
  object_.getNaryRelatedObjects(all,
                                thing_.findRelationship("All", status, KivoRelationshipList::Nary),
                                status, extra, extra);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(all.Length(), 1u);
  EXPECT_EQ(all[0].getObjectId(), KivoString("Thing\\1"));

  // More lines than the class has constructor arguments.
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  const std::string log = stderrOf([&] { object_.getConstructorArguments(arguments, status); });
  // Thing has the single constructor argument Key. The line "one" fills it, and "two" has no
  // argument left to go to, so the message quotes it.
  EXPECT_EQ(status, KivoStatus(52, loadString(40196, "two", "Thing")));
  EXPECT_EQ(log, "*** KivoRemoteObject::getConstructorArguments: Argument mismatch: " +
                     status.getMessage().str() + "\n");
  // The value read before the mismatch stays in the sequence, so a caller has to look at the
  // status and not at the length.
  ASSERT_EQ(arguments.Length(), 1u);
  EXPECT_EQ(arguments[0].getText(), KivoString("one"));
}

TEST_F(HostileObjectTest, OnlyTextAttributesAreAskedOfALibrary) {
  // Count is given a usable answer, 5, on purpose: the undefined value below then comes from
  // refusing the attribute's type and not from a missing answer.
  scriptHostile("Count\tSuccess\t5\\n\n"
                "Label\tSuccess\tfirst line\\nsecond line\\n\n");
  KivoStatus status;
  const KivoAttributeValue count =
      object_.getAttributeValue(thing_.findAttribute("Count", status), status);
  EXPECT_EQ(status, KivoStatus(62, loadString(40389)));
  EXPECT_EQ(count.getType(), UNDEFINED);
  // A single value keeps every line but the last newline.
  EXPECT_EQ(object_.getAttributeValue(thing_.findAttribute("Label", status), status).getText(),
            KivoString("first line\nsecond line"));
}

// A local domain whose objects claim to serve as objects of any class.
class LocalDomain : public KivoStandardDomain {
public:
  // The name passed here is the one the test uses to look the domain up.
  explicit LocalDomain(KivoStatus &status) : KivoStandardDomain(status, "Local") {}
  // One class without attributes, parents or constructor arguments is enough, as the test needs
  // nothing but an object of a foreign class.
  void loadSchema() override {
    KivoClass note;
    addClass(note, "Note", QX_TUnboundedSequence<KivoAttribute>(),
             QX_TUnboundedSequence<KivoClass>(), nullptr);
  }
};

// The least an object must offer to be passed to a domain. It knows its class, succeeds in what it
// is asked, and holds nothing a remote library could use.
class LocalObject : public KivoAbstractObject {
public:
  explicit LocalObject(const KivoClass &objectClass) : objectClass(objectClass) {}
  KivoClass getClass(KivoStatus &status) override {
    status = okStatus();
    return objectClass;
  }
  KivoAbstractObject *clone() const override { return new LocalObject(*this); }
  // Returns itself whatever class is asked for, so this call cannot be what tells a remote object
  // from a local one; the remote side has to check for itself.
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  // A Note has no constructor arguments, so the sequence goes back as it came.
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override {
    status = okStatus();
    return result;
  }

private:
  KivoClass objectClass;
};

TEST_F(HostileObjectTest, OnlyRemoteObjectsAreAskedAsRemoteObjects) {
  KivoStatus status;
  new LocalDomain(status); // the registry owns it
  LocalObject note(KivoDomain("Local", status).getClass("Note", status));
  ASSERT_TRUE(status.isOk());
  const KivoAttribute &label = thing_.findAttribute("Label", status);
  // The domain's body is called directly, so the test can hand it a foreign object, or none,
  // together with an attribute of Thing.
  KivoAbstractDomain *hostile = thing_.getDomain().getBody();
  std::string log = stderrOf([&] { hostile->getAttributeValue(status, label, &note); });
  // The message names both classes: Note, which was given, and Thing, which the attribute belongs
  // to.
  EXPECT_EQ(status, KivoStatus(51, loadString(40213, "Note", "Thing")));
  EXPECT_EQ(log, "*** KivoRemoteObject::makeRemote: " + status.getMessage().str() + "\n");

  // A null object gives an undefined value and a status of its own, and is not dereferenced.
  EXPECT_EQ(hostile->getAttributeValue(status, label, nullptr).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(62, loadString(40319)));

  // A remote object outside the remote domains, as a failed construction leaves it.
  KivoRemoteObject failed(status, KivoClass::undefinedClass(), "undefined");
  EXPECT_EQ(status, KivoStatus(62, loadString(40394, "Undefined")));
  // The object remembers why its construction failed, so the reason can still be asked for after
  // the caller's status has moved on.
  EXPECT_EQ(failed.getStatus(), status);
}

} // namespace
} // namespace kivo_test
