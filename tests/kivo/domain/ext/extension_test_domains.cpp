#include "extension_test_domains.h"

#include <filesystem>

namespace {

KivoStatus &ignoredStatus() {
  static KivoStatus status;
  return status;
}

KivoClass classOf(const char *domainName, const char *className) {
  KivoStatus status;
  return KivoDomain(domainName, status).getClass(className, status);
}

KivoObject makePath(KivoStatus &status, const QX_TUnboundedSequence<KivoAttributeValue> &args) {
  status = okStatus();
  if (args.IsEmpty() || args[0].getText().isEmpty()) {
    status = KivoStatus(62, "Used empty file name");
    return KivoObject();
  }
  return makeObject(PathObject(args[0].getText()));
}

PathObject *pathOf(KivoAbstractObject *object) { return static_cast<PathObject *>(object); }

KivoValue fileNameOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(pathOf(object)->getPath(), true);
}

KivoValue extensionOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(
      KivoString(std::filesystem::path(pathOf(object)->getPath().str()).extension().string()),
      false);
}

KivoValue sizeOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(static_cast<float>(pathOf(object)->getPath().length()));
}

KivoObject makeProject(KivoStatus &status, const QX_TUnboundedSequence<KivoAttributeValue> &args) {
  status = okStatus();
  return makeObject(ProjectObject(args.IsEmpty() ? KivoString() : args[0].getText(), ""));
}

KivoValue folderOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(static_cast<ProjectObject *>(object)->folder, false);
}

KivoValue notesOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(static_cast<ProjectObject *>(object)->notes, false);
}

KivoValue countOf(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  return KivoValue(3.0f);
}

} // namespace

PathObject::PathObject(const KivoString &path) : path(path) {}

KivoClass PathObject::getClass(KivoStatus &status) {
  status = okStatus();
  return classOf("FileSys", std::filesystem::is_directory(path.str()) ? "Directory" : "File");
}

QX_TUnboundedSequence<KivoAttributeValue> &
PathObject::getConstructorArguments(KivoStatus &status,
                                    QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  result.Clear();
  result.Append(KivoAttributeValue(KivoAttribute("Filename", FILENAME, KivoClass()), path));
  return result;
}

TestFileSystemDomain::TestFileSystemDomain() : KivoStandardDomain(ignoredStatus(), "FileSys") {}

void TestFileSystemDomain::loadSchema() {
  const QX_TUnboundedSequence<KivoClass> none;
  QX_TUnboundedSequence<KivoAttribute> arguments;
  arguments.Append(KivoAttribute("Filename", FILENAME, KivoClass()));
  KivoClass entry;
  addClass(entry, "DirectoryObject", arguments, none, makePath);
  addAttribute("FullName", entry, STRING, fileNameOf);
  addAttribute("Extension", entry, STRING, extensionOf);
  addAttribute("Size", entry, NUMBER, sizeOf);
  QX_TUnboundedSequence<KivoClass> parent;
  parent.Append(entry);
  KivoClass file, folder;
  addClass(file, "File", arguments, parent, makePath);
  addClass(folder, "Directory", arguments, parent, makePath);
}

ProjectObject::ProjectObject(const KivoString &folder, const KivoString &notes)
    : folder(folder), notes(notes) {}

KivoClass ProjectObject::getClass(KivoStatus &status) {
  status = okStatus();
  return classOf("Plan", "Project");
}

QX_TUnboundedSequence<KivoAttributeValue> &
ProjectObject::getConstructorArguments(KivoStatus &status,
                                       QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  result.Clear();
  return result;
}

TestPlanDomain::TestPlanDomain() : KivoStandardDomain(ignoredStatus(), "Plan") {}

void TestPlanDomain::loadSchema() {
  KivoClass project;
  addClass(project, "Project", {}, {}, makeProject);
  addAttribute("Folder", project, STRING, folderOf);
  addAttribute("Notes", project, STRING, notesOf);
  addAttribute("Count", project, NUMBER, countOf);
}
