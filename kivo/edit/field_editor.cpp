/*
 * Drives the DISPLAY dialog by keeping the tree, the context's path of names and the current
 * modifier in step. Opening the dialog lists the sources and then either loads the command at the
 * selection or chooses a first attribute. Tree notices set the context's source and path, and that
 * path decides which children a branch gets and which attribute is chosen. The value type of the
 * attribute fixes both the dialog mode and the modifier class, and the two must agree when OK
 * reads the controls. OK resolves the path again, copies the controls into the modifier, encodes
 * the command and hands it to the binding.
 */
#include "kivo/edit/field_editor.h"

#include "kivo/command/display_modifiers.h"
#include "kivo/command/field.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/edit/command_editors.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/elements/picture_units.h"
#include "kivo/word/services/template_checks.h"

#include <iostream>

using host::ui::HTREEITEM;

namespace {

// A schema failure with this code closes the dialog without a message; other codes are displayed
// first.
constexpr int kDynamicSchemaSilentCode = 64;
// Shared by three failures: no source at the selection, an empty command text, and a command path
// that does not resolve.
constexpr int kNoSourceCode = 42;
constexpr int kSourceNotOpenCode = 27;
constexpr int kClassDiffersCode = 29;
constexpr int kUnreadableCode = 35;
constexpr int kNoAttributeCode = 37;
constexpr int kUnresolvedOnOKCode = 40;
constexpr int kModifierMismatchCode = 44;
constexpr int kBadValueCode = 33;

// The dialog mode of each value type the editor offers and the modifier that belongs to it. File
// names, free texts and undefined values have no row: a DISPLAY does not show them.
struct ModeRow {
  int mode;
  KivoClassId modifierClass;
  // A plain function pointer, so the lambdas stored here cannot capture anything. Each call makes
  // a new modifier that the caller owns.
  std::unique_ptr<Modifier> (*makeDefault)();
};

// An empty result also serves as the filter for types: fillBranch leaves such attributes out of
// the tree, loadCommand refuses them and selectAttribute ignores them.
std::optional<ModeRow> modeRowOf(int valueType) {
  switch (valueType) {
  case STRING:
    return ModeRow{KivoFieldDialog::stringMode, StringModifier::classTypeId(),
                   []() -> std::unique_ptr<Modifier> {
                     return std::make_unique<StringModifier>(CASE_UNCHANGED, 0, 1);
                   }};
  case GRAPHIC:
    return ModeRow{KivoFieldDialog::graphicMode, GraphicModifier::classTypeId(),
                   []() -> std::unique_ptr<Modifier> {
                     return std::make_unique<GraphicModifier>(0, CASE_UNCHANGED);
                   }};
  case NUMBER:
    return ModeRow{KivoFieldDialog::numberMode, NumberModifier::classTypeId(),
                   []() -> std::unique_ptr<Modifier> {
                     return std::make_unique<NumberModifier>(NUMBER_INTEGER, CASE_UNCHANGED);
                   }};
  case BOOLEAN:
    return ModeRow{KivoFieldDialog::booleanMode, BooleanModifier::classTypeId(),
                   []() -> std::unique_ptr<Modifier> {
                     return std::make_unique<BooleanModifier>(CASE_UNCHANGED);
                   }};
  default:
    return std::nullopt;
  }
}

// The modifier class of each dialog mode, in mode order.
KivoClassId modifierClassOfMode(int mode) {
  // Must pair modes and classes as modeRowOf does; if they differ, getModifierValues refuses every
  // OK in that mode with a mismatch.
  switch (mode) {
  case KivoFieldDialog::graphicMode:
    return GraphicModifier::classTypeId();
  case KivoFieldDialog::numberMode:
    return NumberModifier::classTypeId();
  case KivoFieldDialog::booleanMode:
    return BooleanModifier::classTypeId();
  default:
    return StringModifier::classTypeId();
  }
}

// Callers hand resolvePath a fresh attribute and test it here, because a path can resolve and
// still end at a class.
bool isDefined(const KivoAttribute &attribute) { return !attribute.getName().isEmpty(); }

} // namespace

bool displaysValueType(int valueType) { return modeRowOf(valueType).has_value(); }

// The dialog receives a reference to an editor whose later members, among them context_ and
// modifier_, do not exist yet. Its constructor may keep the reference but must not call back
// through it. The same holds for its destructor, since dialog_ is destroyed after those members.
KivoFieldEditor::KivoFieldEditor(host::ui::CWnd *parent)
    : dialog_(std::make_unique<KivoFieldDialog>(*this, usesCompanionTemplate(), parent)),
      context_(std::make_unique<EditorContext>()),
      modifier_(std::make_unique<StringModifier>(CASE_UNCHANGED, 0, 1)) {
  dialog_->setTitleId(kMsgDisplayTitle);
}

KivoFieldEditor::~KivoFieldEditor() = default;

// Any result but IDOK counts as not accepted, a dialog that could not be opened included.
bool KivoFieldEditor::run() { return dialog_->DoModal() == host::ui::IDOK; }

// Creates binding_, which is null until the dialog opens, so nothing that uses the binding may run
// earlier.
void KivoFieldEditor::initDialog() {
  binding_ = std::make_unique<KivoFieldBinding>();
  KivoStatus status;
  const int mode = binding_->getMode(status);
  context_->getDynamicSchema(status);
  if (!status.isOk()) {
    if (status.getCode() != kDynamicSchemaSilentCode)
      status.display();
    dialog_->endDialog(host::ui::IDCANCEL);
    return;
  }
  // Must come before loadCommand, because showPath looks for the source's item in the tree that
  // this fills.
  resetContext(status);
  if (!status.isOk()) {
    status.display();
    dialog_->endDialog(host::ui::IDCANCEL);
    return;
  }
  if (mode == KivoCommandBinding::changesCommand) {
    KivoString text;
    binding_->getText(text);
    loadCommand(text, status);
    if (!status.isOk()) {
      status.display();
      if (!askYesNo(kMsgStartAfreshQuestion)) {
        dialog_->endDialog(host::ui::IDCANCEL);
        return;
      }
      // Drops whatever the failed load had already set, such as the source, attribute or path. The
      // failure has been shown, and resetContext replaces it with its own result, which is checked
      // below.
      resetContext(status);
    }
  } else {
    // Zero stands for the chosen source's item. The path is empty at this point, so the children
    // are those of the source class, and they must exist before one can be selected.
    fillBranch(0);
    // Normally the source's first attribute: the selection notice chooses it.
    dialog_->selectFirstChild(sourceName_);
  }
  if (!status.isOk()) {
    status.display();
    dialog_->endDialog(host::ui::IDCANCEL);
  }
}

// If the sources cannot be listed, it returns before touching the path, attribute and modifier.
void KivoFieldEditor::resetContext(KivoStatus &status) {
  status = okStatus();
  context_->clearPath(0);
  fillSources(status);
  if (!status.isOk())
    return;
  path_.Clear();
  attribute_ = KivoAttribute();
  resetModifier();
}

// Modifier and dialog mode change together, here both to string, so that OK finds a matching pair.
// Forgetting loaded_ keeps options of an earlier command from being written back.
void KivoFieldEditor::resetModifier() {
  modifier_ = std::make_unique<StringModifier>(CASE_UNCHANGED, 0, 1);
  loaded_.reset();
  dialog_->setMode(KivoFieldDialog::stringMode);
}

void KivoFieldEditor::fillSources(KivoStatus &status) {
  context_->resetObjects(1, status);
  if (!status.isOk())
    return;
  std::vector<KivoString> names;
  int isCollection = 0;
  KivoString name, domainName, className;
  while (context_->nextObject(isCollection, name, domainName, className))
    names.push_back(name);
  // Tested before the tree is cleared, so a selection without sources leaves the old items in
  // place.
  if (names.empty()) {
    status = KivoStatus(kNoSourceCode, kMsgNoSourceAtSelection);
    return;
  }
  dialog_->clearTree();
  for (const KivoString &source : names)
    dialog_->insertSource(source);
  selectSource(names.front(), status);
}

// Searches the open objects from the start and takes the first with that name. On success the
// context's source class, sourceName_ and sourceClass_ all describe the same source.
void KivoFieldEditor::selectSource(const KivoString &name, KivoStatus &status) {
  context_->resetObjects(1, status);
  bool found = false;
  int isCollection = 0;
  KivoString objectName, domainName, className;
  while (status.isOk() && context_->nextObject(isCollection, objectName, domainName, className)) {
    if (objectName != name)
      continue;
    found = true;
    context_->setSourceClass(domainName, className, status);
    if (status.isOk()) {
      const KivoDomain domain(domainName, status);
      sourceClass_ = KivoClass(domain, className, status);
    }
    break;
  }
  if (found && status.isOk()) {
    sourceName_ = name;
    return;
  }
  // Replaces any earlier failure, so an unknown name and a class that could not be set are
  // reported alike. The source is then cleared in the editor and in the context, so neither keeps
  // half of it.
  status = KivoStatus(kSourceNotOpenCode, kMsgSourceNotOpen, name);
  sourceName_.clear();
  sourceClass_ = KivoClass();
  // A separate status, so that clearing the context cannot overwrite the failure returned to the
  // caller.
  KivoStatus reset;
  context_->setSourceClass(KivoString(), KivoString(), reset);
}

// Lists the class that the context's path leads to, not one derived from the item. Callers must
// therefore set the path to the item first, as followItem and showPath do.
void KivoFieldEditor::fillBranch(HTREEITEM item) {
  if (item == 0)
    item = dialog_->findItem(0, sourceName_);
  // An item that has children was filled before; filling it again would list every attribute
  // twice.
  if (item == 0 || dialog_->hasChildItems(item))
    return;
  KivoString domainName, classAlias;
  int isCollection = 0;
  // A path that ends at an attribute names no class to list.
  if (!context_->resolvePath(EditorContext::fromSourceClass, domainName, classAlias, isCollection,
                             nullptr, nullptr) ||
      domainName.isEmpty()) {
    // This leaf also counts as a child, so later expansions do not try to fill the item again.
    dialog_->insertLeaf(item, KivoString("Invalid"));
    return;
  }
  KivoStatus status;
  context_->beginAttributes(domainName, classAlias, status);
  KivoString alias;
  int type = 0;
  while (context_->nextAttribute(alias, type))
    if (modeRowOf(type))
      dialog_->insertLeaf(item, alias);
  context_->beginUnaryRelationships(domainName, classAlias, status);
  while (context_->nextRelationship(alias, 0))
    dialog_->insertBranch(item, alias);
}

void KivoFieldEditor::followItem(HTREEITEM item) {
  KivoStatus status;
  selectSource(dialog_->rootText(item), status);
  if (!status.isOk())
    status.display();
  std::vector<KivoString> names;
  dialog_->getItemPath(names, item);
  context_->clearPath(0);
  // Starts at 1 because the first name is the root, the source itself. For the names A, b, c the
  // source is A and the path becomes b, c.
  for (std::size_t at = 1; at < names.size(); ++at)
    context_->appendPathName(names[at]);
}

void KivoFieldEditor::onItemExpanding(HTREEITEM item) {
  // The path must point at the item before fillBranch reads it.
  followItem(item);
  fillBranch(item);
}

// When the item is a relationship, the source and path follow it, but the attribute, modifier and
// dialog mode stay as they were.
void KivoFieldEditor::onSelChanged(HTREEITEM leaf) {
  followItem(leaf);
  // The controls start afresh: what a loaded command showed in them is gone.
  loaded_.reset();
  KivoString text, type;
  int isCollection = 0;
  KivoAttribute attribute;
  if (context_->resolvePath(EditorContext::fromSourceClass, text, type, isCollection, nullptr,
                            &attribute) &&
      isDefined(attribute)) {
    attribute_ = attribute;
    selectAttribute(true);
  }
}

void KivoFieldEditor::selectAttribute(bool replace) {
  const std::optional<ModeRow> row = modeRowOf(attribute_.getType());
  if (!row) {
    std::cout << "KivoFieldEditor::selectAttribute: unknown type" << std::endl;
    return;
  }
  // Moving between attributes of the same kind keeps the modifier object; going from a string to a
  // number replaces it with a default NumberModifier. A load passes false because it installs the
  // command's own modifier afterwards.
  if (replace && modifier_->typeId() != row->modifierClass)
    modifier_ = row->makeDefault();
  dialog_->setMode(row->mode);
}

void KivoFieldEditor::loadCommand(const KivoString &text, KivoStatus &status) {
  if (text.isEmpty()) {
    status = KivoStatus(kNoSourceCode, kMsgCommandTextEmpty);
    return;
  }
  const Field command(status, text);
  if (!status.isOk()) {
    status = KivoStatus(kUnreadableCode, kMsgCommandUnreadable);
    return;
  }
  selectSource(command.getSourceName(), status);
  if (!status.isOk())
    return;
  // Compares with the class selectSource has just stored: a source of the same name may be open
  // with another class.
  if (command.getClass() != sourceClass_) {
    status = KivoStatus(kClassDiffersCode, kMsgCommandClassDiffers, command.getClass().getName());
    status.appendMessage(KivoString(" "));
    status.appendMessage(kMsgSourceOfOtherClass, sourceName_);
    return;
  }
  attribute_ = command.getAttribute();
  if (!isDefined(attribute_)) {
    status = KivoStatus(kNoAttributeCode, kMsgCommandWithoutAttribute);
    return;
  }
  if (!modeRowOf(attribute_.getType())) {
    status = KivoStatus(kNoAttributeCode, kMsgAttributeNotDisplayable, attribute_.getAlias());
    return;
  }
  path_ = command.getPath();
  context_->clearPath(0);
  // The tree offers unary relationships only, so only those steps are named in the path.
  for (QX_TSingleListIterator<KivoRelationship> step(path_); !step.IsDone(); step.Next())
    if (step.CurrentItem()->getKind() == UNARY_RELATIONSHIP)
      context_->appendPathName(step.CurrentItem()->getAlias());
  context_->appendPathName(attribute_.getAlias());
  KivoString resolvedText, resolvedType;
  int isCollection = 0;
  // Checks the path before the tree is touched, so a command that no longer fits the schema opens
  // no branches.
  if (!context_->resolvePath(EditorContext::fromSourceClass, resolvedText, resolvedType,
                             isCollection, nullptr, nullptr)) {
    status = KivoStatus(kNoSourceCode, kMsgCommandPathUnresolved);
    return;
  }
  showPath();
  selectAttribute(false);
  // Must follow showPath, whose selection notice can replace modifier_ and clears loaded_. It is a
  // clone because the command owns the original and ends with this method.
  modifier_.reset(command.getModifier()->getModifier()->clone());
  // Comes last, since setMode resets the controls that this fills.
  setModifierValues();
}

// Branches are filled on demand, so each level is filled before its child is looked up, and the
// context's path grows along with the item. A relationship not found in the tree ends the walk
// without a selection.
void KivoFieldEditor::showPath() {
  HTREEITEM item = dialog_->findItem(0, sourceName_);
  context_->clearPath(0);
  for (QX_TSingleListIterator<KivoRelationship> step(path_); !step.IsDone() && item != 0;
       step.Next()) {
    const KivoRelationship &relationship = *step.CurrentItem();
    if (relationship.getKind() != UNARY_RELATIONSHIP)
      continue;
    fillBranch(item);
    dialog_->expandItem(item);
    item = dialog_->findChildItem(item, relationship.getAlias());
    context_->appendPathName(relationship.getAlias());
  }
  if (item == 0)
    return;
  fillBranch(item);
  dialog_->expandItem(item);
  // Completes the path here too, so that OK can resolve the attribute even if the tree has no leaf
  // for it.
  context_->appendPathName(attribute_.getAlias());
  // The selection notice that follows chooses the attribute again, before its modifier is shown.
  if (const HTREEITEM leaf = dialog_->findChildItem(item, attribute_.getAlias()))
    dialog_->selectItem(leaf);
}

void KivoFieldEditor::setModifierValues() {
  KivoFieldDialog &dialog = *dialog_;
  const KivoClassId kind = modifier_->typeId();
  if (kind == GraphicModifier::classTypeId()) {
    dialog.setGraphicMode(modifier_->getGraphicMode());
    // The picture's size is kept by the binding, not the modifier, and is converted to the user's
    // measurement unit for display.
    const KivoGraphicSize size =
        sizeInMeasurementUnit(binding_->getGraphicSize(), getMeasurementUnitName());
    dialog.setWidthText(floatToString(size.getWidth()));
    dialog.setHeightText(floatToString(size.getHeight()));
    return;
  }
  if (kind == StringModifier::classTypeId()) {
    dialog.setOption1(modifier_->getPunctuation());
    dialog.setOption2(modifier_->getSpacing());
  } else if (kind != NumberModifier::classTypeId() && kind != BooleanModifier::classTypeId()) {
    std::cout << "KivoFieldEditor::setModifierValues: Unknown modifier found" << std::endl;
    return;
  }
  dialog.setCase(modifier_->getCase());
  dialog.setDisplayFlags(modifier_->getFlags());
  dialog.setModifierText(modifier_->getText());
  // Reads flags and text back from the dialog after setting them, because the template in use may
  // not show all of them. getCommonValues compares against these shown values.
  loaded_ = LoadedOptions{modifier_->getFlags(), modifier_->getText(), dialog.getDisplayFlags(),
                          dialog.getModifierText()};
}

void KivoFieldEditor::getModifierValues(KivoStatus &status) {
  KivoFieldDialog &dialog = *dialog_;
  const int mode = dialog.getMode();
  // The setters below are meant for the modifier class of the mode, so a mismatch stops before any
  // value is stored.
  if (modifier_->typeId() != modifierClassOfMode(mode)) {
    status = KivoStatus(kModifierMismatchCode, kMsgModifierKindMismatch);
    return;
  }
  status = okStatus();
  switch (mode) {
  case KivoFieldDialog::graphicMode: {
    modifier_->setGraphicMode(dialog.getGraphicMode());
    bool ok = false;
    const float width = parseDecimal(dialog.getWidthText(), ok);
    // Written as a negation so that a NaN is refused along with zero and negative numbers.
    if (!ok || !(width > 0)) {
      status = KivoStatus(kBadValueCode, kMsgPictureWidthInvalid);
      return;
    }
    const float height = parseDecimal(dialog.getHeightText(), ok);
    if (!ok || !(height > 0)) {
      status = KivoStatus(kBadValueCode, kMsgPictureHeightInvalid);
      return;
    }
    // The unit code comes from the same measurement unit setModifierValues used for display, so an
    // unchanged number keeps its meaning.
    binding_->setGraphicSize(
        KivoGraphicSize(width, height, unitsCodeOfMeasurementUnit(getMeasurementUnitName())));
    return;
  }
  case KivoFieldDialog::stringMode:
    modifier_->setPunctuation(dialog.getOption1());
    modifier_->setSpacing(dialog.getOption2());
    break;
  default:
    break;
  }
  getCommonValues();
}

void KivoFieldEditor::getCommonValues() {
  KivoFieldDialog &dialog = *dialog_;
  modifier_->setCase(dialog.getCase());
  int flags = dialog.getDisplayFlags();
  // Unchanged controls give back the loaded flags. If a command had flags 24 and the dialog showed
  // them as 0, a reading of 0 stores 24 again, while any other reading is taken as the user's
  // choice.
  if (loaded_ && flags == loaded_->shownFlags)
    flags = loaded_->flags;
  KivoString text = dialog.getModifierText();
  if (loaded_ && text == loaded_->shownText) {
    text = loaded_->text;
  } else {
    // A text equal to domain name, slash and source name is stored as empty: for domain D and
    // source s, that is D/s. A loaded text the user left alone skips this test and is kept even if
    // it has that form.
    KivoString companionDefault =
        sourceClass_.isNull() ? KivoString() : sourceClass_.getDomain().getName();
    companionDefault += '/';
    companionDefault += std::string_view(sourceName_);
    if (text == companionDefault)
      text.clear();
  }
  modifier_->setFlags(flags);
  modifier_->setText(text);
  binding_->setTextKind();
}

// Looks at the text only if the flags carry one. An empty text or one of two or more characters
// passes, and a single character needs the user's consent. A refusal returns false with the status
// still ok, which onOK relies on to stay quiet.
bool KivoFieldEditor::acceptModifierText(KivoStatus &status) {
  if (!flagsCarryText(modifier_->getFlags()))
    return true;
  const KivoString text = modifier_->getText();
  // The stored form ends the modifier at a colon, and a reader drops a one-character text.
  if (text.find(":") >= 0) {
    status = KivoStatus(kBadValueCode, kMsgModifierTextColon);
    return false;
  }
  return text.length() != 1 || askYesNo(kMsgModifierTextTooShort);
}

// Each early return skips setAccepted, so the dialog stays open for a correction.
void KivoFieldEditor::onOK() {
  KivoStatus status;
  KivoString text, type;
  int isCollection = 0;
  KivoRelationshipPath relationships;
  KivoAttribute attribute;
  if (!context_->resolvePath(EditorContext::fromSourceClass, text, type, isCollection,
                             &relationships, &attribute) ||
      !isDefined(attribute)) {
    KivoStatus(kUnresolvedOnOKCode, kMsgNoAttributeChosen).display();
    return;
  }
  getModifierValues(status);
  if (!status.isOk() || !acceptModifierText(status)) {
    // A text the user chose to change instead of losing leaves nothing to show.
    if (!status.isOk())
      status.display();
    return;
  }
  // Uses the attribute and relationships just resolved from the context, not attribute_ and path_,
  // which may still hold those of a loaded command.
  const Field command(sourceName_, sourceClass_, attribute, relationships, *modifier_,
                      std::nullopt);
  const KivoString stored = command.encode(status);
  // The document is touched only if encoding succeeded; the binding's mode then decides between
  // inserting and replacing.
  if (status.isOk()) {
    if (binding_->getMode(status) == KivoCommandBinding::addsCommand)
      binding_->insertText(stored, status);
    else
      binding_->replaceText(stored, status);
  }
  if (!status.isOk()) {
    status.display();
    return;
  }
  dialog_->setAccepted();
}

void KivoFieldEditor::onHelp() { showDisplayHelp(); }

void installDisplayEditor() {
  commandEditors().editDisplay = [](host::ui::CWnd *parent) {
    // A new editor for each call, so no choices carry over from one dialog to the next.
    KivoFieldEditor editor(parent);
    return editor.run();
  };
}
