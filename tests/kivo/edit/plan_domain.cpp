/*
 * Builds the schema of the "Plan" domain and registers it on demand. registerPlanDomain looks the
 * name up and constructs a PlanDomain only if that fails; loadSchema declares the classes first,
 * then the attributes and relationships that refer to them. The callbacks passed along are stubs
 * that report success and yield empty results, so the schema can be browsed but holds no data.
 */
#include "kivo/edit/plan_domain.h"

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/domain/standard_domain.h"

namespace kivo_test {
namespace {

KivoObject noObject(KivoStatus &status, const QX_TUnboundedSequence<KivoAttributeValue> &) {
  status = okStatus();
  return KivoObject();
}

KivoValue noValue(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  return KivoValue();
}

KivoValue noGraphic(KivoStatus &status, KivoAbstractObject *, const KivoGraphic &) {
  status = okStatus();
  return KivoValue();
}

KivoObject noRelated(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  return KivoObject();
}

// Returns the caller's own sequence with nothing appended, so whatever it held before the call
// stays in it.
QX_TUnboundedSequence<KivoObject> &noMembers(KivoStatus &status, KivoAbstractObject *,
                                             QX_TUnboundedSequence<KivoObject> &result) {
  status = okStatus();
  return result;
}

// The base constructor needs a status before any member of PlanDomain exists; the static supplies
// one that outlives that call.
KivoStatus &ignoredStatus() {
  static KivoStatus status;
  return status;
}

class PlanDomain : public KivoStandardDomain {
public:
  PlanDomain() : KivoStandardDomain(ignoredStatus(), "Plan") {}

  void loadSchema() override {
    const QX_TUnboundedSequence<KivoClass> none;
    QX_TUnboundedSequence<KivoAttribute> arguments;
    arguments.Append(KivoAttribute(KivoString("Key"), STRING, KivoClass()));
    KivoClass project;
    addClass(project, "Project", arguments, none, noObject);
    KivoClass task;
    addClass(task, "Task", {}, none, noObject);
    // Milestone's superclass list. Task has to go through addClass first, or Append would be given
    // a default-constructed class.
    QX_TUnboundedSequence<KivoClass> taskOnly;
    taskOnly.Append(task);
    KivoClass milestone;
    addClass(milestone, "Milestone", {}, taskOnly, noObject);
    KivoClass person;
    addClass(person, "Person", {}, none, noObject);

    addAttribute("Title", project, STRING, noValue);
    addAttribute("Budget", project, NUMBER, noValue);
    addAttribute("Active", project, BOOLEAN, noValue);
    addGraphicAttribute("Logo", project, noGraphic);
    addUnaryRelationship("Lead", project, person, noRelated);
    // Project leads to Task here and Task leads back through Parent below, so both classes must
    // exist before either relationship is added.
    addNaryRelationship("Tasks", project, task, noMembers);
    addAttribute("Name", task, STRING, noValue);
    addAttribute("Hours", task, NUMBER, noValue);
    addAttribute("Done", task, BOOLEAN, noValue);
    addUnaryRelationship("Owner", task, person, noRelated);
    addUnaryRelationship("Parent", task, project, noRelated);
    addAttribute("Due", milestone, STRING, noValue);
    addAttribute("Name", person, STRING, noValue);
    addAttribute("Age", person, NUMBER, noValue);
  }
};

} // namespace

void registerPlanDomain() {
  KivoStatus lookup;
  const KivoDomain existing(KivoString("Plan"), lookup);
  // A successful lookup means the name is already registered, so a repeated call constructs
  // nothing.
  if (lookup.isOk())
    return;
  // The registry owns the domain from its construction on.
  new PlanDomain();
}

} // namespace kivo_test
