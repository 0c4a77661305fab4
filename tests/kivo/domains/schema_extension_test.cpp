// A data file that comes with a schema of its own replaces the Shop domain when an OPEN command
// names it, while decoded commands, classes and objects of the old domain are still held.
#include "shop_domain_fixture.h"
#include "support/test_paths.h"

#include "kivo/command/connector.h"
#include "kivo/command/field.h"
#include "kivo/domains/data_source_services.h"
#include "kivo/domains/domain_schema_loader.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kivo_test {
namespace {

// Every test here starts with the home folder's Shop schema loaded and with a second, different
// schema lying beside its own copy of the data. An OPEN command naming data_ is what brings the
// second one into play.
class SchemaExtensionTest : public ShopDomainTest {
protected:
  void SetUp() override {
    ShopDomainTest::SetUp();
    installDataSourceServices();
    data_ = copyShopData("own");
    // The schema takes the data file's path with its extension swapped, so dir/own.sqlite would be
    // paired with dir/own.dom.
    schema_ = std::filesystem::path(data_).replace_extension(".dom").string();
    std::string text = readFile(std::string(KIVO_BUILD_HOME_DOMAINS) + "/Shop.dom");
    // The data file's own schema knows customers as clients, living in towns.
    text.replace(text.find("class Customer constructor"), 26, "class Customer Client constructor");
    // Both counts are the exact lengths of the phrases sought, 26 and 20 characters, so the rest
    // of the schema stays untouched. If Shop.dom no longer holds a phrase, find gives npos and
    // replace throws, which stops the test in SetUp instead of letting it run on an unedited
    // schema.
    text.replace(text.find("selector City string"), 20, "selector City string Town");
    writeFile(schema_, text);
  }
  void TearDown() override {
    installRepositoryServices(nullptr);
    ShopDomainTest::TearDown();
  }

  // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
  // statement, so the file is complete before anything reads it. Existing content is replaced,
  // which the failed read below relies on.
  static void writeFile(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The path is escaped because the command's parts are separated by colons and punctuation of the
  // path must not be taken for them.
  std::string openText(const std::string &data) const {
    return std::string("C:Shop:Shop:Store:Database=^S") +
           escapeNonAlphanumeric(data.c_str()).getText();
  }

  std::string data_;
  std::string schema_;
};

TEST_F(SchemaExtensionTest, ReplacesTheDomainWhileOldHandlesStayUsable) {
  KivoStatus status;
  // These handles have to be made before loadSchema: afterwards the name Shop leads to the new
  // domain.
  const KivoDomain oldShop("Shop", status);
  const KivoClass oldCustomer = shopClass("Customer");
  const KivoObject customer = relatedSet(openStore(data_), "Customers")[0];
  const Field display(status, "F:Cust:Shop:Customer::Name:SAAA:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const Connector open(status, KivoString(openText(data_)));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // DOMAIN.EXT extends the new domain's classes as it did the old ones.
  writeDomainFile("DOMAIN.EXT", "EXISTING_CLASS Shop.Customer\n"
                                "  ATTRIBUTE Greeting echo %Name%\n"
                                "END_CLASS\n");

  open.loadSchema(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const KivoDomain newShop("Shop", status);
  ASSERT_TRUE(status.isOk());
  // Both domains are called Shop, so their bodies are what tells them apart.
  EXPECT_NE(newShop.getBody(), oldShop.getBody());
  // Client and Town are aliases found in the edited schema alone. The lookup succeeds through the
  // alias, while getName still answers the primary name, Customer or City.
  const KivoClass client = newShop.getClass("Client", status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(client.getName(), KivoString("Customer"));
  EXPECT_EQ(client.findAttribute("Town", status).getName(), KivoString("City"));
  // The extension has to be applied exactly once: 0 would mean the new domain missed DOMAIN.EXT, 2
  // that it was applied twice.
  int greetings = 0;
  for (std::uint32_t index = 0; index < client.getAttributes().Length(); ++index)
    greetings += client.getAttributes()[index].getName() == KivoString("Greeting");
  EXPECT_EQ(greetings, 1);

  // Everything that points into the old domain still works.
  EXPECT_EQ(oldShop.getName(), KivoString("Shop"));
  EXPECT_EQ(oldCustomer.getName(), KivoString("Customer"));
  EXPECT_EQ(open.getClass().getName(), KivoString("Store"));
  // Object and attribute both come from the old domain here, so the value is fetched entirely
  // through handles made before the replacement.
  EXPECT_EQ(customer.getAttributeValue(display.getAttribute(), status).getText(),
            KivoString("Ann Archer"));
  EXPECT_EQ(attribute(customer, "City"), "Leeds");
  // The new domain's objects answer as well, its extension included.
  const KivoObject newCustomer = relatedSet(openStore(data_), "Customers")[1];
  // openStore looks Store up by name again, so this store and its customers belong to the new
  // domain, unlike the customer held above.
  EXPECT_EQ(newCustomer.getClass(status), client);
  EXPECT_EQ(attribute(newCustomer, "Town"), "Malm\xC3\xB6");
  EXPECT_EQ(attribute(newCustomer, "Greeting"), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m");
}

TEST_F(SchemaExtensionTest, AFailedReadLeavesTheDomainAsItWas) {
  writeFile(schema_, "domain Shop broken\nclass Customer constructor oops\n");
  KivoStatus status;
  const KivoDomain before("Shop", status);
  const KivoClass customer = shopClass("Customer");
  const Connector open(status, KivoString(openText(data_)));
  const std::string log = stderrOf([&] { open.loadSchema(status); });
  EXPECT_EQ(status, KivoStatus(62, loadString(40431)));
  EXPECT_EQ(log, "line 2: Parse Error: expected a primitive type, saw oops\nToken kind was 10\n");
  // Comparing bodies shows that the very same domain is still registered, not an equal one built
  // anew.
  EXPECT_EQ(KivoDomain("Shop", status).getBody(), before.getBody());
  EXPECT_EQ(shopClass("Customer"), customer);
}

TEST_F(SchemaExtensionTest, AnEmptyOrFailedAnswerChangesNothing) {
  KivoStatus status;
  const KivoDomain before("Shop", status);
  // The sample data file has no schema of its own.
  const Connector sample(status,
                         KivoString(openText(std::string(KIVO_SHOP_DATA) + "/shop.sqlite")));
  sample.loadSchema(status);
  // Having no schema of its own is an ordinary answer for a data file, so the status stays ok.
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(KivoDomain("Shop", status).getBody(), before.getBody());

  const std::string path = writeDomainFile("Hostile.dom", "domain Hostile h\n"
                                                          "class Thing constructor string Key\n"
                                                          "end_class\n");
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  // The scripted library answers the schema question with a failure, whose text becomes the
  // message of status 53.
  scriptHostile("#GetSchema#\tFailure\tThe hostile domain has no schema for you.\\n\n");
  const Connector hostile(status, "C:H:Hostile:Thing:Key=^Sk");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const KivoDomain hostileBefore("Hostile", status);
  hostile.loadSchema(status);
  EXPECT_EQ(status, KivoStatus(53, KivoString("The hostile domain has no schema for you.")));
  EXPECT_EQ(KivoDomain("Hostile", status).getBody(), hostileBefore.getBody());

  // An answer naming a file that is not there keeps the domain too.
  scriptHostile("#GetSchema#\tSuccess\t/nonexistent/Hostile.dom\\n\n");
  hostile.loadSchema(status);
  // The library itself reports success this time, so the error is the reader's 62 for a file it
  // cannot open, not the library's 53.
  EXPECT_EQ(status, KivoStatus(62, loadString(40443, "/nonexistent/Hostile.dom")));
  EXPECT_EQ(KivoDomain("Hostile", status).getBody(), hostileBefore.getBody());
  (void)path;
}

} // namespace
} // namespace kivo_test
