// The Section Wizard's commands made from picked schema entries: an OPEN of a class, a DISPLAY
// of an attribute and a REPEAT over an n-ary relationship, reached along the navigation
// history, and the choice of a subclass for a REPEAT.
#include "kivo/wizards/section_wizard.h"

#include "kivo/command/connector.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/display_modifiers.h"
#include "kivo/command/field.h"
#include "kivo/command/replicator.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/edit/command_name_rule.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/string_arrays.h"
#include "kivo/wizards/pick_list_dialog.h"
#include "kivo/wizards/mouse_capture.h"
#include "kivo/wizards/section_command_tree.h"
#include "kivo/wizards/section_schema_list.h"
#include "kivo/wizards/tv_tree_form_view.h"

#include <string>

namespace {

// The status of an OPEN whose domain or class is gone.
constexpr int kSchemaLookupCode = 28;

KivoString nameFrom(const KivoString &label) { return KivoString(proposedCommandName(label)); }

// Splits a path at its dots: "orders.customer.name" gives "orders", "customer" and "name". Callers
// turn away an empty path before they take the first or last piece.
std::vector<KivoString> pathPieces(const KivoString &path) {
  std::vector<KivoString> pieces;
  splitString(path, pieces, KivoString("."));
  return pieces;
}

// Encodes a command into the text that insertStoredCommand takes. On an error the status is shown,
// `storedForm` keeps its old value, and the false answer stops the insertion.
bool storedFormOf(const auto &command, KivoString &storedForm) {
  KivoStatus status;
  KivoString text = command.encode(status);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  storedForm = std::move(text);
  return true;
}

} // namespace

// Turns a picked entry into a command in two stages: the make methods build and encode it, and
// only a complete stored form goes into the command tree. The new node is returned for
// pickSchemaEntry to add to the view; null means nothing was inserted.
KivoCommandNode *KivoSectionWizard::insertSchemaCommand(const KivoSectionSchemaEntry &entry) {
  KivoString path;
  // With the history "orders", "customer" and the entry "name" the path is "orders.customer.name";
  // with no history it is just "name".
  if (!navigationPath.empty()) {
    joinStrings(navigationPath, path, KivoString("."));
    path += ".";
  }
  path += std::string_view(entry.text);
  KivoString storedForm;
  bool made = false;
  switch (entry.kind) {
  case kSchemaOpenableClass:
    made = makeConnectorCommand(path, storedForm, entry);
    break;
  case kSchemaAttribute:
    made = makeFieldCommand(path, storedForm);
    break;
  case kSchemaNaryRelationship:
    made = makeReplicatorCommand(path, storedForm);
    break;
  default:
    return nullptr;
  }
  if (!made || treeView == nullptr)
    return nullptr;
  // Read after the make methods, because a REPEAT may have run the subclass dialog in between.
  KivoCommandNode *selected = treeView->selectedNode();
  return commandTree->insertStoredCommand(selected != nullptr ? selected->marker : nullptr,
                                          treeView->isContainerOpen() ? 1 : 0, storedForm,
                                          entry.kind);
}

bool KivoSectionWizard::makeConnectorCommand(const KivoString &path, KivoString &storedForm,
                                             const KivoSectionSchemaEntry &entry) {
  // The path serves only as this check; the class comes from the entry's own domain and class
  // names.
  if (path.isEmpty())
    return false;
  // Domain "Sales" and class "Customer" give the label "Sales_Customer", from which the command's
  // name is proposed.
  KivoString label = entry.domainName;
  label += "_";
  label += std::string_view(entry.className);
  KivoStatus status;
  const KivoDomain domain(entry.domainName, status);
  if (!status.isOk()) {
    // The user sees which domain was not found, instead of the status that the lookup returned;
    // the class below is treated the same way.
    KivoStatus(kSchemaLookupCode, kMsgSchemaDomainNotFound, entry.domainName).display();
    return false;
  }
  const KivoClass objectClass = domain.getClass(entry.className, status);
  if (!status.isOk()) {
    KivoStatus(kSchemaLookupCode, kMsgSchemaClassNotFound, entry.className).display();
    return false;
  }
  // Every argument starts empty: the OPEN editor asks for the values next.
  KivoAssignments arguments;
  // This refers into `objectClass`, which must therefore outlive the loop.
  const QX_TUnboundedSequence<KivoAttribute> &constructor = objectClass.getConstructorAttributes();
  for (std::uint32_t at = 0; at < constructor.Length(); ++at) {
    const Assignment argument(constructor[at], ConstantPrimary(KivoValue(KivoString(), false)));
    // An argument that is not valid is left out, so the OPEN can have fewer arguments than the
    // class has constructor attributes.
    if (argument.isValid())
      arguments.Append(argument);
  }
  return storedFormOf(Connector(nameFrom(label), objectClass, arguments, false), storedForm);
}

bool KivoSectionWizard::makeFieldCommand(const KivoString &path, KivoString &storedForm) {
  if (path.isEmpty())
    return false;
  std::vector<KivoString> relationships = pathPieces(path);
  // Copied, not referenced, because pop_back destroys the last piece. What remains is the way to
  // the attribute: "orders.customer.name" leaves "orders" and "customer", and a plain "name"
  // leaves no relationships, so the attribute is sought in the source's own class.
  const KivoString attributeName = relationships.back();
  relationships.pop_back();
  const KivoClass start = currentSourceClass();
  const KivoString source = currentSourceName();
  KivoAttribute attribute;
  KivoRelationshipPath relationshipPath;
  if (!schemaList->resolveAttributePath(start, attributeName, relationships, attribute,
                                        relationshipPath))
    return false;
  // A graphic attribute needs its own kind of modifier; every other type starts with a string
  // modifier that leaves the case unchanged.
  if (attribute.getType() == GRAPHIC)
    return storedFormOf(Field(source, start, attribute, relationshipPath,
                              GraphicModifier(0, CASE_UNCHANGED), std::nullopt),
                        storedForm);
  return storedFormOf(Field(source, start, attribute, relationshipPath,
                            StringModifier(CASE_UNCHANGED, 0, 0), std::nullopt),
                      storedForm);
}

bool KivoSectionWizard::makeReplicatorCommand(const KivoString &path, KivoString &storedForm) {
  if (path.isEmpty())
    return false;
  const std::vector<KivoString> relationships = pathPieces(path);
  // A reference is enough here, as the pieces are const and stay whole. Unlike in
  // makeFieldCommand, the last piece is itself a relationship, so the full path is resolved.
  const KivoString &lastName = relationships.back();
  const KivoClass start = currentSourceClass();
  const KivoString source = currentSourceName();
  KivoClass target;
  KivoRelationshipPath relationshipPath;
  if (!schemaList->resolveRelationshipPath(start, relationships, target, relationshipPath))
    return false;
  KivoClass subclass;
  // When no subclass is chosen, the REPEAT runs over the relationship's own target class. The swap
  // must come before the name is made, since the name is taken from the final class.
  if (chooseSubclass(target, relationships.front(), subclass))
    target = subclass;
  // The class's name when it is free, else the relationship's, else the class's numbered on
  // until a number is free.
  const KivoString alias = nameFrom(target.getAlias());
  KivoString name = alias;
  if (commandTree->isSourceNameUsed(name)) {
    name = nameFrom(lastName);
    // Suppose the class gives "Customer" and the relationship "buyers", and both are taken: the
    // body makes "Customer2", the condition tests it, and if that is taken too the next round
    // makes "Customer3".
    for (long number = 2; commandTree->isSourceNameUsed(name); ++number) {
      name = alias;
      name += std::string_view(std::to_string(number));
    }
  }
  return storedFormOf(Replicator(name, false, target, source, start, relationshipPath, false,
                                 std::nullopt, std::nullopt, false),
                      storedForm);
}

bool KivoSectionWizard::chooseSubclass(const KivoClass &target, const KivoString &firstPathName,
                                       KivoClass &chosen) {
  // False covers three cases: the class has no subclasses, the dialog was not confirmed, or the
  // name chosen is not a subclass's, as when the class itself is picked. `chosen` is set only with
  // true.
  const QX_TUnboundedSequence<KivoRelationship> &subclasses = target.getSubclassRelationships();
  if (subclasses.Length() == 0)
    return false;
  // The choices are kept in a member because the dialog fetches them through fillPickList as it
  // opens, so they must be complete before DoModal. For a class "Person" reached through "buyers"
  // they could be "Person", "Customer", "Employee", "buyers".
  pickChoices.clear();
  pickChoices.push_back(target.getAlias());
  for (std::uint32_t at = 0; at < subclasses.Length(); ++at)
    pickChoices.push_back(subclasses[at].getAlias());
  pickChoices.push_back(firstPathName);
  int answer;
  {
    // The inner block limits the capture to the time the dialog is open.
    const KivoMouseCapture capture(frameWindow());
    answer = pickList->DoModal();
  }
  if (answer != host::ui::IDOK)
    return false;
  // The dialog gives back a name, so the subclass is found again by the same alias that was
  // offered.
  for (std::uint32_t at = 0; at < subclasses.Length(); ++at) {
    if (subclasses[at].getAlias() == pickList->chosenName()) {
      chosen = subclasses[at].getTargetClass();
      return true;
    }
  }
  return false;
}

// The choices but the last are the names offered; the last is the subject of the prompt.
void KivoSectionWizard::fillPickList() {
  if (pickChoices.empty())
    return;
  // Writing `at + 1 < size` leaves out the last element: of four choices, those at 0 to 2 are
  // offered.
  for (std::size_t at = 0; at + 1 < pickChoices.size(); ++at)
    pickList->addChoice(pickChoices[at]);
  // The first choice is the class itself, so confirming without a change keeps the REPEAT on that
  // class.
  pickList->preselect(pickChoices.front());
  pickList->setTitle(loadString(kMsgPickSubclassCaption));
  pickList->setPrompt(loadString(kMsgPickSubclassPrompt, pickChoices.back()));
}
