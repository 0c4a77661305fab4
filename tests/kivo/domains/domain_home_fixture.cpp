/*
 * Gives each test a home folder of its own, holding the Shop schema, several domain libraries and
 * the message resources needed to read texts. SetUp fills the folder before KIVO_HOME points to
 * it, and TearDown takes the domains down before the resources and the environment they may use.
 * The helpers add schema files, scripted answers or Shop data to that folder.
 */
#include "domain_home_fixture.h"
#include "support/test_paths.h"

#include "kivo/domain/kivo_domain.h"

#include <fstream>

namespace kivo_test {

namespace fs = std::filesystem;

void DomainHomeTest::SetUp() {
  fs::create_directories(domainsFolder());
  fs::create_symlink(std::string(KIVO_BUILD_HOME_DOMAINS) + "/Shop.so",
                     domainsFolder() / "Shop.so");
  fs::copy_file(std::string(KIVO_BUILD_HOME_DOMAINS) + "/Shop.dom", domainsFolder() / "Shop.dom");
  fs::create_symlink(std::string(KIVO_TEST_LIBRARIES) + "/Hostile.so",
                     domainsFolder() / "Hostile.so");
  fs::create_symlink(std::string(KIVO_TEST_LIBRARIES) + "/NoQuery.so",
                     domainsFolder() / "NoQuery.so");
  // Plain text under a library's name, so that loading it fails although the file exists.
  home_.write("domains/Broken.so", "this is no library\n");
  kivoHome_ = std::make_unique<ScopedEnv>("KIVO_HOME", home_.path().string());
  std::string error;
  // The resources come from the source tree, not from the test's home.
  resources_ = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  ASSERT_NE(resources_, nullptr) << error;
  host::win32::SetResourceHandle(resources_);
}

void DomainHomeTest::TearDown() {
  deleteAllDomains();
  host::win32::FreeResourceLibrary(resources_);
  host::win32::SetResourceHandle(nullptr);
  script_.reset();
  kivoHome_.reset();
}

std::string DomainHomeTest::writeDomainFile(const std::string &name,
                                            const std::string &text) const {
  return home_.write("domains/" + name, text).string();
}

void DomainHomeTest::scriptHostile(const std::string &lines) {
  const fs::path script = home_.write("hostile-script.txt", lines);
  // The old setting is put back before the new one is made, or its restore would undo it.
  script_.reset();
  script_ = std::make_unique<ScopedEnv>("KIVO_HOSTILE_SCRIPT", script.string());
}

// Works on a copy, so a test can change the data without touching the shared original. The
// pictures land beside the database, whose path is returned. Use a new folder name for each call:
// copy_file throws when its target already exists.
std::string DomainHomeTest::copyShopData(const std::string &folder) const {
  const fs::path target = home_.path() / folder;
  fs::create_directories(target);
  fs::copy_file(std::string(KIVO_SHOP_DATA) + "/shop.sqlite", target / "shop.sqlite");
  fs::copy(std::string(KIVO_SHOP_DATA) + "/pictures", target / "pictures",
           fs::copy_options::recursive);
  return (target / "shop.sqlite").string();
}

} // namespace kivo_test
