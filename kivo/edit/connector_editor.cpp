/*
 * Runs the OPEN editor dialog: it fills the tree of domains and connector classes, turns a
 * selected class into grid rows, and turns the rows back into a command on OK. A command being
 * changed is decoded into name_, class_ and arguments_, and classSelected compares the tree
 * selection with these to choose between stored values and blank rows. Object names and paths come
 * from context_, whose begin calls must precede the matching next calls. onOK pairs rows with
 * constructor attributes by position, so both loaders must add rows in that same order.
 */
#include "kivo/edit/connector_editor.h"

#include "kivo/command/attribute_primary.h"
#include "kivo/command/constant_primary.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/command_name_rule.h"
#include "kivo/edit/editor_item_names.h"
#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/string_arrays.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/generation_services.h"
#include "kivo/word/automation/active_document_facade.h"

using namespace host::ui;

namespace {

constexpr int kNameCode = 27;
constexpr int kBindingCode = 28;
constexpr int kUndecodableCode = 35;
constexpr int kLoadedArgumentCode = 38;
constexpr int kExtraRowCode = 52;
// Failures of the dynamic schema that the editor does not show: a cancelled repository login
// and a document without commands.
constexpr int kCancelledLoginCode = 64;
constexpr int kNoCommandCode = 12;
// What joins the two parts of the first argument of the extra domain.
constexpr std::string_view kExtraJoin = "::";

// A primary without an operand counts as not constant, and loadCommandArguments then treats it as
// an attribute path. The null test must come first because typeId is called through the operand.
bool isConstant(const GeneralPrimary &value) {
  return value.getOperand() != nullptr &&
         value.getOperand()->typeId() == ConstantPrimary::classTypeId();
}

} // namespace

KivoConnectorEditor::KivoConnectorEditor(int mode, CWnd *parent)
    : dialog_(std::make_unique<KivoConnectorDialog>(*this, mode, parent)),
      context_(std::make_unique<EditorContext>()), mode_(mode) {
  dialog_->setTitle("OPEN Command");
}

KivoConnectorEditor::~KivoConnectorEditor() = default;

// Relative file names are browsed and written against the edited document's folder while the
// dialog is open.
bool KivoConnectorEditor::run() {
  const KivoString previous = getCurrentDocumentName();
  setCurrentDocumentName(getActiveDocumentFullName());
  const bool confirmed = dialog_->DoModal() == IDOK;
  setCurrentDocumentName(previous);
  return confirmed;
}

// Both calls are needed: the dialog keeps its own result, and IDCANCEL is what makes run return
// false.
void KivoConnectorEditor::cancelDialog() {
  dialog_->setResult(false);
  dialog_->endDialog(IDCANCEL);
}

// The domain is recognised by its text in the message resources, so the caller has to pass the
// text in the form the tree shows. onOK also tries the domain's name.
bool KivoConnectorEditor::isExtraDomain(const KivoString &domainText) const {
  return domainText == loadString(kMsgExtraDomainName);
}

void KivoConnectorEditor::startEditing() {
  binding_ = std::make_unique<KivoConnectorBinding>();
  KivoStatus status;
  const int bindingMode = binding_->load(status);
  fillDomainTree(status);
  if (!status.isOk()) {
    status.display();
    cancelDialog();
    return;
  }
  // Only a command being changed is loaded; a new one starts from an empty tree selection.
  if (bindingMode != KivoCommandBinding::changesCommand)
    return;
  KivoString text = commandText_;
  // A stored form given by the caller wins over the command at the selection, which is read only
  // when there is none.
  if (text.isEmpty())
    binding_->getText(text);
  KivoStatus decoding;
  // This trial decoding serves only the prompt modes: a command without arguments has nothing to
  // ask, so the dialog closes and run returns false. Text that cannot be decoded passes through
  // here, and loadCommand reports it.
  const Connector command(decoding, text);
  const bool prompt =
      mode_ == KivoConnectorDialog::kPrompt || mode_ == KivoConnectorDialog::kPromptWithoutCancel;
  if (decoding.isOk() && prompt && command.getArguments().IsEmpty()) {
    cancelDialog();
    return;
  }
  loadCommand(text, status);
  if (!status.isOk()) {
    status.display();
    if (!askYesNo(kMsgOpenLoadRestartQuestion)) {
      cancelDialog();
      return;
    }
    // With an empty name classSelected no longer matches the stored command, so the selection
    // below shows blank rows and does not run into the arguments that just failed to load.
    name_.clear();
    // resetObjects sets the status to ok before it works, so the load failure ends here and the
    // test at the end of this method sees only the result of the refill.
    fillDomainTree(status);
    if (status.isOk()) {
      // The selection fills the grid from the first class through classSelected.
      dialog_->selectDomainClass(KivoString(), KivoString());
    }
  }
  if (!status.isOk())
    cancelDialog();
}

// Relists the objects at the selection first and leaves the old tree standing if that fails.
// Domain and class lookups use statuses of their own, so an entry that cannot be looked up is left
// out while the others are still listed. The class pass can run inside the domain pass because the
// context keeps a separate cursor for each.
void KivoConnectorEditor::fillDomainTree(KivoStatus &status) {
  name_.clear();
  dialog_->setName(KivoString());
  context_->resetObjects(1, status);
  if (!status.isOk()) {
    status.display();
    dialog_->setResult(false);
    return;
  }
  dialog_->clearDomainTree();
  context_->beginDomains();
  for (KivoString domainName; context_->nextDomain(domainName);) {
    KivoStatus lookup;
    const KivoDomain domain(domainName, lookup);
    if (!lookup.isOk())
      continue;
    const HTREEITEM branch = dialog_->addDomainItem(domain.getAlias());
    KivoStatus listing;
    context_->beginClasses(domainName, listing);
    for (KivoString alias; listing.isOk() && context_->nextClass(alias);) {
      KivoStatus classLookup;
      const KivoClass candidate(domain, alias, classLookup);
      if (classLookup.isOk() && candidate.isConnector())
        dialog_->addClassItem(branch, alias);
    }
  }
}

// The members must be set before the tree selection, since selecting a class reaches
// classSelected, which compares the item with name_ and class_. Undecodable text returns before
// any member changes, with the decoder's own status replaced by one general message.
void KivoConnectorEditor::loadCommand(const KivoString &text, KivoStatus &status) {
  status = okStatus();
  const Connector command(status, text);
  if (!status.isOk()) {
    status = KivoStatus(kUndecodableCode, kMsgCommandUnreadable);
    return;
  }
  name_ = command.getName();
  class_ = command.getClass();
  arguments_ = command.getArguments();
  dialog_->setName(name_);
  dialog_->selectDomainClass(class_.getDomain().getAlias(), class_.getAlias());
  // The selection may have filled the grid already, but classSelected only displays its failure.
  // Loading again deletes those rows first, so none is doubled, and hands the failure to
  // startEditing, which offers the restart.
  loadCommandArguments(status);
  dialog_->setName(name_);
}

void KivoConnectorEditor::classSelected(HTREEITEM item) {
  selectedItem_ = item;
  KivoStatus status;
  // Domain and class are compared by their displayed aliases. A user who tries another class and
  // then returns to the command's own gets the stored values back, as arguments_ is not changed by
  // browsing.
  if (!name_.isEmpty() && dialog_->domainTextOf(item) == class_.getDomain().getAlias() &&
      dialog_->itemText(item) == class_.getAlias())
    loadCommandArguments(status);
  else
    loadClassArguments(item, status);
  if (!status.isOk())
    status.display();
  refreshValueTree();
}

// Fills the grid with one blank row for each constructor attribute of the class. The item's text
// is first sought among the classes of its domain, so an item that is not a class, or a domain
// that cannot be listed, gives an empty grid and an ok status.
void KivoConnectorEditor::loadClassArguments(HTREEITEM item, KivoStatus &status) {
  dialog_->deleteGridRows();
  status = okStatus();
  const KivoString domainText = dialog_->domainTextOf(item);
  const KivoString classText = dialog_->itemText(item);
  context_->beginClasses(domainText, status);
  bool found = false;
  for (KivoString alias; !found && context_->nextClass(alias);)
    found = alias == classText;
  if (!found) {
    status = okStatus();
    return;
  }
  context_->beginConstructorAttributes(domainText, classText, status);
  int row = 0;
  KivoString owner, name, alias;
  for (int kind = 0; context_->nextConstructorAttribute(owner, name, alias, kind);) {
    // The extra domain shows its first argument as two rows. With two constructor attributes the
    // grid has three rows: server, attribute 0, attribute 1. onOK joins the first two again.
    if (row == 0 && isExtraDomain(domainText))
      dialog_->addGridRow(row++, loadString(kMsgExtraDomainServer), KivoString(), kind);
    dialog_->addGridRow(row++, alias, KivoString(), kind);
  }
  // A failed class lookup has been logged by the context and produced no rows, so it does not
  // reach the user as a message.
  status = okStatus();
  dialog_->fitGridColumns();
}

// Rebuilds the rows from arguments_: a constant becomes a typed value, and other values must be a
// path, written as object name, relationship aliases and attribute alias. The first argument that
// fits neither form sets the status and ends the loop, and the rows added before it stay in the
// grid.
void KivoConnectorEditor::loadCommandArguments(KivoStatus &status) {
  dialog_->deleteGridRows();
  status = okStatus();
  const KivoString separator = KivoSchemaTreeCtrl::pathSeparator();
  const bool extraDomain = isExtraDomain(class_.getDomain().getAlias());
  int row = 0;
  for (std::uint32_t index = 0; index < arguments_.Length() && status.isOk(); ++index) {
    const Assignment &argument = arguments_[index];
    const KivoAttribute attribute = argument.getAttribute();
    const GeneralPrimary value = argument.getValue();
    if (isConstant(value)) {
      if (!value.hasValue()) {
        status = KivoStatus(kLoadedArgumentCode, kMsgOpenArgumentMismatch);
        break;
      }
      std::string text = value.getValue().getText().str();
      // The extra domain's first argument is two values joined by "::", split at the first.
      if (index == 0 && extraDomain &&
          attribute.getAlias() == loadString(kMsgExtraDomainDocument)) {
        std::string server;
        // For example, "a::b::c" gives server "a" and document "b::c". Without a join the server
        // stays empty and the whole text is the document, but the server row is added all the
        // same.
        if (const std::size_t join = text.find(kExtraJoin); join != std::string::npos) {
          server = text.substr(0, join);
          text = text.substr(join + kExtraJoin.size());
        }
        dialog_->addGridRow(row++, loadString(kMsgExtraDomainServer), KivoString(server),
                            attribute.getKind());
      }
      dialog_->addGridRow(row++, attribute.getAlias(), KivoString(text), attribute.getKind());
      continue;
    }
    if (!value.hasSourceName() || !value.hasPath()) {
      status = KivoStatus(kLoadedArgumentCode, kMsgOpenArgumentMismatch);
      break;
    }
    KivoString text = value.getSourceName();
    for (KivoRelationshipPath path = value.getPath(); !path.IsEmpty(); path = path.Tail()) {
      // Only unary relationships add a name to the text, which makeArgument later resolves again
      // name by name. With / standing for the separator, object Order, relationship customer and
      // attribute Name give Order/customer/Name.
      if (path.Head().getKind() != UNARY_RELATIONSHIP)
        continue;
      text += separator.str();
      text += path.Head().getAlias().str();
    }
    if (value.hasAttribute()) {
      text += separator.str();
      text += value.getAttribute().getAlias().str();
    } else {
      status = KivoStatus(kLoadedArgumentCode, kMsgOpenArgumentMismatch);
    }
    // A path that lacks its attribute still gets its row; the loop condition then stops on the
    // status set above.
    dialog_->addGridRow(row++, attribute.getAlias(), text, KivoParameterGrid::kTreeValueKind);
  }
  dialog_->fitGridColumns();
}

void KivoConnectorEditor::refreshValueTree() {
  dialog_->clearValueTree();
  KivoStatus status;
  context_->resetObjects(1, status);
  if (!status.isOk()) {
    status.display();
    return;
  }
  int isCollection = 0;
  KivoString objectName, domainName, className;
  // The object of the command being edited is left out, so that an argument cannot take its value
  // from the object the command itself opens. The comparison uses the loaded name, not what is
  // typed in the dialog.
  while (context_->nextObject(isCollection, objectName, domainName, className))
    if (objectName != name_)
      dialog_->addValueRoot(objectName);
}

// Adds one level below the item: text attributes as leaves, unary relationships as branches that
// are expanded later with a longer path. The path starts with the object's name, which resolvePath
// looks up among the current objects.
void KivoConnectorEditor::expandValueItem(HTREEITEM item, const std::vector<KivoString> &path) {
  context_->clearPath(0);
  for (const KivoString &name : path)
    context_->appendPathName(name);
  KivoString domainName, className;
  int isCollection = 0;
  // An empty domain name on success means that the path ended at an attribute, which has nothing
  // below it.
  if (!context_->resolvePath(EditorContext::fromCurrentObject, domainName, className, isCollection,
                             nullptr, nullptr) ||
      domainName.isEmpty())
    return;
  KivoStatus status;
  context_->beginAttributes(domainName, className, status);
  if (!status.isOk()) {
    // The placeholder leaf marks a failed attribute listing in the tree, and the relationships are
    // still tried afterwards.
    dialog_->addValueLeaf(item, kInvalidItem);
  } else {
    int type = 0;
    for (KivoString alias; context_->nextAttribute(alias, type);)
      if (type == STRING)
        dialog_->addValueLeaf(item, alias);
  }
  context_->beginUnaryRelationships(domainName, className, status);
  if (!status.isOk()) {
    dialog_->addValueLeaf(item, kInvalidItem);
    return;
  }
  for (KivoString alias; context_->nextRelationship(alias, 0);)
    dialog_->addValueBranch(item, alias);
}

// Appends to arguments only as the last step, so a refused row leaves the sequence as it was.
bool KivoConnectorEditor::makeArgument(const KivoDomain &domain, const KivoAttribute &attribute,
                                       const KivoString &rowName, const KivoString &value,
                                       bool fromTree, KivoAssignments &arguments,
                                       KivoStatus &status) {
  // A repository argument belongs to a class of its own, which must be known.
  if (domain.isTALQDomain()) {
    const KivoClass owner(domain, attribute.getClass().getName(), status);
    if (!status.isOk()) {
      status = KivoStatus(kBindingCode, kMsgOpenClassUnknown);
      return false;
    }
  }
  // Rows and attributes are paired by position alone; this name check catches a grid that has
  // fallen out of step with the constructor.
  if (rowName != KivoParameterGrid::withoutPathPrefix(attribute.getAlias())) {
    status = KivoStatus(kBindingCode, kMsgOpenArgumentMismatch);
    return false;
  }
  if (!fromTree) {
    arguments.Append(Assignment(attribute, ConstantPrimary(KivoValue(value, false))));
    return true;
  }
  // A path from one of the objects available at the selection to a text attribute.
  std::vector<KivoString> parts;
  splitString(value, parts, KivoSchemaTreeCtrl::pathSeparator());
  context_->clearPath(0);
  for (const KivoString &part : parts)
    context_->appendPathName(part);
  KivoString domainText, typeText;
  int isCollection = 0;
  KivoRelationshipPath path;
  KivoAttribute target;
  // Only a path that ends at an attribute leaves domainText empty. With / as the separator,
  // Order/customer/Name passes, while Order/customer ends at a class, returns that class's domain
  // name and is refused.
  const bool resolved = !parts.empty() &&
                        context_->resolvePath(EditorContext::fromCurrentObject, domainText,
                                              typeText, isCollection, &path, &target) &&
                        domainText.isEmpty();
  KivoStatus lookup;
  // Rewinds the list without reading the document again. The first object with the name is taken
  // here, as in resolvePath, so the start class and the resolved path belong to the same object.
  context_->resetObjects(0, lookup);
  int collection = 0;
  KivoString objectName, objectDomain, objectClassName;
  bool started = false;
  while (resolved && !started &&
         context_->nextObject(collection, objectName, objectDomain, objectClassName))
    started = objectName == parts.front();
  if (!started) {
    status = KivoStatus(kBindingCode, kMsgOpenValuePathUnresolved, value);
    return false;
  }
  const KivoDomain startDomain(objectDomain, status);
  if (!status.isOk())
    return false;
  const KivoClass startClass(startDomain, objectClassName, status);
  if (!status.isOk())
    return false;
  arguments.Append(
      Assignment(attribute, AttributePrimary(target, path, startClass, parts.front())));
  return true;
}

// Checks name, domain, class and then the rows, and returns at the first failure before anything
// has been written. Only when the command is encoded and stored does the dialog get a true result.
void KivoConnectorEditor::onOK() {
  KivoStatus status;
  const KivoString name = dialog_->getName();
  if (name.isEmpty()) {
    KivoStatus(kNameCode, kMsgCommandNameEmpty).display();
    return;
  }
  if (holdsRefusedNameCharacter(name.str())) {
    KivoStatus(kNameCode, kMsgCommandNameRefused).display();
    return;
  }
  const KivoString domainText =
      selectedItem_ == 0 ? KivoString() : dialog_->domainTextOf(selectedItem_);
  const KivoDomain domain(domainText, status);
  if (!status.isOk()) {
    KivoStatus(kBindingCode, kMsgOpenDomainUnknown).display();
    return;
  }
  const KivoClass objectClass(domain, dialog_->itemText(selectedItem_), status);
  if (!status.isOk()) {
    KivoStatus(kBindingCode, kMsgOpenClassUnknown).display();
    return;
  }
  KivoAssignments arguments;
  KivoString rowName, value;
  bool fromTree = false;
  bool lastFromTree = false;
  bool more = dialog_->firstGridRow(rowName, value, fromTree);
  const QX_TUnboundedSequence<KivoAttribute> &attributes = objectClass.getConstructorAttributes();
  // Row and attribute advance together, except that the server row is consumed in addition before
  // attribute 0.
  for (std::uint32_t index = 0; more && index < attributes.Length(); ++index) {
    if (index == 0 && (isExtraDomain(domainText) || isExtraDomain(domain.getName())) &&
        rowName == loadString(kMsgExtraDomainServer)) {
      // The server becomes part of a joined constant text, so a path from the tree cannot stand in
      // its row.
      if (fromTree) {
        KivoStatus(kExtraRowCode, kMsgOpenFirstRowNotTyped).display();
        return;
      }
      const KivoString server = value;
      if (!dialog_->nextGridRow(rowName, value, fromTree)) {
        KivoStatus(kBindingCode, kMsgOpenArgumentMismatch).display();
        return;
      }
      // Server "srv" and document "a.doc" become "srv::a.doc". An empty server leaves the document
      // value alone, and only then may it be a path, because a path cannot be joined to text.
      if (!server.isEmpty()) {
        if (fromTree) {
          KivoStatus(kExtraRowCode, kMsgOpenSecondRowNotTyped).display();
          return;
        }
        KivoString joined = server;
        joined += std::string(kExtraJoin);
        joined += value.str();
        value = joined;
      }
    }
    // Kept before the next row is read, since that call writes fromTree again. The command is
    // built with the value that belonged to the last row used.
    lastFromTree = fromTree;
    if (!makeArgument(domain, attributes[index], rowName, value, fromTree, arguments, status)) {
      status.display();
      return;
    }
    more = dialog_->nextGridRow(rowName, value, fromTree);
  }
  // A row left over has no constructor attribute to stand for.
  if (more) {
    KivoStatus(kBindingCode, kMsgOpenArgumentMismatch).display();
    return;
  }
  const Connector command(name, objectClass, arguments, lastFromTree);
  const KivoString encoded = command.encode(status);
  if (status.isOk()) {
    // A stored form supplied by the caller is replaced in memory and the document is left alone.
    // Otherwise the binding inserts a new command or replaces the one at the selection.
    if (!commandText_.isEmpty()) {
      commandText_ = encoded;
    } else if (binding_->getMode(status) == KivoCommandBinding::addsCommand) {
      binding_->insertText(encoded, status);
    } else {
      binding_->replaceText(encoded, status);
    }
  }
  if (!status.isOk()) {
    status.display();
    dialog_->setResult(false);
    return;
  }
  dialog_->setResult(true);
  // The command is already stored, so a schema failure is at most displayed and does not change
  // the result.
  KivoStatus schema;
  context_->getDynamicSchema(schema);
  if (schema.isError() && schema.getCode() != kCancelledLoginCode &&
      schema.getCode() != kNoCommandCode)
    schema.display();
}

void KivoConnectorEditor::showHelp(bool prompt) { showOpenHelp(prompt); }

namespace {

// Generation's question for the arguments of an OPEN command: the editor on the command's
// stored form, as when a command is changed.
bool askOpenArguments(KivoString &commandText) {
  // Must be set before the editor runs, because the context reads this mode when it lists objects
  // and then leaves out the command being changed.
  setEditorCommandMode(kEditorModifiesCommand);
  bool confirmed = false;
  {
    // The inner block destroys the editor before the mode returns to idle. The caller's text
    // changes only after OK.
    KivoConnectorEditor editor(KivoConnectorDialog::kPrompt, nullptr);
    editor.setCommandText(commandText);
    confirmed = editor.run();
    if (confirmed)
      commandText = editor.getCommandText();
  }
  setEditorCommandMode(kEditorIdle);
  return confirmed;
}

} // namespace

void installConnectorEditor() {
  // A new editor is built for each call, so no name, class or arguments carry over from one OPEN
  // command to the next.
  commandEditors().editOpen = [](int mode, CWnd *parent) {
    KivoConnectorEditor editor(mode, parent);
    return editor.run();
  };
  installOpenEditor(askOpenArguments);
}
