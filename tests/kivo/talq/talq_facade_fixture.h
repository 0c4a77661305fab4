// The repository facade as the add-in meets it: the session server loaded and registered through
// the registry as start-up does, repositories written by the store builder into a data folder of
// the test's own, and repository domains whose classes carry the server's artifact types.
// Holmex "plan.talq": Project Plan with Requirement Login (Status open, Priority 1, Due
// 2001-05-31 14:05:00, Owner Ann, Tests LoginTest, document docs/login.txt, BMP and WMF images),
// Backup (Owner Bob, document docs/gone.txt, which does not exist), SafetyRequirement Audit
// (Level SIL2, Owners Ann and Bob), Person Ann and Bob, TestCase LoginTest; Requirements offer
// the image formats WMF and BMP and are shown by the document they name. Fennmark "sales": FMDatabase with Customer
// Acme (City Leeds) and Beta, user ann with password "s3cret-pass"; Fennmark "catalog": the same
// without users, the source of the domain's schema.
#pragma once

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/talq/talq_conversions.h"
#include "kivo/foundation/kivo_status.h"

#include "host/talq/interfaces/talq_interfaces.h"
#include "host/win32/string_resources.h"
#include "support/objectless_domain.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

inline void PrintTo(const KivoStatus &status, std::ostream *out) {
  *out << status.getCode() << " \"" << status.getMessage() << "\"";
}

namespace talq_facade_test {

using namespace host::com;
using namespace host::talq;

inline constexpr char kPassword[] = "s3cret-pass";

struct PlanIds {
  std::int64_t person = 0;
  std::int64_t login = 0;
  std::int64_t backup = 0;
};

class TalqFacadeTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string dataFolder() const { return (home_.path() / "talq").string(); }
  std::string planFile() const { return dataFolder() + "/Holmex/plan.talq"; }
  std::string salesFile() const { return dataFolder() + "/Fennmark/sales.talq"; }

  KivoClass holmexClass(const std::string &name) const;
  KivoClass fennmarkClass(const std::string &name) const;
  // Connect arguments (mode 1) of a Holmex requirement, person or test: the project file (its full
  // path) and the artifact's name; of a Fennmark customer: the database and the customer's name.
  KivoArgumentValues planArguments(const std::string &className, const std::string &name) const;
  KivoArgumentValues salesArguments(const std::string &name) const;
  // Construct arguments (mode 2) of a Holmex artifact: the project file and the artifact's id.
  KivoArgumentValues planIdArguments(const std::string &className, std::int64_t id) const;

  // Every text the system wrote where a person or a later run sees it: message boxes, the log
  // (standard error) since SetUp, and the object texts the test collected.
  std::string everythingWritten(const std::vector<KivoString> &texts = {});

  kivo_test::TempDir home_;
  PlanIds plan_;

private:
  std::unique_ptr<kivo_test::ScopedEnv> talqData_;
  host::win32::HINSTANCE resources_ = nullptr;
  bool capturing_ = false;
  std::string logged_;
};

// A repository domain over the artifact types of one repository, as the schema loading makes
// them: a class per type with its artifact type and connect arguments, members by declaration.
class TestRepositoryDomain : public kivo_test::ObjectlessDomain {
public:
  TestRepositoryDomain(KivoStatus &status, const KivoString &name, TALQArtifact *container,
                       std::vector<std::string> omitted = {});
  void loadSchema() override;

private:
  ComPtr<TALQArtifact> container_;
  std::vector<std::string> omitted_;
};

// Runs an entry of the server library, loaded by its path as start-up loads it.
HRESULT callServerEntry(const char *name);
// The artifact's name, as the repository gives it.
std::string nameOf(TALQArtifact *artifact);
ULONG references(IUnknown *object);

} // namespace talq_facade_test
