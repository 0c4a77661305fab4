// Tests over the Shop domain as start-up makes it: its schema file read from the home folder,
// its objects made and asked through the domain model's handles, as commands do.
#pragma once

#include "domain_home_fixture.h"

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_relationship.h"

#include <string>
#include <vector>

namespace kivo_test {

class ShopDomainTest : public DomainHomeTest {
protected:
  void SetUp() override;

  static KivoClass shopClass(const char *name);
  // The store of the data file; the sample data set by default.
  static KivoObject openStore(const std::string &database = "");
  static KivoObject related(const KivoObject &object, const char *relationship);
  static std::vector<KivoObject> relatedSet(const KivoObject &object, const char *relationship);
  static std::string attribute(const KivoObject &object, const char *name);
  // "Class\key" of each object.
  static std::vector<std::string> identifiers(const std::vector<KivoObject> &objects);
};

} // namespace kivo_test
