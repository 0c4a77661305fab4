// Shared pieces of the command-model tests: a plain Source command to bind, and bindings of the
// folder domain's objects.
#pragma once

#include "kivo/command/source_binding.h"
#include "support/folder_domain.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kivo_test {

// An OPEN-like command whose stored form is its head alone.
class PlainSource : public Source {
public:
  PlainSource(char kind, const KivoString &name, const KivoClass &objectClass)
      : Source(kind, name, objectClass) {}
  PlainSource(KivoStatus &status, char kind, KivoString &text) : Source(status, kind, text) {}

  Source *clone() const override { return new PlainSource(*this); }
  KivoString encode(KivoStatus &status) const override { return encodeHead(status); }
  QX_TUnboundedSequence<KivoObject> evaluate(KivoStatus &status, const KivoBindingStack &,
                                             int) override {
    status = okStatus();
    return {};
  }
};

// A binding of the command `name` over objects of the class to the folder object at `path`
// (no path: the undefined object).
inline SourceBinding folderBinding(const char *name, const char *className,
                                   const std::filesystem::path &path = {}) {
  FolderDomain &domain = FolderDomain::instance();
  const PlainSource command('R', name, domain.classNamed(className));
  return SourceBinding(GeneralSource(command),
                       path.empty() ? KivoObject() : domain.object(className, path));
}

} // namespace kivo_test

namespace kivo_test {

// A folder with one file, root/docs/report.txt, bound as the command "docFile" (a File).
class BoundReport : public testing::Test {
protected:
  explicit BoundReport(const std::string &content)
      : report(folder.write("docs/report.txt", content)) {
    bindings.Push(folderBinding("docFile", "File", report));
  }

  // Bindings that references fail on: "someDir" over the superclass of File, "loose" a file
  // without a parent folder, "unbound" a command without object.
  void bindFailingCommands() {
    bindings.Push(folderBinding("someDir", "DirectoryObject", folder.path()));
    bindings.Push(folderBinding("loose", "File", "loose.txt"));
    bindings.Push(folderBinding("unbound", "File"));
  }

  TempDir folder;
  std::filesystem::path report;
  KivoBindingStack bindings;
};

} // namespace kivo_test
