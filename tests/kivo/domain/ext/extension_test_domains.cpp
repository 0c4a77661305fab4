/*
 * Implements the Plan domain with its single class Project, whose objects are ProjectObject
 * instances. loadSchema() ties the class and its attributes to the free functions below, which
 * build a project or read one value from it.
 */
#include "extension_test_domains.h"

namespace {

// The base class constructor needs a status by reference before any member of the domain exists,
// so a static one is lent to it.
KivoStatus &ignoredStatus() {
  static KivoStatus status;
  return status;
}

KivoObject makeProject(KivoStatus &status, const QX_TUnboundedSequence<KivoAttributeValue> &args) {
  status = okStatus();
  // The first argument becomes the folder and further ones are ignored. Without arguments the
  // folder is empty, and the notes are empty in both cases.
  return makeObject(ProjectObject(args.IsEmpty() ? KivoString() : args[0].getText(), ""));
}

KivoValue folderOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  // The cast is unchecked and relies on Project objects being ProjectObject instances.
  return KivoValue(static_cast<ProjectObject *>(object)->folder, false);
}

KivoValue notesOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return KivoValue(static_cast<ProjectObject *>(object)->notes, false);
}

KivoValue countOf(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  // A fixed number is enough: Count gives the tests an attribute that is not of type STRING.
  return KivoValue(3.0f);
}

} // namespace

ProjectObject::ProjectObject(const KivoString &folder, const KivoString &notes)
    : folder(folder), notes(notes) {}

KivoClass ProjectObject::getClass(KivoStatus &status) {
  // Finds the class by name on each call, so the Plan domain has to exist by then.
  return KivoDomain("Plan", status).getClass("Project", status);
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
