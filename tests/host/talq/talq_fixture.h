// The session server as the add-in meets it: registered in the registry, created by its ProgID,
// over repository files that the store builder writes into a temporary data folder.
#pragma once

#include "host/com/class_registry.h"
#include "host/com/com_error.h"
#include "host/talq/interfaces/talq_interfaces.h"
#include "host/talq/store_builder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" host::com::HRESULT DllRegisterServer();
extern "C" host::com::HRESULT DllUnregisterServer();
extern "C" host::com::HRESULT DllCanUnloadNow();

namespace talq_test {

using namespace host::com;
using namespace host::talq;

// Raises the COM error of a failed call, with the description the object left.
template <class I> HRESULT check(HRESULT code, I *object) {
  return checkResult(code, object, I::iid);
}

std::string text(BSTR value);
std::string nameOf(IUnknown *object);
std::string locatorText(TALQLocator *locator, LONG mode = kIdentityLocator);
IUnknown *identity(IUnknown *object);

// The ids a sample project holds.
struct Plan {
  std::int64_t project = 0;
  std::int64_t requirement = 0, safetyRequirement = 0, person = 0, testCase = 0;
  std::int64_t login = 0, backup = 0, audit = 0, ann = 0, bob = 0, loginTest = 0;
};

class TalqTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string dataFolder() const { return (home_.path() / "talq").string(); }
  std::string holmexFile(const std::string &name) const { return dataFolder() + "/Holmex/" + name; }
  // A Holmex project "plan.talq" with requirements, people and tests (see the .cpp).
  Plan writePlan(const std::string &file = "plan.talq");

  ComPtr<TALQSession> newSession();
  // Opens a locator text and expects an artifact.
  ComPtr<TALQArtifact> open(const std::string &locator);
  // The failure of opening: its code and description.
  ComError openFailure(const std::string &locator);
  ComPtr<TALQArtifact> openPlanArtifact(std::int64_t id, const std::string &type);

  ComPtr<TALQAttributeMember> attribute(TALQArtifact *artifact, const std::string &name);
  ComPtr<TALQRelationshipMember> relationship(TALQArtifact *artifact, const std::string &name);
  // Names of the related artifacts, through the enumerator.
  std::vector<std::string> related(TALQArtifact *artifact, const std::string &relationship,
                                   const std::string &filterText = {});

  kivo_test::TempDir home_;
  ComPtr<TALQSession> session_;
};

} // namespace talq_test
