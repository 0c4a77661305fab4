/*
 * Runs the REPEAT editor: it turns the choices in the dialog into a Replicator, encodes that as
 * command text for the document, and does the reverse when an existing command is opened. Choosing
 * a tree item sets the source class, path and target class in one EditorContext, which the
 * condition and ordering editors also use, so code here clears and refills the context's path
 * before resolving anything. makeReplicator collects the dialog's state and accept writes it out;
 * loadCommand decodes a text and replays it into the controls. A nested REPEAT is edited in the
 * same dialog: beginRecursion parks the outer command in working_, and accepting, cancelling or
 * removing the recursion encodes working_ again and reloads it.
 */
#include "kivo/edit/replicator_editor.h"

#include "host/ui/message_box.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/command_name_rule.h"
#include "kivo/edit/editor_item_names.h"
#include "kivo/edit/predicate_editor.h"
#include "kivo/edit/replicator_dialog.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/string_arrays.h"

#include <ctime>
#include <iostream>

using namespace host::ui;

namespace {

constexpr int kLoginCancelledCode = 64;
constexpr int kNameCode = 27;
constexpr int kClassCode = 40;
constexpr int kSourceChangedCode = 29;
constexpr int kSortKeyCode = 31;
constexpr int kNoObjectsCode = 42;
constexpr int kYes = 6;
constexpr unsigned kYesNoBox = host::ui::MB_YESNO | host::ui::MB_ICONQUESTION;

// Gives the undefined class when the domain cannot be opened, so callers must test status before
// using the result.
KivoClass findClass(const KivoString &domainName, const KivoString &className, KivoStatus &status) {
  const KivoDomain domain(domainName, status);
  if (!status.isOk())
    return KivoClass::undefinedClass();
  return domain.getClass(className, status);
}

// Uses the separator that loadOrdering joins with, so a path put into the ordering grid comes
// apart into the same names.
std::vector<KivoString> splitPath(const KivoString &text) {
  std::vector<KivoString> names;
  splitString(text, names, KivoSchemaTreeCtrl::pathSeparator());
  return names;
}

void logSchemaFailure(const char *operation, const char *what, const KivoStatus &status) {
  std::cout << operation << what << status.getCodeText().str() << ": "
            << status.getMessage().str() << std::endl;
}

// The names the recursion text gives the steps: unary and n-ary relationships, not the links to
// a superclass.
KivoString recursionText(const Replicator &nested) {
  // For class alias Part, source item and a path of uses, a superclass link and parts, the text is
  // "Repeat a Part recursively, using item.uses.parts".
  KivoString text("Repeat a ");
  text += std::string_view(nested.getClass().getAlias());
  text += " recursively, using ";
  text += std::string_view(nested.getSourceName());
  const KivoRelationshipPath path = nested.getPath();
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    if (step.CurrentItem()->getKind() == SUPERCLASS_LINK)
      continue;
    text += ".";
    text += std::string_view(step.CurrentItem()->getAlias());
  }
  return text;
}

// The class field of a stored form that does not decode: its fourth field.
KivoString classFieldOf(const KivoString &text) {
  // "a:b:c:d" gives "d"; a text with fewer than four fields gives an empty string instead of
  // reading past the end.
  std::vector<KivoString> fields;
  splitString(text, fields, KivoString(":"));
  return fields.size() > 3 ? fields[3] : KivoString();
}

} // namespace

// ---- the sort keys ----

void KivoOrderingEditor::resetSortTree() {
  dialog_.clearSortTree();
  context_.clearPath(0);
  buildSelectMenu(0);
}

void KivoOrderingEditor::expandSortItem(HTREEITEM item) {
  // The context is shared with the object tree and the condition editor, so the path is rebuilt
  // from the tree item each time and never assumed to be left over from the last expansion.
  context_.clearPath(0);
  for (const KivoString &name : dialog_.sortItemPath(item))
    context_.appendPathName(name);
  buildSelectMenu(item);
}

// Fills the children of item, or the top level for 0, from the path the caller has just put in the
// context. The path is resolved from the target class, because sort keys belong to the repeated
// objects and not to the source.
void KivoOrderingEditor::buildSelectMenu(HTREEITEM item) {
  KivoString domain;
  KivoString alias;
  int collection = 0;
  if (!context_.resolvePath(EditorContext::fromTargetClass, domain, alias, collection, nullptr,
                            nullptr)) {
    dialog_.insertSortItem(item, kInvalidItem, false);
    std::cout << "KivoOrderingEditor::buildSelectMenu: getContext failed" << std::endl;
    return;
  }
  KivoStatus status;
  context_.beginAttributes(domain, alias, status);
  if (!status.isOk()) {
    dialog_.insertSortItem(0, kInvalidItem, false);
    logSchemaFailure("KivoOrderingEditor::buildSelectMenu: ", "schema status:", status);
    return;
  }
  // Attributes go in as leaves, since a sort key ends on one. The unary relationships that follow
  // are expandable, and opening one comes back here with a longer path.
  KivoString name;
  int type = 0;
  while (context_.nextAttribute(name, type))
    dialog_.insertSortItem(item, name, false);
  context_.beginUnaryRelationships(domain, alias, status);
  if (!status.isOk()) {
    dialog_.insertSortItem(0, kInvalidItem, false);
    logSchemaFailure("KivoOrderingEditor::buildSelectMenu: ", "schema status:", status);
    return;
  }
  while (context_.nextRelationship(name, 0))
    dialog_.insertSortItem(item, name, true);
}

// Returns nothing in two cases that only status tells apart: with an OK status the grid held no
// keys, with a failed one some row could not be resolved.
std::optional<Ordering> KivoOrderingEditor::buildOrdering(KivoStatus &status) {
  status = okStatus();
  QX_TSingleList<Key> keys;
  bool any = false;
  KivoOrderingGrid &grid = dialog_.orderingGrid();
  KivoString path;
  bool textOrder = false;
  bool descending = false;
  bool ignoreCase = false;
  for (int row = 0; grid.getRow(row, path, textOrder, descending, ignoreCase) >= 0; ++row) {
    context_.clearPath(0);
    for (const KivoString &name : splitPath(path))
      context_.appendPathName(name);
    KivoString text;
    KivoString type;
    int collection = 0;
    KivoRelationshipPath relationships;
    KivoAttribute attribute;
    // A row becomes a key only if its path resolves and the domain text comes back empty. A path
    // that yields a domain is refused as a sort key.
    if (!context_.resolvePath(EditorContext::fromTargetClass, text, type, collection,
                              &relationships, &attribute) ||
        !text.isEmpty()) {
      // The loop goes on after a bad row, but no later row resets status, so one bad row is enough
      // to refuse the whole ordering.
      status = KivoStatus(kSortKeyCode, kMsgSortKeyUnresolved);
      continue;
    }
    // The grid stores "text order" while Key stores "numeric", hence the negation; loadOrdering
    // negates it back.
    keys.Append(Key(attribute, relationships, ignoreCase, !textOrder, descending));
    any = true;
  }
  if (!status.isOk() || !any)
    return std::nullopt;
  return Ordering(keys, dialog_.isUnique());
}

void KivoOrderingEditor::loadOrdering(const Ordering &ordering) {
  dialog_.setUnique(ordering.isUnique());
  KivoOrderingGrid &grid = dialog_.orderingGrid();
  const KivoString separator = KivoSchemaTreeCtrl::pathSeparator();
  // Rows are appended behind whatever the grid holds, so it has to be emptied before a command is
  // loaded. resetDialog and clearGrids do that.
  for (QX_TSingleListIterator<Key> key(ordering.getKeys()); !key.IsDone(); key.Next()) {
    KivoString path;
    for (QX_TSingleListIterator<KivoRelationship> step(key.CurrentItem()->getPath());
         !step.IsDone(); step.Next()) {
      // Only unary steps appear in the path text, matching what the sort tree offers. A unary step
      // owner, a superclass link and the attribute name become owner and name joined by one
      // separator.
      if (step.CurrentItem()->getKind() != UNARY_RELATIONSHIP)
        continue;
      path += std::string_view(step.CurrentItem()->getAlias());
      path += std::string_view(separator);
    }
    path += std::string_view(key.CurrentItem()->getAttribute().getAlias());
    grid.putRow(grid.GetItemCount(), path, !key.CurrentItem()->isNumeric(),
                key.CurrentItem()->isReverse(), key.CurrentItem()->isFoldCase());
  }
}

// ---- the editor ----

KivoReplicatorEditor::KivoReplicatorEditor(CWnd *parent)
    : dialog_(std::make_unique<KivoReplicatorDialog>(*this, parent)),
      binding_(std::make_unique<KivoReplicatorBinding>()),
      context_(std::make_unique<EditorContext>()),
      predicate_(std::make_unique<KivoPredicateEditor>(*dialog_, *context_)),
      ordering_(*dialog_, *context_) {
  dialog_->setTitleId(kMsgRepeatTitle);
}

// The context holds a plain pointer to recursionRecord_. It is withdrawn before the members are
// destroyed, so their order of destruction does not matter.
KivoReplicatorEditor::~KivoReplicatorEditor() { context_->setExtraObject(nullptr); }

int KivoReplicatorEditor::run() {
  const int answer = dialog_->DoModal();
  // Word's window is put back whatever the answer was, and before the caller learns the result.
  dialog_->restoreWordWindow();
  return answer == IDOK ? 1 : 0;
}

void KivoReplicatorEditor::close() { dialog_->OnCancel(); }

// Reads the selection through a new binding and prepares the dialog for it. When the mode is not
// changesCommand the freshly reset dialog is the end result; otherwise the command's text is
// loaded on top of it.
void KivoReplicatorEditor::startEditing() {
  binding_ = std::make_unique<KivoReplicatorBinding>();
  KivoStatus status;
  mode_ = binding_->getMode(status);
  context_->getDynamicSchema(status);
  if (!status.isOk()) {
    // A repository login the user cancelled needs no word.
    if (status.getCode() != kLoginCancelledCode)
      status.display();
    close();
    return;
  }
  resetDialog(status);
  if (!status.isOk()) {
    status.display();
    close();
    return;
  }
  if (mode_ != KivoCommandBinding::changesCommand)
    return;
  KivoString text;
  binding_->getText(text);
  loadCommand(text, status);
  if (status.isOk())
    return;
  status.display();
  if (showMessage(kMsgRepeatLoadFailedQuestion, kYesNoBox, -1) != kYes) {
    close();
    return;
  }
  // After a yes the user starts from an empty dialog, but mode_ is still changesCommand, so accept
  // replaces the unreadable command instead of inserting a second one.
  resetDialog(status);
  if (!status.isOk())
    status.display();
}

void KivoReplicatorEditor::resetDialog(KivoStatus &status) {
  // Comes first because it is the step that can fail: with no source object the rest of the dialog
  // is left as it was.
  fillObjectTree(status);
  if (!status.isOk())
    return;
  dialog_->selectFirstObject();
  dialog_->showConditions(false);
  dialog_->resetConditionGrid();
  dialog_->initConditionGrid();
  dialog_->layoutConditionGrid();
  dialog_->resetOrderingGrid();
  dialog_->initOrderingGrid();
  dialog_->orderingGrid().fitColumns();
  // Has to follow initOrderingGrid, which ticks the unique box.
  dialog_->setUnique(false);
  dialog_->setQ(false);
  hasNested_ = 0;
  dialog_->setRecursionText(KivoString());
}

void KivoReplicatorEditor::fillObjectTree(KivoStatus &status) {
  dialog_->clearObjectTree();
  context_->resetObjects(1, status);
  if (!status.isOk())
    return;
  KivoString first;
  int collection = 0;
  KivoString name;
  KivoString domain;
  KivoString className;
  while (context_->nextObject(collection, name, domain, className)) {
    // In recursion mode the outer REPEAT is the only possible source, so just the object bearing
    // its name is listed. This needs working_ and the context's extra object to be set beforehand,
    // as beginRecursion does.
    if (recursionMode_ != 0 && name != working_.getName())
      continue;
    dialog_->insertObjectItem(0, name, true);
    if (first.isEmpty())
      first = name;
  }
  if (first.isEmpty()) {
    status = KivoStatus(kNoObjectsCode, kMsgNoSourceAtSelection);
    return;
  }
  // The first object listed becomes the source, so a source class is in place before any tree item
  // is selected.
  selectSource(first, status);
}

void KivoReplicatorEditor::selectSource(const KivoString &name, KivoStatus &status) {
  KivoStatus walking;
  context_->resetObjects(0, walking);
  int collection = 0;
  KivoString objectName;
  KivoString domain;
  KivoString className;
  // Failure is assumed from the start and only a complete match replaces it. A name that is not
  // found and a class that cannot be looked up therefore report the same message.
  status = KivoStatus(kNameCode, kMsgSourceNotOpen, name);
  while (context_->nextObject(collection, objectName, domain, className)) {
    if (objectName != name)
      continue;
    KivoStatus setting;
    context_->setSourceClass(domain, className, setting);
    KivoStatus finding;
    const KivoClass found = setting.isOk() ? findClass(domain, className, finding) : KivoClass();
    if (setting.isOk() && finding.isOk()) {
      sourceName_ = name;
      sourceClass_ = found;
      status = okStatus();
      return;
    }
    break;
  }
  // Name, class and the context's source class are cleared together, so no half-chosen source
  // remains. makeReplicator recognises this state by the empty sourceName_.
  sourceName_.clear();
  sourceClass_ = KivoClass::undefinedClass();
  KivoStatus clearing;
  context_->setSourceClass(KivoString(), KivoString(), clearing);
}

// The top-level text names the source object and the texts below it form the path: lines under
// order gives source order and path lines. Errors are shown here, so callers just stop on false.
bool KivoReplicatorEditor::takeItemPath(HTREEITEM item) {
  KivoStatus status;
  selectSource(dialog_->topLevelText(item), status);
  if (!status.isOk()) {
    status.display();
    return false;
  }
  context_->clearPath(0);
  for (const KivoString &name : dialog_->objectPathBelowTop(item))
    context_->appendPathName(name);
  return true;
}

void KivoReplicatorEditor::expandObjectItem(HTREEITEM item) {
  if (takeItemPath(item))
    buildSelectMenu(item);
}

void KivoReplicatorEditor::expandRelationshipItem(HTREEITEM item) {
  if (takeItemPath(item))
    buildSelectMenu(item);
}

void KivoReplicatorEditor::selectRelationship(HTREEITEM item) {
  if (!takeItemPath(item))
    return;
  const std::vector<KivoString> names = dialog_->objectPathBelowTop(item);
  // Must be set before onSelChanged, which calls defaultName, and that may fall back on this name.
  lastRelationship_ = names.empty() ? KivoString() : names.back();
  KivoStatus status;
  onSelChanged(status);
  if (!status.isOk())
    status.display();
}

void KivoReplicatorEditor::buildSelectMenu(HTREEITEM item) {
  KivoString domain;
  KivoString alias;
  int collection = 0;
  if (!context_->resolvePath(EditorContext::fromSourceClass, domain, alias, collection, nullptr,
                             nullptr)) {
    dialog_->insertObjectItem(item, kInvalidItem, false);
    return;
  }
  KivoStatus status;
  KivoString name;
  context_->beginNaryRelationships(domain, alias, status);
  if (status.isOk()) {
    // In recursion mode only steps back to the repeated class (or out of its domain) are offered.
    const KivoString filterDomain = recursionMode_ != 0 ? domain : KivoString();
    const KivoString filterClass = recursionMode_ != 0 ? recursionClassAlias_ : KivoString();
    // N-ary relationships go in as leaves because a path ends at the first one, while the unary
    // ones below can be opened further. replayPath depends on the same distinction.
    while (context_->nextRelationshipTo(name, filterDomain, filterClass))
      dialog_->insertObjectItem(item, name, false);
  } else {
    dialog_->insertObjectItem(item, kInvalidItem, false);
    logSchemaFailure("KivoReplicatorEditor::buildSelectMenu: ", "schema error status: ", status);
  }
  context_->beginUnaryRelationships(domain, alias, status);
  if (status.isOk()) {
    // Tried even if the n-ary list failed, so one unreadable list does not hide the other.
    while (context_->nextRelationship(name, 1))
      dialog_->insertObjectItem(item, name, true);
  } else {
    dialog_->insertObjectItem(item, kInvalidItem, false);
    logSchemaFailure("KivoReplicatorEditor::buildSelectMenu: ", "schema error status: ", status);
  }
}

// Takes the path that takeItemPath left in the context and derives from it the target class, the
// class list, the default name and the operand and sort trees.
void KivoReplicatorEditor::onSelChanged(KivoStatus &status) {
  status = okStatus();
  dialog_->clearClasses();
  KivoString domain;
  KivoString alias;
  int collection = 0;
  KivoRelationshipPath path;
  if (!context_->resolvePath(EditorContext::fromSourceClass, domain, alias, collection, &path,
                             nullptr)) {
    // The empty alias is what makes makeReplicator refuse the dialog until a usable path is
    // selected.
    chosenClassAlias_.clear();
    commandClass_ = KivoClass::undefinedClass();
    KivoStatus clearing;
    context_->setTargetClass(KivoString(), KivoString(), clearing);
    status = KivoStatus(kNoObjectsCode, kMsgLimitPathNoClass);
    return;
  }
  context_->setTargetClass(domain, alias, status);
  if (!status.isOk())
    return;
  KivoStatus finding;
  const KivoClass target = findClass(domain, alias, finding);
  if (finding.isOk() && !(target == commandClass_))
    commandClass_ = target;
  KivoStatus reading;
  context_->beginSubclassRelationships(domain, alias, reading);
  if (reading.isOk()) {
    // In recursion mode the repeated class heads the list even when the path leads elsewhere. With
    // Part repeated and a path reaching Item, the list shows only Part while commandClass_ is
    // Item; makeReplicator later brings the two into line.
    const KivoString first = recursionMode_ != 0 ? recursionClassAlias_ : alias;
    dialog_->addClass(first);
    if (recursionMode_ == 0 || alias == recursionClassAlias_) {
      KivoString subclass;
      while (context_->nextRelationship(subclass, 0))
        dialog_->addClass(subclass);
    }
    chosenClassAlias_ = first;
    dialog_->selectClass(first);
    dialog_->setName(defaultName());
  } else {
    chosenClassAlias_.clear();
  }
  // makeReplicator takes the path from this field, because resetting the sort tree below empties
  // the one in the context.
  path_ = path;
  // The operand and sort trees start at the target class, so they can be refilled only after
  // setTargetClass has succeeded.
  refillOperandTrees();
  ordering_.resetSortTree();
}

// Side 0 is the left tree and side 1 the right, as in expandLeftOperand and expandRightOperand.
void KivoReplicatorEditor::refillOperandTrees() {
  dialog_->clearLeftTree();
  predicate_->invokeSelect(0);
  dialog_->clearRightTree();
  predicate_->invokeSelect(1);
}

bool KivoReplicatorEditor::isObjectName(const KivoString &name) {
  KivoStatus status;
  context_->resetObjects(0, status);
  int collection = 0;
  KivoString objectName;
  KivoString domain;
  KivoString className;
  bool any = false;
  while (context_->nextObject(collection, objectName, domain, className)) {
    any = true;
    if (objectName == name)
      return true;
  }
  // With no objects at all the user is told so, and the name still counts as unused.
  if (!any)
    KivoStatus(kNoObjectsCode, kMsgNoSourceAtSelection).display();
  return false;
}

KivoString KivoReplicatorEditor::defaultName() {
  if (recursionMode_ != 0) {
    // Each nested REPEAT gets a name of its own.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16] = {};
    // The stamp is 14 digits, four for the year and two each for month, day, hour, minute and
    // second, so 16 bytes hold it with its terminator.
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    KivoString name = chosenClassAlias_;
    name += stamp;
    return name;
  }
  // The class alias is preferred, then the relationship. If class Line is repeated over lines and
  // an object called Line is already open, the default is lines. When both are taken the name
  // stays empty, and makeReplicator refuses it until the user types one.
  if (!isObjectName(chosenClassAlias_))
    return chosenClassAlias_;
  if (!isObjectName(lastRelationship_))
    return lastRelationship_;
  return KivoString();
}

void KivoReplicatorEditor::selectClass() {
  // Only the alias and the context's target follow the list here; commandClass_ stays behind until
  // makeReplicator compares it with the list.
  chosenClassAlias_ = dialog_->selectedClass();
  KivoString domain;
  KivoString alias;
  int collection = 0;
  KivoStatus status;
  if (context_->resolvePath(EditorContext::fromSourceClass, domain, alias, collection, nullptr,
                            nullptr))
    context_->setTargetClass(domain, chosenClassAlias_, status);
  else
    status = KivoStatus(kNameCode, kMsgLimitClassUnreachable);
  if (!status.isOk())
    status.display();
  dialog_->setName(defaultName());
}

// With the "is" operator the trees offer sources, starting from the row's first cell; with other
// operators they offer attribute paths from the target class.
void KivoReplicatorEditor::conditionRowSelected(const KivoString &firstCell) {
  if (dialog_->isOperatorIs())
    predicate_->fillSources(firstCell);
  else
    refillOperandTrees();
}

void KivoReplicatorEditor::conditionOperatorChanged() {
  if (dialog_->isOperatorIs())
    predicate_->fillSources(KivoString(kSelf));
  else
    refillOperandTrees();
}

void KivoReplicatorEditor::expandLeftOperand(HTREEITEM item) {
  predicate_->selectAttributePath(item, 0);
}

void KivoReplicatorEditor::expandRightOperand(HTREEITEM item) {
  predicate_->selectAttributePath(item, 1);
}

void KivoReplicatorEditor::leftOperandSelected(HTREEITEM item) {
  // For other operators a selection on the left has no effect on the right side.
  if (!dialog_->isOperatorIs())
    return;
  KivoString text;
  dialog_->getLeftItemText(text, item);
  predicate_->setSource(text);
}

// Builds a command from the dialog, or returns nothing with the reason in status. It also has
// effects: name_ and possibly commandClass_ are updated, and the context's path is overwritten.
// Any nested REPEAT is left out, so callers attach it themselves.
std::optional<Replicator> KivoReplicatorEditor::makeReplicator(KivoStatus &status) {
  context_->clearPath(0);
  name_ = dialog_->getName();
  if (name_.isEmpty()) {
    status = KivoStatus(kNameCode, kMsgRepeatNameEmpty);
    return std::nullopt;
  }
  if (holdsRefusedNameCharacter(name_)) {
    status = KivoStatus(kNameCode, kMsgRepeatNameRefused);
    return std::nullopt;
  }
  if (sourceName_.isEmpty()) {
    status = KivoStatus(kNameCode, kMsgLimitSourceMissing);
    return std::nullopt;
  }
  if (chosenClassAlias_.isEmpty()) {
    status = KivoStatus(kClassCode, kMsgLimitClassMissing);
    return std::nullopt;
  }
  const KivoString listed = dialog_->selectedClass();
  // The user may have picked a subclass since the path was chosen, so the listed alias decides.
  // The new class is looked up in the domain of the old one and stored only once both steps
  // succeed.
  if (listed != commandClass_.getAlias()) {
    const KivoString domain = commandClass_.getDomain().getName();
    context_->setTargetClass(domain, listed, status);
    if (!status.isOk())
      return std::nullopt;
    const KivoClass chosen = findClass(domain, listed, status);
    if (!status.isOk())
      return std::nullopt;
    commandClass_ = chosen;
  }
  KivoString domain;
  KivoString alias;
  int collection = 0;
  if (!context_->resolvePath(EditorContext::fromSourceClass, domain, alias, collection, nullptr,
                             nullptr)) {
    status = KivoStatus(kClassCode, kMsgLimitClassMissing);
    return std::nullopt;
  }
  std::optional<GeneralPredicate> condition;
  std::optional<Ordering> ordering;
  // With the box clear, rows still in the grids are ignored and the command gets no condition or
  // ordering. In recursion mode they count whatever the box says.
  if (dialog_->isConditionsTicked() || recursionMode_ != 0) {
    const std::unique_ptr<Expression> built = predicate_->buildPredicate(status);
    if (!status.isOk())
      return std::nullopt;
    // A null result with an OK status means there are no conditions, which is allowed.
    if (built)
      condition = GeneralPredicate(*built);
    context_->clearPath(0);
    ordering = ordering_.buildOrdering(status);
    if (!status.isOk())
      return std::nullopt;
  }
  status = okStatus();
  return Replicator(name_, dialog_->isQ(), commandClass_, sourceName_, sourceClass_, path_,
                    hasNested_ != 0, condition, ordering, false);
}

void KivoReplicatorEditor::accept() {
  KivoStatus status;
  std::optional<Replicator> built = makeReplicator(status);
  KivoString text;
  if (built) {
    const Replicator *nested = working_.getNested();
    // The nested REPEAT is written only while the conditions box is ticked; otherwise the outer
    // command is encoded alone.
    if (nested != nullptr && dialog_->isConditionsTicked()) {
      built->setNested(*nested);
      text = built->encodeWithNested(status);
    } else {
      text = built->encode(status);
    }
  }
  if (status.isOk() && mode_ == KivoCommandBinding::addsCommand) {
    status = binding_->checkPlacement();
    if (status.isOk()) {
      binding_->insertText(text, status);
      // From here on the command exists in the document, so a later accept replaces it and does
      // not insert another.
      mode_ = KivoCommandBinding::changesCommand;
    }
  } else if (status.isOk()) {
    binding_->replaceText(text, status);
  }
  if (status.isOk())
    dialog_->setSuccess(true);
  else
    status.display();
}

void KivoReplicatorEditor::loadCommand(const KivoString &text, KivoStatus &status) {
  status = okStatus();
  const Replicator decoded(status, text);
  const bool ok = status.isOk();
  if (ok) {
    // A nested REPEAT is loaded through this method too. working_ must then keep the outer
    // command, to which the nested one will be attached.
    if (recursionMode_ == 0) {
      working_ = decoded;
      hasNested_ = decoded.hasNested() ? 1 : 0;
    }
    fillObjectTree(status);
    if (status.isOk())
      selectSource(decoded.getSourceName(), status);
    // An object of the same name may now have another class, and the stored path would then start
    // from the wrong place, so the command is refused.
    if (status.isOk() && !(decoded.getSourceClass() == sourceClass_)) {
      status = KivoStatus(kSourceChangedCode, kMsgCommandClassDiffers,
                          decoded.getSourceClass().getName());
      status.appendMessage(kMsgSourceOfOtherClass, decoded.getSourceName());
    }
    if (status.isOk()) {
      // Set from the command before the replay, so the path is kept even if replayPath finds no
      // matching item and returns early.
      path_ = decoded.getPath();
      replayPath(decoded);
      const KivoString alias = decoded.getClass().getAlias();
      // Follows the replay because selecting the path refills the class list and picks its first
      // entry. The command's own class, and further down its name, then override those defaults.
      dialog_->selectClass(alias);
      chosenClassAlias_ = alias;
      KivoString domain;
      KivoString resolved;
      int collection = 0;
      if (context_->resolvePath(EditorContext::fromSourceClass, domain, resolved, collection,
                                nullptr, nullptr))
        context_->setTargetClass(domain, alias, status);
      else
        status = KivoStatus(kNameCode, kMsgLimitClassUnreachable);
      dialog_->setName(decoded.getName());
    }
  } else {
    status = KivoStatus(status.getCode(), kMsgLimitUndecodable, classFieldOf(text),
                        dialog_->selectedClass());
  }
  dialog_->showConditions(false);
  if (status.isOk() && (decoded.hasCondition() || decoded.hasOrdering())) {
    if (const std::optional<GeneralPredicate> condition = decoded.getCondition()) {
      predicate_->loadPredicate(*condition);
      dialog_->selectCondition(0);
    }
    if (const std::optional<Ordering> ordering = decoded.getOrdering()) {
      ordering_.loadOrdering(*ordering);
      dialog_->orderingGrid().selectRow(0);
    }
    dialog_->showConditions(true);
  }
  dialog_->setRecursionText(KivoString());
  // The box is ticked even without conditions or ordering, because accept drops the nested REPEAT
  // when it is clear.
  if (ok && recursionMode_ == 0 && decoded.getNested() != nullptr) {
    dialog_->setRecursionText(recursionText(*decoded.getNested()));
    dialog_->showConditions(true);
  }
  dialog_->setQ(decoded.isKindQ());
}

// Opens the tree along the command's path and selects its last step, which chooses it as if
// the user had.
void KivoReplicatorEditor::replayPath(const Replicator &command) {
  HTREEITEM item = dialog_->findObjectItem(0, command.getSourceName());
  if (item == 0)
    return;
  // Children are put into the tree only when their parent is expanded, so each level must be
  // opened before the next name is searched for.
  dialog_->expandObjectItem(item);
  const KivoRelationshipPath path = command.getPath();
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    // Superclass links have no tree item. For customer (unary), a superclass link and orders
    // (n-ary), customer is found and opened, the link is passed over, and orders is selected,
    // which ends the walk.
    if (relationship.getKind() == SUPERCLASS_LINK)
      continue;
    const HTREEITEM child = dialog_->findObjectItem(item, relationship.getAlias());
    if (child == 0)
      return;
    item = child;
    if (relationship.getKind() == UNARY_RELATIONSHIP) {
      dialog_->expandObjectItem(item);
    } else {
      dialog_->selectObjectItem(item);
      return;
    }
  }
}

void KivoReplicatorEditor::clearGrids() {
  dialog_->clearConditionGrid();
  dialog_->orderingGrid().deleteAllRows();
}

void KivoReplicatorEditor::beginRecursion() {
  // Set before makeReplicator so that the outer command keeps its conditions and ordering even if
  // the box is clear.
  recursionMode_ = 1;
  KivoStatus status;
  std::optional<Replicator> outer = makeReplicator(status);
  if (!outer) {
    status.display();
    return;
  }
  // makeReplicator knows nothing of an earlier nested REPEAT, so it is carried over before
  // working_ is replaced.
  if (const Replicator *nested = working_.getNested())
    outer->setNested(*nested);
  working_ = *outer;
  // Only now, when the outer rows are safely in working_, can the grids be emptied for the nested
  // command.
  clearGrids();
  // Needed before anything is loaded, since filling the tree and the class list in recursion mode
  // filters by this alias.
  recursionClassAlias_ = working_.getClass().getAlias();
  recursionRecord_ = std::make_unique<KivoCurrentObject>(
      KivoCurrentObject{1, working_.getName(), working_.getSourceClass().getDomain().getName(),
                        recursionClassAlias_});
  // The outer REPEAT joins the context's objects under its own name and becomes the source of the
  // nested one. The editor owns the record, so it must outlive its use there; reload and the
  // destructor withdraw it.
  context_->setExtraObject(recursionRecord_.get());
  if (const Replicator *nested = working_.getNested()) {
    const KivoString text = nested->encode(status);
    if (status.isOk())
      loadCommand(text, status);
  } else {
    resetDialog(status);
  }
  dialog_->showConditions(true);
  if (!status.isOk())
    status.display();
}

// The outer REPEAT is loaded again with the recursion record withdrawn, so that its object
// tree lists only the objects around it.
void KivoReplicatorEditor::reload(const KivoString &text) {
  context_->setExtraObject(nullptr);
  KivoStatus status;
  loadCommand(text, status);
  if (!status.isOk())
    status.display();
}

void KivoReplicatorEditor::acceptRecursion() {
  KivoStatus status;
  std::optional<Replicator> nested = makeReplicator(status);
  // Cleared between the two steps on purpose: makeReplicator has to run in recursion mode to take
  // the grids, and loadCommand outside it to accept the text as the outer command.
  recursionMode_ = 0;
  if (!nested) {
    status.display();
    return;
  }
  clearGrids();
  working_.setNested(*nested);
  const KivoString text = working_.encodeWithNested(status);
  if (!status.isOk()) {
    status.display();
    return;
  }
  reload(text);
}

void KivoReplicatorEditor::cancelRecursion() {
  recursionMode_ = 0;
  clearGrids();
  KivoStatus status;
  // working_ still holds the outer command with the nested one it had on entry, so encoding it
  // discards whatever was changed in recursion mode.
  const KivoString text = working_.encodeWithNested(status);
  if (!status.isOk()) {
    status.display();
    return;
  }
  reload(text);
}

void KivoReplicatorEditor::removeRecursion() {
  recursionMode_ = 0;
  clearGrids();
  KivoStatus status;
  // Plain encode leaves the nested REPEAT out, and decoding that text gives a working_ without it.
  const KivoString text = working_.encode(status);
  if (!status.isOk()) {
    status.display();
    return;
  }
  working_ = Replicator(status, text);
  reload(text);
}

void KivoReplicatorEditor::showHelp() { showRepeatHelp(); }

void installRepeatEditor() {
  // Each call gets its own editor, which lives only as long as the dialog, and reports true only
  // when the dialog ended with OK.
  commandEditors().editRepeat = [](CWnd *parent) {
    KivoReplicatorEditor editor(parent);
    return editor.run() == 1;
  };
}
