// Tests of the Section Wizard's schema list and the commands made from it: the wizard tests'
// templates and scripted user, over domains read from schema files the test writes, as start-up
// reads a domain library's schema. Every domain a test read is removed after it.
#pragma once

#include "kivo/wizards/wizard_fixture.h"

#include "kivo/domain/kivo_class.h"

#include <string>
#include <vector>

namespace kivo_test {

// "Plant": a site with attributes of every type a schema file knows (one of them a file name),
// a unary and an n-ary relationship, machines with two subclasses, and people who lead to each
// other and to desks that have nothing to show.
extern const char *const kPlantSchema;

class SchemaTest : public WizardTest {
protected:
  void TearDown() override;

  // Writes the schema file into the test folder and reads it into a registered domain.
  void readSchema(const std::string &domainName, const std::string &text);
  void readPlant() { readSchema("Plant", kPlantSchema); }
  static KivoClass schemaClass(const char *domainName, const char *className);

private:
  std::vector<std::string> domains_;
};

} // namespace kivo_test
