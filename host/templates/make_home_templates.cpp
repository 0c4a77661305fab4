// make-home-templates MENUS.xml HOME: writes the system's templates into the home folder:
// "kivo.dot" and the four wizard documents, each an empty Word document that carries the
// "&Kivo" menu in its menus part, which Word reads when a document of the template opens.
#include "host/word/automation/menu_bar.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/model/document.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr const char *kTemplates[] = {"kivo.dot", "kivo.wiz", "kivo create template.wiz",
                                      "kivo getting started.wiz", "kivo remote report.wiz"};

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: make-home-templates MENUS.xml HOME\n";
    return 2;
  }
  std::ifstream source(argv[1], std::ios::binary);
  std::stringstream menus;
  menus << source.rdbuf();
  if (!source) {
    std::cerr << "make-home-templates: " << argv[1] << " cannot be read\n";
    return 1;
  }
  namespace automation = host::word::automation;
  try {
    for (const char *name : kTemplates) {
      host::word::docx::Package package = host::word::docx::newDocxPackage();
      package.setBytes(automation::kTemplateMenusPart, menus.str(),
                       automation::kTemplateMenusContentType);
      package.relationships("").add(automation::kTemplateMenusRelationship,
                                    automation::kTemplateMenusPart);
      const host::word::Document document;
      host::word::docx::saveDocx(document, package, std::filesystem::path(argv[2]) / name);
    }
  } catch (const std::exception &error) {
    std::cerr << "make-home-templates: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
