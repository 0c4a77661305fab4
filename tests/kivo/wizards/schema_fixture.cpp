/*
 * Gives the schema list tests their sample schema and the steps that turn schema text into a
 * registered domain. The text goes into a file in the test folder, the schema reader loads that
 * file, and the domain's name is noted so that TearDown can remove the domain again. A schema has
 * to be read before a class can be looked up in it. The name passed in must be the one on the
 * text's "domain" line, because the lookup and the removal both go by it.
 */
#include "kivo/wizards/schema_fixture.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/remote_schema_reader.h"

#include <fstream>

namespace kivo_test {

// Site refers to Person and Machine before they are declared, so the reader has to accept names
// that come later. The star marks a relationship to many.
const char *const kPlantSchema = "domain Plant plant\n"
                                 "class Site connector filename Archive string Region\n"
                                 "  selector Name string\n"
                                 "  selector Budget number\n"
                                 "  selector Open boolean\n"
                                 "  selector Logo graphic\n"
                                 "  selector Folder filename\n"
                                 "  selector Manager Plant.Person\n"
                                 "  selector Machines Plant.Machine* Equipment\n"
                                 "end_class\n"
                                 "class Machine constructor string Serial\n"
                                 "  selector Serial string\n"
                                 "  selector Site Plant.Site\n"
                                 "end_class\n"
                                 "class Press Plant.Machine constructor string Serial\n"
                                 "  selector Tonnage number\n"
                                 "end_class\n"
                                 "class Lathe Plant.Machine constructor string Serial\n"
                                 "end_class\n"
                                 "class Person constructor string Id\n"
                                 "  selector Name string\n"
                                 "  selector Boss Plant.Person\n"
                                 "  selector Reports Plant.Person*\n"
                                 "  selector Desk Plant.Desk\n"
                                 "end_class\n"
                                 "class Desk constructor string Id\n"
                                 "end_class\n"
                                 "class Depot connector string Code\n"
                                 "  selector Code string\n"
                                 "end_class\n";

void SchemaTest::TearDown() {
  for (const std::string &name : domains_) {
    // A fresh status for each name, so that one domain that is not found does not keep the others
    // from being removed.
    KivoStatus status;
    const KivoDomain domain{KivoString(name), status};
    if (status.isOk())
      removeDomain(domain);
  }
  WizardTest::TearDown();
}

void SchemaTest::readSchema(const std::string &domainName, const std::string &text) {
  const std::filesystem::path file = folder_.path() / (domainName + ".dom");
  // The unnamed stream closes at the end of this statement, so the whole text is in the file
  // before the reader opens it.
  std::ofstream(file) << text;
  KivoStatus status;
  RemoteSchemaReader().readSchemaFile(status, KivoString(file.string()), 0);
  // Returns before the name is noted, so TearDown handles only domains that were read.
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  domains_.push_back(domainName);
}

KivoClass SchemaTest::schemaClass(const char *domainName, const char *className) {
  KivoStatus status;
  const KivoDomain domain{KivoString(domainName), status};
  // These checks are not fatal, because a fatal one cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(status.isOk()) << domainName;
  const KivoClass found = domain.getClass(KivoString(className), status);
  EXPECT_TRUE(status.isOk()) << className;
  return found;
}

} // namespace kivo_test
