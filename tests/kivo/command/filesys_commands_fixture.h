// A real folder opened through the file-system domain, for the OPEN, REPEAT, LIMIT and sort order
// tests: root/docs holds the files given and a sub-folder "inner".
#pragma once

#include "kivo/command/connector.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/shipped_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kivo_test {

class FileSysCommands : public ShippedResources {
protected:
  void SetUp() override {
    ShippedResources::SetUp();
    KivoStatus status;
    registerFileSysDomain(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    std::filesystem::create_directories(folder.path() / "docs" / "inner");
  }

  // Opens the folder as the command `name`, from an OPEN stored form.
  void openDocs(const std::string &name = "Dir") {
    KivoStatus status;
    Connector open(status, "C:" + name + ":FileSys:Directory:Filename=" + docs().string());
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    const QX_TUnboundedSequence<KivoObject> objects = open.evaluate(status, bindings, 0);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    ASSERT_EQ(objects.Length(), 1u);
    bindings.Push(SourceBinding(GeneralSource(open), objects[0]));
  }

  std::filesystem::path docs() const { return folder.path() / "docs"; }

  // The simple names of the objects, separated by blanks.
  static std::string names(const QX_TUnboundedSequence<KivoObject> &objects) {
    KivoStatus status;
    const KivoAttribute &name = getDirectoryObjectClass(status).findAttribute("SimpleName", status);
    std::string out;
    for (std::uint32_t index = 0; index < objects.Length(); ++index) {
      if (!out.empty())
        out += ' ';
      out += objects[index].getAttributeValue(name, status).getText().str();
    }
    return out;
  }

  TempDir folder;
  KivoBindingStack bindings;
};

} // namespace kivo_test
