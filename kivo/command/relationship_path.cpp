/*
 * Translates paths between the stored text "S=Name.U=Name" and lists of relationships. Decoding
 * walks the classes: each step is looked up in the class that the step before it led to, so the
 * steps can be read in no other order.
 */
#include "kivo/command/relationship_path.h"

#include "kivo/command/stored_form.h"
#include "kivo/foundation/text_utilities.h"

bool decodePath(KivoStatus &status, const KivoString &field, const KivoClass &start,
                const KivoPathRules &rules, KivoRelationshipPath &path, KivoClass &last) {
  // From here on `start` is not read again, so a caller may pass the same object as `start` and
  // `last`. An empty field ends with `last` equal to `start` and an ok status.
  last = start;
  KivoString steps = field;
  while (!steps.isEmpty()) {
    KivoString step;
    cutAtFirst(steps, step, '.');
    KivoString letter;
    if (!cutAtFirst(step, letter, '='))
      return fail(status, kMalformedFormCode, rules.malformedTag);
    KivoRelationshipList list;
    if (letter.str() == "S")
      list = rules.superclassList;
    else if (letter.str() == "U")
      list = rules.unaryList;
    else
      return fail(status, kWrongKindCode, rules.letterTag);
    const KivoRelationship &relationship = last.findRelationship(step, status, list);
    if (status.isError())
      return false;
    // Steps are added to the caller's path, which is not cleared; after a failure it keeps the
    // steps read before.
    path.Append(relationship);
    last = relationship.getTargetClass();
  }
  status = okStatus();
  return true;
}

bool encodePath(KivoStatus &status, const KivoRelationshipPath &path, FormTag tag,
                KivoString &text) {
  bool first = true;
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    const char *letter = relationship.getKind() == SUPERCLASS_LINK      ? "S="
                         : relationship.getKind() == UNARY_RELATIONSHIP ? "U="
                                                                        : nullptr;
    if (!letter)
      return fail(status, kWrongKindCode, tag);
    if (!first)
      text += '.';
    first = false;
    // The text is appended to what the caller's string already holds.
    text += letter;
    text += std::string_view(relationship.getName());
  }
  status = okStatus();
  return true;
}

bool isPlainPath(const KivoRelationshipPath &path) {
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    const int kind = step.CurrentItem()->getKind();
    if (kind != SUPERCLASS_LINK && kind != UNARY_RELATIONSHIP)
      return false;
  }
  return true;
}

// Superclass steps are left out: "S=A.U=B" gives "B.".
KivoString unaryStepNames(const KivoRelationshipPath &path, bool aliases) {
  KivoString names;
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    if (relationship.getKind() == UNARY_RELATIONSHIP) {
      names += std::string_view(aliases ? relationship.getAlias() : relationship.getName());
      names += '.';
    }
  }
  return names;
}
