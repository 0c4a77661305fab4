// kivo schema: the domains, classes and members a template can name, read by the real host
// program from the domains its add-in loaded: the file system with its delimited-file records,
// the Word domain and the Shop domain library.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class SchemaListing : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::create_symlink(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.so",
                       home_ / "domains/Shop.so");
    fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.dom",
                  home_ / "domains/Shop.dom");
  }

  // The listing, or the failure with its status.
  std::string listing(const std::vector<std::string> &names) {
    std::vector<std::string> arguments{"schema"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    const KivoRun result = run(arguments);
    if (result.status != 0)
      return "status " + std::to_string(result.status) + ": " + result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
  }
};

TEST_F(SchemaListing, NamesTheLoadedDomainsAndTheirClasses) {
  const std::string domains = listing({});
  for (const char *domain : {"FileSys\n", "Word\n", "Shop\n", "Holmex\n"})
    EXPECT_NE(domains.find(domain), std::string::npos) << domain << " in\n" << domains;
  EXPECT_EQ(listing({"FileSys"}), "DirectoryObject\n"
                                  "Directory (from DirectoryObject)\n"
                                  "File (from DirectoryObject)\n"
                                  "FileRecord\n");
  // "Unix" is the file system's other name in templates.
  EXPECT_EQ(listing({"Unix"}), listing({"FileSys"}));
  EXPECT_EQ(listing({"Shop"}), "Store\nCustomer\nOrder\nOrderLine\nPart\nAssembly (from Part)\n");
}

TEST_F(SchemaListing, AClassWithItsArgumentsAttributesAndRelationships) {
  // The members a File inherits say where they come from: a path reaches them with S= first.
  EXPECT_EQ(listing({"FileSys", "File"}),
            "class File of domain FileSys, from DirectoryObject\n"
            "constructor arguments:\n"
            "  Filename  filename\n"
            "attributes:\n"
            "  SimpleName          string  (of DirectoryObject)\n"
            "  FullName            string  (of DirectoryObject)\n"
            "  NamePrefix          string  (of DirectoryObject)\n"
            "  NameMinusExtension  string  (of DirectoryObject)\n"
            "  Extension           string  (of DirectoryObject)\n"
            "  Text                string\n"
            "  Graphic             graphic\n"
            "relationships:\n"
            "  ParentDirectory  unary -> Directory  (of DirectoryObject)\n"
            "  Records          n-ary -> FileRecord\n");
  // The record of a delimited file: its thirty fields, its key and its file.
  const std::string record = listing({"FileSys", "FileRecord"});
  EXPECT_EQ(record.substr(0, record.find("attributes:")), "class FileRecord of domain FileSys\n"
                                                          "constructor arguments:\n"
                                                          "  Filename   filename\n"
                                                          "  UniqueKey  string\n");
  for (const char *field : {"  Text       string\n", "  Field01    string\n",
                            "  Field30    string\n", "  UniqueKey  string\n"})
    EXPECT_NE(record.find(field), std::string::npos) << field << " in\n" << record;
  EXPECT_EQ(record.substr(record.find("relationships:")), "relationships:\n  none\n");
}

TEST_F(SchemaListing, ADomainLibrarysClassFromItsSchemaFile) {
  const std::string customer = listing({"Shop", "Customer"});
  EXPECT_EQ(customer.substr(0, customer.find('\n') + 1), "class Customer of domain Shop\n");
  EXPECT_NE(customer.find("  Orders  n-ary -> Order\n"), std::string::npos) << customer;
}

// An unknown name is told as a generation tells it, with the names closest to it.
TEST_F(SchemaListing, AnUnknownNameIsAOneLineFailure) {
  const struct {
    std::vector<std::string> names;
    std::string failure;
  } cases[] = {
      {{"Nowhere"},
       "status 1: kivo: The domain \"Nowhere\" was not found. kivo schema lists the domains.\n"},
      {{"FileSy"},
       "status 1: kivo: The domain \"FileSy\" was not found. Did you mean FileSys? kivo schema "
       "lists the domains.\n"},
      {{"FileSys", "Fil"},
       "status 1: kivo: The class Fil does not exist in the domain FileSys. Did you mean File? "
       "kivo "
       "schema FileSys lists its classes.\n"},
      // A name cut short is offered whole.
      {{"Word", "Structured"},
       "status 1: kivo: The class Structured does not exist in the domain Word. Did you mean "
       "StructuredElement? kivo schema Word lists its classes.\n"},
      {{"FileSys", "Folder"},
       "status 1: kivo: The class Folder does not exist in the domain FileSys. kivo schema FileSys "
       "lists its classes.\n"},
      {{"FileSys", "File", "Text"},
       "status 2: kivo: wrong number of operands for schema\nUsage: kivo schema [OPTION]... "
       "[DOMAIN [CLASS]]\nTry 'kivo help schema'.\n"},
  };
  for (const auto &each : cases)
    EXPECT_EQ(listing(each.names), each.failure);
  // A repository without its file lists no classes; the domain says why in the log.
  EXPECT_EQ(listing({"QMV"}), "");
}

} // namespace
} // namespace kivo_test
