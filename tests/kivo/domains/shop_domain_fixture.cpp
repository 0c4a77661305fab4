/*
 * Loads the schema files of the home folder before a test and gives tests short ways to walk the
 * Shop data. The walk starts at openStore, goes on through related or relatedSet, and ends in
 * attribute or identifiers, which turn handles into plain strings to compare. The store's class is
 * looked up by name at each call, while later steps ask the object for its own class, so objects
 * of a replaced domain go on using that domain. Failures are recorded with EXPECT and the helper
 * still returns what it got.
 */
#include "shop_domain_fixture.h"
#include "support/test_paths.h"

#include "kivo/domains/domain_schema_loader.h"

namespace kivo_test {

void ShopDomainTest::SetUp() {
  DomainHomeTest::SetUp();
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  // The message is evaluated on failure alone, when the sequence is known to hold a first status.
  ASSERT_TRUE(statuses.IsEmpty()) << statuses[0].getMessage();
}

KivoClass ShopDomainTest::shopClass(const char *name) {
  KivoStatus status;
  const KivoClass found = KivoDomain("Shop", status).getClass(name, status);
  EXPECT_TRUE(status.isOk()) << name << ": " << status.getMessage();
  return found;
}

KivoObject ShopDomainTest::openStore(const std::string &database) {
  const KivoClass store = shopClass("Store");
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  // The path becomes the value of the first constructor attribute, Database. An empty argument
  // stands for shop.sqlite of the sample data.
  arguments.Append(KivoAttributeValue(
      store.getConstructorAttributes()[0],
      KivoValue(
          KivoString(database.empty() ? std::string(KIVO_SHOP_DATA) + "/shop.sqlite" : database),
          true)));
  KivoStatus status;
  KivoObject object(store, arguments, status, 1);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return object;
}

KivoObject ShopDomainTest::related(const KivoObject &object, const char *relationship) {
  KivoStatus status;
  const KivoClass objectClass = object.getClass(status);
  const KivoRelationship &found =
      objectClass.findRelationship(relationship, status, KivoRelationshipList::Unary);
  EXPECT_TRUE(status.isOk()) << relationship;
  const KivoObject result = object.getUnaryRelatedObject(found, status);
  EXPECT_TRUE(status.isOk()) << relationship << ": " << status.getMessage();
  return result;
}

std::vector<KivoObject> ShopDomainTest::relatedSet(const KivoObject &object,
                                                   const char *relationship) {
  KivoStatus status;
  const KivoClass objectClass = object.getClass(status);
  const KivoRelationship &found =
      objectClass.findRelationship(relationship, status, KivoRelationshipList::Nary);
  EXPECT_TRUE(status.isOk()) << relationship;
  QX_TUnboundedSequence<KivoObject> result;
  // The call needs these two strings as arguments; their contents are not used here.
  KivoString extra1;
  KivoString extra2;
  object.getNaryRelatedObjects(result, found, status, extra1, extra2);
  EXPECT_TRUE(status.isOk()) << relationship << ": " << status.getMessage();
  std::vector<KivoObject> objects;
  // Copied in the order given, so tests may rely on positions, such as [0] for the first customer.
  for (std::uint32_t index = 0; index < result.Length(); ++index)
    objects.push_back(result[index]);
  return objects;
}

std::string ShopDomainTest::attribute(const KivoObject &object, const char *name) {
  KivoStatus status;
  // The name may be an alias, as the lookup is the class's own.
  const KivoAttribute &found = object.getClass(status).findAttribute(name, status);
  EXPECT_TRUE(status.isOk()) << name;
  const KivoAttributeValue value = object.getAttributeValue(found, status);
  EXPECT_TRUE(status.isOk()) << name << ": " << status.getMessage();
  return value.getText().str();
}

std::vector<std::string> ShopDomainTest::identifiers(const std::vector<KivoObject> &objects) {
  std::vector<std::string> result;
  for (const KivoObject &object : objects)
    result.push_back(object.getObjectId().str());
  return result;
}

} // namespace kivo_test
