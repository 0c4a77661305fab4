// kivo-walk: walks a folder through the file-system domain the way a template does (a REPEAT over
// Contents, DISPLAYs of SimpleName and Text, a nested REPEAT over Records with DISPLAYs of the
// record's fields) and prints what the report would hold. `make demo` runs it over examples/.
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/kivo_status.h"

#include "host/win32/string_resources.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Records with more fields are cut to Field01, Field02 and Field03.
constexpr int kFieldsShown = 3;

// Prints a tree depth first: walk lists a folder's entries and show prints one entry, calling walk
// again for a subfolder. Both read through the one domain handle held here.
class Walker {
public:
  explicit Walker(KivoDomain domain) : domain(std::move(domain)) {}

  // Opens a folder as an OPEN command does: by its construct attribute, the full name.
  KivoObject openFolder(const std::string &path, KivoStatus &status) {
    const KivoClass directory = getFileSysClass("Directory", status);
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    arguments.Append(KivoAttributeValue(directory.getConstructAttributes()[0], KivoString(path)));
    return domain.makeObject(directory, arguments, status, 2);
  }

  void walk(const KivoObject &folder, int depth) {
    // Each folder has a status of its own: one that cannot be listed prints its message in
    // brackets, and the walk goes on with the entries beside it.
    KivoStatus status;
    const QX_TUnboundedSequence<KivoObject> entries =
        related(folder, "Directory", "Contents", status);
    if (!status.isOk()) {
      std::cout << indent(depth) << "(" << status.getMessage() << ")\n";
      return;
    }
    for (std::uint32_t i = 0; i < entries.Length(); ++i)
      show(entries[i], depth);
  }

private:
  void show(const KivoObject &entry, int depth) {
    KivoStatus classStatus;
    const bool isFolder = entry.getClass(classStatus).getName() == KivoString("Directory");
    std::cout << indent(depth) << attribute(entry, "DirectoryObject", "SimpleName")
              << (isFolder ? "/" : "") << "\n";
    if (isFolder) {
      walk(entry, depth + 1);
      return;
    }
    KivoStatus recordStatus;
    const QX_TUnboundedSequence<KivoObject> records =
        related(entry, "File", "Records", recordStatus);
    // Records are printed only when the lookup succeeds, finds some and the file is a csv.
    // Otherwise the file falls through to be shown as text, so a failed lookup prints no message
    // here.
    if (recordStatus.isOk() && records.Length() > 0 && isDelimited(entry)) {
      for (std::uint32_t r = 0; r < records.Length(); ++r) {
        std::cout << indent(depth + 1) << "record:";
        for (int f = 1; f <= kFieldsShown; ++f) {
          char field[16];
          std::snprintf(field, sizeof field, "Field%02d", f);
          std::cout << " " << attribute(records[r], "FileRecord", field);
        }
        std::cout << "\n";
      }
      return;
    }
    KivoString text = attribute(entry, "File", "Text");
    std::string lines = text.str();
    // The text "a", line feed, "b", line feed prints two lines: start then equals the size, so a
    // closing line feed adds no empty line, and empty text prints nothing. When no line feed is
    // left, end is npos and substr takes the rest.
    for (std::size_t start = 0; start < lines.size();) {
      const std::size_t end = lines.find('\n', start);
      std::cout << indent(depth + 1) << "| " << lines.substr(start, end - start) << "\n";
      start = end == std::string::npos ? lines.size() : end + 1;
    }
  }

  bool isDelimited(const KivoObject &entry) {
    return attribute(entry, "DirectoryObject", "Extension") == KivoString("csv");
  }

  // className is the class searched for the member, which need not be the object's own: files and
  // folders are both asked for SimpleName through DirectoryObject. A failure comes back as its
  // message in angle brackets, so the output line is still completed.
  KivoString attribute(const KivoObject &object, const char *className, const char *name) {
    KivoStatus status;
    const KivoAttribute found =
        getFileSysClass(className, status).findAttribute(KivoString(name), status);
    const KivoString value = domain.getAttributeValue(found, object.getBody(), status).getText();
    return status.isOk() ? value : KivoString("<" + status.getMessage().str() + ">");
  }

  // The sequence itself does not tell a failure from an empty relationship, so the caller must
  // check status.
  QX_TUnboundedSequence<KivoObject> related(const KivoObject &object, const char *className,
                                            const char *name, KivoStatus &status) {
    const KivoRelationship relationship =
        getFileSysClass(className, status)
            .findRelationship(KivoString(name), status, KivoRelationshipList::Nary);
    QX_TUnboundedSequence<KivoObject> result;
    KivoString extra1, extra2;
    domain.getNaryRelatedObjects(result, relationship, object.getBody(), status, extra1, extra2);
    return result;
  }

  static std::string indent(int depth) { return std::string(2 * depth, ' '); }

  KivoDomain domain;
};

} // namespace

int main(int argc, char **argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: kivo-walk FOLDER [RESOURCE-LIBRARY]\n";
    return 2;
  }
  if (argc == 3) {
    std::string error;
    host::win32::HINSTANCE resources = host::win32::LoadResourceLibrary(argv[2], &error);
    if (resources == nullptr) {
      std::cerr << "kivo-walk: " << error << "\n";
      return 1;
    }
    host::win32::SetResourceHandle(resources);
  }
  // One status runs through registration, the handle and the opening, and is tested once after
  // them.
  KivoStatus status;
  registerFileSysDomain(status);
  Walker walker(getFileSysDomainHandle(status));
  const KivoObject folder = walker.openFolder(argv[1], status);
  if (!status.isOk()) {
    std::cerr << "kivo-walk: " << argv[1] << ": " << status.getMessage() << "\n";
    deleteAllDomains();
    return 1;
  }
  std::cout << argv[1] << "/\n";
  // Depth 1 indents the contents under the root's line. A folder that fails during the walk does
  // not change the exit code.
  walker.walk(folder, 1);
  deleteAllDomains();
  return 0;
}
