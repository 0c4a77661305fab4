/*
 * Turns choices in the LIMIT dialog into a Stipulator and its stored text, and back again.
 * initialize loads the schema, fills the tree and, when an existing command is changed, decodes it
 * into the controls. Source, path and class are then settled in that order, since each is resolved
 * against the one before; they live both in this object's members and in the context shared with
 * the predicate editor. onOK builds and encodes the command from the members and hands the text to
 * the binding. insertAlternative skips the dialog and derives its command from a neighbouring
 * REPEAT.
 */
#include "kivo/edit/stipulator_editor.h"

#include "host/ui/message_box.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/command_name_rule.h"
#include "kivo/edit/editor_item_names.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/replicator_search.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/node_element.h"

#include <iostream>

using namespace host::ui;

namespace {

// The code of a schema status that needs no message: the user has been told already.
constexpr int kSchemaToldCode = 64;

} // namespace

// The predicate editor refers to the dialog and the context, so both are declared before it: they
// are built earlier and destroyed later. The dialog receives this object while it is still under
// construction and merely stores the reference.
KivoStipulatorEditor::KivoStipulatorEditor(CWnd *parent)
    : context_(std::make_unique<EditorContext>()),
      dialog_(std::make_unique<KivoStipulatorDialog>(*this, parent)),
      predicate_(std::make_unique<KivoPredicateEditor>(*dialog_, *context_)) {
  dialog_->setTitleId(kMsgLimitTitle);
}

KivoStipulatorEditor::~KivoStipulatorEditor() = default;

// The modal loop brings up OnInitDialog, which calls initialize; a failure there ends the dialog
// with IDCANCEL, so this returns false.
bool KivoStipulatorEditor::run() { return dialog_->DoModal() == IDOK; }

// An unopened domain and an unknown class give the same undefined result and the reason is
// dropped. Callers therefore set the class in the context first, where a failure reaches their own
// status.
KivoClass KivoStipulatorEditor::classNamed(const KivoString &domainName,
                                           const KivoString &className) {
  KivoStatus status;
  const KivoDomain domain(domainName, status);
  if (!status.isOk())
    return KivoClass();
  KivoClass found = domain.getClass(className, status);
  return status.isOk() ? found : KivoClass();
}

void KivoStipulatorEditor::initialize() {
  binding_ = std::make_unique<KivoStipulatorBinding>();
  KivoStatus status;
  const int mode = binding_->getMode(status);
  context_->getDynamicSchema(status);
  if (!status.isOk()) {
    if (status.getCode() != kSchemaToldCode)
      status.display();
    dialog_->endDialog(IDCANCEL);
    return;
  }
  loadTree(status);
  if (!status.isOk()) {
    status.display();
    dialog_->endDialog(IDCANCEL);
    return;
  }
  if (mode == KivoCommandBinding::changesCommand) {
    KivoString text;
    binding_->getText(text);
    loadCommand(text, status);
    if (!status.isOk()) {
      status.display();
      // Answering Yes goes on with a fresh dialog: loadTree throws away whatever the failed load
      // left in the tree and grid. Answering No cancels.
      if (!askYesNo(kMsgLimitLoadQuestion)) {
        dialog_->endDialog(IDCANCEL);
        return;
      }
      loadTree(status);
    }
  }
  // The condition part is shown for a new LIMIT as well as a loaded one.
  dialog_->setConditionsBox(true);
  if (!status.isOk()) {
    status.display();
    dialog_->endDialog(IDCANCEL);
  }
}

void KivoStipulatorEditor::loadTree(KivoStatus &status) {
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  tree.DeleteAllItems();
  loadSources(status);
  if (status.isOk()) {
    const HTREEITEM first = tree.GetRootItem();
    // Expanding notifies the dialog, which has expandSource fill the root before this call
    // returns; only then is there a child to find. buildSelectMenu puts kSelf first, so selecting
    // that child chooses the source itself with an empty path.
    tree.Expand(first, TVE_EXPAND);
    if (const HTREEITEM self = tree.GetChildItem(first))
      tree.SelectItem(self);
  }
  dialog_->resetConditionGrid();
  dialog_->initConditionGrid();
  dialog_->layoutConditionGrid();
  dialog_->selectCondition(0);
}

// Lists the current objects as roots and settles on the first one as the source, so a source is
// set before the user touches the tree. No objects at all gives status 42.
void KivoStipulatorEditor::loadSources(KivoStatus &status) {
  context_->resetObjects(1, status);
  if (!status.isOk())
    return;
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  tree.DeleteAllItems();
  int isCollection = 0;
  KivoString name;
  KivoString domainName;
  KivoString className;
  KivoString first;
  bool any = false;
  while (context_->nextObject(isCollection, name, domainName, className)) {
    tree.insertItem(0, name, true);
    if (!any)
      first = name;
    any = true;
  }
  if (!any) {
    status = KivoStatus(42, kMsgNoSourceAtSelection);
    return;
  }
  selectSource(first, status, false);
}

// Makes the first object of this name the source, in the members and in the context together. On
// any failure both are emptied, so no earlier source lingers and onOK can detect the lack by an
// empty sourceName_.
void KivoStipulatorEditor::selectSource(const KivoString &name, KivoStatus &status, bool special) {
  status = okStatus();
  KivoStatus listed;
  context_->resetObjects(0, listed);
  int isCollection = 0;
  KivoString objectName;
  KivoString domainName;
  KivoString className;
  bool found = false;
  while (!found && context_->nextObject(isCollection, objectName, domainName, className)) {
    if (objectName != name)
      continue;
    found = true;
    context_->setSourceClass(domainName, className, status);
    if (status.isOk()) {
      sourceName_ = name;
      sourceClass_ = classNamed(domainName, className);
    } else {
      status = KivoStatus(27, kMsgSourceNotOpen, name);
    }
  }
  // This test comes first and overrides even a source that opened, since an OMIT or OTHERWISE is
  // not to be edited here.
  if (special)
    status = KivoStatus(27, kMsgAlternativeNotEditable);
  else if (!found)
    status = KivoStatus(27, kMsgSourceNotOpen, name);
  // The name may refer to sourceName_ itself, as expandSource passes it, so messages that quote it
  // have to be built before this clearing.
  if (!status.isOk()) {
    sourceName_.clear();
    sourceClass_ = KivoClass();
    KivoStatus reset;
    context_->setSourceClass(KivoString(), KivoString(), reset);
  }
}

void KivoStipulatorEditor::expandSource(HTREEITEM root) {
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  sourceName_ = KivoString(tree.GetItemText(root));
  KivoStatus status;
  selectSource(sourceName_, status, false);
  // A root stands for the source without any steps, so its menu is resolved from an empty path.
  context_->clearPath(0);
  if (status.isOk())
    buildSelectMenu(root);
  else
    status.display();
}

void KivoStipulatorEditor::expandBranch(HTREEITEM item) {
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  KivoStatus status;
  selectSource(KivoString(tree.GetItemText(tree.rootItemOf(item))), status, false);
  if (!status.isOk())
    status.display();
  // The context holds one working path, left over from whichever item was used last, so it is
  // rebuilt for this item. Entry 0 is the source and no step: for Order > Customer > Address, only
  // Customer and Address are appended.
  context_->clearPath(0);
  std::vector<KivoString> path;
  tree.getItemPath(path, item);
  for (std::size_t index = 1; index < path.size(); ++index)
    context_->appendPathName(path[index]);
  buildSelectMenu(item);
}

// Fills one tree level with what the context's source and path reach, so callers must set both
// first. Item 0 means the root of the current source. Levels are filled only on expansion, so
// relationships that lead back to the same class do not make the tree endless.
void KivoStipulatorEditor::buildSelectMenu(HTREEITEM item) {
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  if (item == 0)
    item = tree.findItem(0, sourceName_);
  KivoString domainName;
  KivoString alias;
  int isCollection = 0;
  if (!context_->resolvePath(EditorContext::fromSourceClass, domainName, alias, isCollection,
                             nullptr, nullptr) ||
      domainName.isEmpty()) {
    tree.insertItem(item, kInvalidItem, false);
    return;
  }
  // kSelf must go in before the relationships, because loadTree selects the first child.
  tree.insertItem(item, kSelf, false);
  KivoStatus status;
  context_->beginUnaryRelationships(domainName, alias, status);
  if (!status.isOk()) {
    // This failure goes to the error stream and shows as an invalid item, without a message box.
    std::cerr << "KivoStipulatorEditor::buildSelectMenu: "
              << "schema error status: " << status.getCodeText() << ": " << status.getMessage()
              << std::endl;
    tree.insertItem(item, kInvalidItem, false);
    return;
  }
  KivoString name;
  while (context_->nextRelationship(name, 0))
    tree.insertItem(item, name, true);
}

void KivoStipulatorEditor::onTreeLeafSelected(HTREEITEM item) {
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  KivoStatus status;
  selectSource(KivoString(tree.GetItemText(tree.rootItemOf(item))), status, false);
  if (status.isOk()) {
    context_->clearPath(0);
    std::vector<KivoString> path;
    tree.getItemPath(path, item);
    // kSelf stands for the item above it and adds no step: Order > Customer > kSelf gives just
    // Customer, and Order > kSelf gives an empty path, so the LIMIT is on the source's own class.
    for (std::size_t index = 1; index < path.size(); ++index)
      if (path[index] != KivoString(kSelf))
        context_->appendPathName(path[index]);
    onSelChanged(status);
  }
  if (!status.isOk())
    status.display();
}

// Resolves the context's path and offers the class it reaches, followed by that class's
// subclasses. The reached class is preselected and the name box emptied; the operand trees are
// refilled because they depend on the target class.
void KivoStipulatorEditor::onSelChanged(KivoStatus &status) {
  status = okStatus();
  CComboBox &classBox = dialog_->classBox();
  classBox.ResetContent();
  KivoString domainName;
  KivoString alias;
  int isCollection = 0;
  KivoRelationshipPath path;
  if (context_->resolvePath(EditorContext::fromSourceClass, domainName, alias, isCollection, &path,
                            nullptr) &&
      !domainName.isEmpty()) {
    context_->setTargetClass(domainName, alias, status);
    if (status.isOk()) {
      chosenClass_ = classNamed(domainName, alias);
      context_->beginSubclassRelationships(domainName, alias, status);
      if (status.isOk()) {
        classBox.AddString(alias.str());
        KivoString subclass;
        while (context_->nextRelationship(subclass, 0))
          classBox.AddString(subclass.str());
        classBox.SetCurSel(0);
        // className_ keeps the class the path reaches, while chosenClass_ follows the box;
        // onClassChanged compares against the former.
        className_ = alias;
        dialog_->nameBox().SetWindowText("");
      } else {
        // An empty className_ makes onOK refuse with the missing class message.
        className_.clear();
      }
      path_ = path;
      refillOperandTrees();
    }
    return;
  }
  className_.clear();
  chosenClass_ = KivoClass();
  KivoStatus reset;
  context_->setTargetClass(KivoString(), KivoString(), reset);
  status = KivoStatus(42, kMsgLimitPathNoClass);
}

void KivoStipulatorEditor::refillOperandTrees() {
  dialog_->clearLeftTree();
  predicate_->invokeSelect(KivoPredicateEditor::kLeftSide);
  dialog_->clearRightTree();
  predicate_->invokeSelect(KivoPredicateEditor::kRightSide);
}

void KivoStipulatorEditor::onClassChanged() {
  CComboBox &classBox = dialog_->classBox();
  const int chosen = classBox.GetCurSel();
  const KivoString text(chosen < 0 ? std::string() : classBox.GetLBText(chosen));
  // A subclass proposes its own name and the reached class proposes none: with Person reached,
  // choosing Employee writes Employee, and going back to Person empties the box. Whatever was
  // typed there is replaced.
  dialog_->nameBox().SetWindowText(text != className_ ? text.str() : std::string());
  KivoString domainName;
  KivoString alias;
  int isCollection = 0;
  KivoStatus status;
  if (context_->resolvePath(EditorContext::fromSourceClass, domainName, alias, isCollection,
                            nullptr, nullptr)) {
    context_->setTargetClass(domainName, text, status);
    if (status.isOk())
      chosenClass_ = classNamed(domainName, text);
  } else {
    status = KivoStatus(27, kMsgLimitClassUnreachable);
  }
  if (!status.isOk())
    status.display();
}

// Restores a stored LIMIT in the order source, path, class, name, condition. Each step relies on
// the one before, and the first failure stops the load with a status for initialize to show.
void KivoStipulatorEditor::loadCommand(const KivoString &text, KivoStatus &status) {
  const Stipulator command(status, text);
  if (!status.isOk()) {
    const CComboBox &classBox = dialog_->classBox();
    const int shown = classBox.GetCurSel();
    status = KivoStatus(27, kMsgLimitUndecodable, command.getClass().getName(),
                        KivoString(shown < 0 ? std::string() : classBox.GetLBText(shown)));
    return;
  }
  loadSources(status);
  if (!status.isOk())
    return;
  selectSource(command.getSourceName(), status, command.isOmit() || command.isOtherwise());
  // An object of the same name but another class is refused, since the stored path starts from the
  // command's source class.
  if (status.isOk() && command.getSourceClass() != sourceClass_) {
    status = KivoStatus(29, kMsgCommandClassDiffers, command.getSourceClass().getName());
    KivoString here(" ");
    here += loadString(kMsgSourceOfOtherClass, command.getSourceName());
    status.appendMessage(here);
  }
  if (!status.isOk())
    return;
  // showPath walks path_, so it is set first. Selecting the leaf there runs onSelChanged, which
  // fills the class box and empties the name box; the class and the name are therefore restored
  // only afterwards.
  path_ = command.getPath();
  showPath();
  CComboBox &classBox = dialog_->classBox();
  const KivoString alias = command.getClass().getAlias();
  const int listed = classBox.FindStringExact(-1, alias.str());
  // SetCurSel sends no CBN_SELCHANGE, so onClassChanged does not run and the target class is set
  // by hand below.
  if (listed >= 0)
    classBox.SetCurSel(listed);
  KivoString domainName;
  KivoString reached;
  int isCollection = 0;
  if (context_->resolvePath(EditorContext::fromSourceClass, domainName, reached, isCollection,
                            nullptr, nullptr)) {
    context_->setTargetClass(domainName, alias, status);
    if (status.isOk())
      chosenClass_ = command.getClass();
  } else {
    status = KivoStatus(27, kMsgLimitClassUnreachable);
  }
  if (!status.isOk())
    return;
  dialog_->nameBox().SetWindowText(command.getName().str());
  if (const std::optional<GeneralPredicate> condition = command.getCondition()) {
    predicate_->loadPredicate(*condition);
    dialog_->selectCondition(0);
  }
}

// Opens the tree along path_ and selects the kSelf at its end. If a step has no item in the tree,
// it stops there without selecting anything.
void KivoStipulatorEditor::showPath() {
  KivoSchemaTreeCtrl &tree = dialog_->schemaTree();
  HTREEITEM current = tree.findItem(0, sourceName_);
  if (current == 0)
    return;
  // Expanding fills an item only the first time, so every item gets its children once.
  tree.Expand(current, TVE_EXPAND);
  for (QX_TSingleListIterator<KivoRelationship> step(path_); !step.IsDone(); step.Next()) {
    // The tree is filled with unary relationships only, so steps of other kinds have no item to
    // look for.
    if (step.CurrentItem()->getKind() != UNARY_RELATIONSHIP)
      continue;
    const HTREEITEM child = tree.findChildItem(current, step.CurrentItem()->getAlias());
    if (child == 0)
      return;
    current = child;
    tree.Expand(current, TVE_EXPAND);
  }
  if (const HTREEITEM self = tree.findChildItem(current, kSelf))
    tree.SelectItem(self);
}

// With the IS operator the operands are offered as sources, starting from the row's left text;
// with others both trees are refilled from their roots.
void KivoStipulatorEditor::onConditionRowEdit(const KivoString &leftText) {
  if (dialog_->isOperatorIs())
    predicate_->fillSources(leftText);
  else
    refillOperandTrees();
}

void KivoStipulatorEditor::onOperatorChosen() {
  // A newly chosen IS starts from kSelf, not from the row's earlier left text.
  if (dialog_->isOperatorIs())
    predicate_->fillSources(kSelf);
  else
    refillOperandTrees();
}

void KivoStipulatorEditor::onLeftLeafSelected(HTREEITEM item) {
  // Only under IS does the left operand decide what the right one offers.
  if (!dialog_->isOperatorIs())
    return;
  KivoString text;
  dialog_->getLeftItemText(text, item);
  predicate_->setSource(text);
}

void KivoStipulatorEditor::expandLeftItem(HTREEITEM item) {
  predicate_->selectAttributePath(item, KivoPredicateEditor::kLeftSide);
}

void KivoStipulatorEditor::expandRightItem(HTREEITEM item) {
  predicate_->selectAttributePath(item, KivoPredicateEditor::kRightSide);
}

// Checks the choices, builds the command and writes it. Each failure is displayed and returns
// false, which keeps the dialog open with its contents.
bool KivoStipulatorEditor::onOK() {
  context_->clearPath(0);
  name_ = KivoString(dialog_->nameBox().GetWindowTextString());
  KivoStatus status;
  if (name_.isEmpty())
    status = KivoStatus(27, kMsgLimitNameEmpty);
  else if (holdsRefusedNameCharacter(name_))
    status = KivoStatus(27, kMsgLimitNameRefused);
  else if (sourceName_.isEmpty())
    status = KivoStatus(27, kMsgLimitSourceMissing);
  else if (className_.isEmpty())
    status = KivoStatus(40, kMsgLimitClassMissing);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  CComboBox &classBox = dialog_->classBox();
  const int shown = classBox.GetCurSel();
  const KivoString boxText(shown < 0 ? std::string() : classBox.GetLBText(shown));
  // The box and chosenClass_ can differ, for instance after onClassChanged failed to set the
  // target. The box, being what the user sees, decides.
  if (boxText != chosenClass_.getAlias()) {
    context_->setTargetClass(chosenClass_.getDomain().getName(), boxText, status);
    if (status.isOk())
      chosenClass_ = classNamed(chosenClass_.getDomain().getName(), boxText);
  }
  KivoString domainName;
  KivoString alias;
  int isCollection = 0;
  if (!status.isOk() || !context_->resolvePath(EditorContext::fromSourceClass, domainName, alias,
                                               isCollection, nullptr, nullptr)) {
    status = KivoStatus(40, kMsgLimitClassMissing);
    status.display();
    return false;
  }
  std::optional<GeneralPredicate> condition;
  if (dialog_->conditionsTicked()) {
    const std::unique_ptr<Expression> built = predicate_->buildPredicate(status);
    if (!status.isOk()) {
      status.display();
      return false;
    }
    // No predicate without an error leaves the condition empty, as an unticked box does, and the
    // LIMIT is stored without one.
    if (built)
      condition.emplace(*built);
  }
  // The path comes from path_, recorded when the leaf was selected or the command loaded, not from
  // the context's path cleared above.
  const Stipulator command(name_, chosenClass_, sourceName_, sourceClass_, path_, condition);
  const KivoString text = command.encode(status);
  if (status.isOk()) {
    KivoStatus mode;
    if (binding_->getMode(mode) == KivoCommandBinding::addsCommand)
      binding_->insertText(text, status);
    else
      binding_->replaceText(text, status);
  }
  if (status.isOk())
    return true;
  status.display();
  return false;
}

void KivoStipulatorEditor::onHelp() { showLimitHelp(); }

// Writes an alternative named after a REPEAT. OMIT searches from the selected element, OTHERWISE
// backwards from its previous sibling, so the latter needs something before it. Kinds other than
// kOmit count as OTHERWISE.
bool KivoStipulatorEditor::insertAlternative(int kind) {
  KivoStatus status;
  int report = 0;
  const KivoElement element = elementAtSelection(status, 1, 1, &report);
  KivoElement repeat;
  bool found = false;
  if (status.isOk() && !element.isNull()) {
    if (kind == kOmit) {
      found = findReplicatorElement(element, KivoString(), repeat, status);
    } else {
      KivoElement previous;
      element.getPreviousSibling(status, previous);
      if (status.isOk() && !previous.isNull())
        found = findReplicatorElementBackward(previous, KivoString(), repeat, status);
    }
  }
  if (!found) {
    // One message covers every cause: no element at the selection, no sibling, a failed search or
    // no REPEAT.
    status = KivoStatus(42, kind == kOmit ? kMsgOmitNeedsRepeat : kMsgOtherwiseNeedsRepeat);
    status.display();
    return false;
  }
  const KivoString repeatText = repeat.getCommandText(status);
  if (!status.isOk()) {
    status.setMessage(kMsgNeighbourRepeatUnreadable);
    status.display();
    return false;
  }
  const Replicator replicator(status, repeatText);
  if (!status.isOk()) {
    status.setMessage(kMsgRepeatTextUndecodable);
    status.display();
    return false;
  }
  const KivoString repeatName = replicator.getName();
  const KivoClass repeatClass = replicator.getClass();
  // A REPEAT called Customer gives Omit_Customer or Otherwise_Customer. Its name serves as the
  // source and its class as both source and target class.
  KivoString name(kind == kOmit ? "Omit_" : "Otherwise_");
  name += repeatName;
  const Stipulator alternative(name, repeatClass, repeatName, repeatClass, kind == kOmit);
  const KivoString text = alternative.encode(status);
  if (status.isOk()) {
    // The command goes on the node of the selected element; the REPEAT itself is only read.
    KivoNodeElement node = element.toNodeElement(status);
    if (status.isOk())
      node.setStipulator(status, text, 0);
  }
  if (status.isOk())
    return true;
  status.display();
  return false;
}

void installStipulatorEditor() {
  KivoCommandEditors &editors = commandEditors();
  // Each call makes its own editor, which lives until the call returns. The alternatives need no
  // parent window, as their dialog is never run.
  editors.editLimit = [](CWnd *parent) {
    KivoStipulatorEditor editor(parent);
    return editor.run();
  };
  editors.insertAlternative = [](int kind) {
    KivoStipulatorEditor editor(nullptr);
    return editor.insertAlternative(kind);
  };
}
