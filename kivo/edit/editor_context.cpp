/*
 * Gives the command editors their choices: domains, classes, relationships, attributes and the
 * objects of the commands around the selection. Each list is started by a begin call, or by
 * resetObjects for the objects, and read one entry at a time until the next call returns false.
 * Names collected with appendPathName are resolved by resolvePath, which walks from class to class
 * and may end at an attribute. The object list is read from the document only on a refresh, which
 * moves the selection for a while and puts it back; later resolutions reuse that list.
 */
#include "kivo/edit/editor_context.h"

#include "kivo/command/connector.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/domain_schemas.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"

#include <iostream>

namespace {

constexpr const char *kSourcePath = "edit/editor_context.cpp";

// The line is handed in by the caller, so the log points at the method that asked for the lookup
// and not at the shared helper.
void logSchemaFailure(const KivoStatus &status, int line) {
  std::cout << "Unsuccessful schema status: " << status.getMessage() << " file: " << kSourcePath
            << " , line: " << line << std::endl;
}

bool isDefined(const KivoClass &objectClass) {
  return !objectClass.isNull() && objectClass != KivoClass::undefinedClass();
}

// The type names of the attribute types a path may end with; null for the others.
const char *attributeTypeName(int type) {
  switch (type) {
  case BOOLEAN:
    return "Boolean";
  case NUMBER:
    return "Number";
  case STRING:
    return "Text";
  case GRAPHIC:
    return "Graphic";
  default:
    return nullptr;
  }
}

// Keeps Word's selection while an operation moves it and selects it again when the operation
// ends, however it ends. The range is the keeper's own, so a caller that keeps the program's
// saved selection around an editor run (the generator's OPEN pass) gets its own back.
class SelectionKeeper {
public:
  explicit SelectionKeeper(const char *operation) {
    KivoStatus status;
    KivoWordRange range(status);
    if (status.isOk()) {
      saved_ = range;
    } else {
      // Without a saved range the operation still runs, and the destructor then leaves the
      // selection where it ended.
      std::cout << operation << ": saveTextSelection Failed: " << status.getMessage() << std::endl;
    }
  }
  SelectionKeeper(const SelectionKeeper &) = delete;
  SelectionKeeper &operator=(const SelectionKeeper &) = delete;
  ~SelectionKeeper() {
    if (!saved_) {
      return;
    }
    // Destructors are noexcept by default, so an exception that left this one would end the
    // program.
    try {
      KivoStatus status;
      saved_->apply(status);
    } catch (...) {
      // The operation's own result or error is the one to report.
    }
  }

private:
  std::optional<KivoWordRange> saved_;
};

// For a selection, puts the insertion point where the comments before it are the commands
// around the selection: at its start, or just after the start mark of a command selected to be
// changed, which the context then leaves out as it does for an insertion point in it. (The
// element lookup has put an insertion point in place already.)
void standAtSelectedPlace(const KivoElement &element) {
  // The start of the saved selection is the fallback when no command is being changed, or when the
  // command's body cannot be read or is a plain selection. For a changed command whose body starts
  // at 120, the insertion point goes to 121, just after its start mark.
  int place = savedSelectionRange().getStart();
  if (editorCommandMode() == kEditorModifiesCommand) {
    KivoStatus status;
    const KivWordGenericKivoElement body = element.getWordElement(status);
    if (status.isOk() && !body.isSelection()) {
      place = body.getStartPosition() + 1;
    }
  }
  KivoStatus status;
  setCursor(status, place);
}

// Returns the list it was given so that the call can stand inside an argument list. The comments
// must have been cached for the current place beforehand; with no cache the markers stay as they
// were.
KivoMarkerList &loadCachedMarkers(KivoMarkerList &markers) {
  if (const auto &comments = getCachedComments()) {
    markers.load(comments.get(), 0);
  }
  return markers;
}

} // namespace

EditorContext::~EditorContext() = default;

// The status reports a failure of either lookup, domain or class. The class returned is then the
// undefined one, so callers test the status before they list anything from it.
KivoClass EditorContext::lookUpClass(const KivoString &domainName, const KivoString &className,
                                     KivoStatus &status, int line) {
  status = okStatus();
  const KivoDomain domain(domainName, status);
  if (status.isOk()) {
    KivoClass found = domain.getClass(className, status);
    if (status.isOk()) {
      return found;
    }
  }
  logSchemaFailure(status, line);
  return KivoClass::undefinedClass();
}

void EditorContext::beginDomains() {
  // A new cursor starts at index 0, so a pass that was broken off does not continue in the middle.
  domains_.emplace();
  domains_->list = getDomainRegistry().getList(0);
}

bool EditorContext::nextDomain(KivoString &name) {
  if (!domains_ || domains_->next >= domains_->list.Length()) {
    return false;
  }
  name = domains_->list[domains_->next++].getName();
  return true;
}

void EditorContext::beginClasses(const KivoString &domainName, KivoStatus &status) {
  // Dropped before the lookup, so that after a failure nextClass returns false at once and does
  // not go on with the classes of another domain.
  classes_.reset();
  status = okStatus();
  const KivoDomain domain(domainName, status);
  if (!status.isOk()) {
    logSchemaFailure(status, __LINE__);
    return;
  }
  classes_.emplace();
  classes_->list = domain.getClasses();
}

bool EditorContext::nextClass(KivoString &alias) {
  if (!classes_ || classes_->next >= classes_->list.Length()) {
    return false;
  }
  alias = classes_->list[classes_->next++].getAlias();
  return true;
}

// The member pointer selects which of the class's relationship lists is read. All three public
// variants share one cursor, so starting one of them ends a pass begun by another.
void EditorContext::beginRelationships(
    const KivoString &domainName, const KivoString &className, KivoStatus &status, int line,
    const QX_TUnboundedSequence<KivoRelationship> &(KivoClass::*list)() const) {
  relationships_.reset();
  const KivoClass found = lookUpClass(domainName, className, status, line);
  if (!status.isOk()) {
    return;
  }
  relationships_.emplace();
  relationships_->list = (found.*list)();
}

void EditorContext::beginUnaryRelationships(const KivoString &domainName,
                                            const KivoString &className, KivoStatus &status) {
  beginRelationships(domainName, className, status, __LINE__, &KivoClass::getUnaryRelationships);
}

void EditorContext::beginNaryRelationships(const KivoString &domainName,
                                           const KivoString &className, KivoStatus &status) {
  beginRelationships(domainName, className, status, __LINE__, &KivoClass::getNaryRelationships);
}

void EditorContext::beginSubclassRelationships(const KivoString &domainName,
                                               const KivoString &className, KivoStatus &status) {
  beginRelationships(domainName, className, status, __LINE__, &KivoClass::getSubclassRelationships);
}

// The pointer leads into the list held by relationships_ and is good only until the next begin
// call replaces that list.
const KivoRelationship *EditorContext::nextRelationshipEntry() {
  if (!relationships_ || relationships_->next >= relationships_->list.Length()) {
    return nullptr;
  }
  return &relationships_->list[relationships_->next++];
}

bool EditorContext::nextRelationship(KivoString &alias, int onlyCollectionTargets) {
  for (const KivoRelationship *entry = nextRelationshipEntry(); entry != nullptr;
       entry = nextRelationshipEntry()) {
    // A nonzero flag passes only relationships whose target class has n-ary relationships of its
    // own. Entries skipped here are consumed and do not come back in this pass.
    if (onlyCollectionTargets == 0 || entry->getTargetClass().getNaryRelationships().Length() > 0) {
      alias = entry->getAlias();
      return true;
    }
  }
  return false;
}

bool EditorContext::nextRelationshipTo(KivoString &alias, const KivoString &domainName,
                                       const KivoString &className) {
  // Without a complete domain and class there is nothing to compare with, and each remaining
  // relationship is accepted.
  const bool acceptAll = domainName.isEmpty() || className.isEmpty();
  KivoClass wanted;
  if (!acceptAll) {
    KivoStatus status;
    const KivoDomain domain(domainName, status);
    if (status.isOk()) {
      wanted = domain.getClass(className, status);
    }
    if (!status.isOk()) {
      return false;
    }
  }
  for (const KivoRelationship *entry = nextRelationshipEntry(); entry != nullptr;
       entry = nextRelationshipEntry()) {
    const KivoClass target = entry->getTargetClass();
    // The wanted class must be the target class or derive from it: if Invoice is wanted and
    // derives from Document, a relationship to Document is offered. A target in another domain is
    // offered without that test.
    if (acceptAll || wanted.isKindOf(target) ||
        target.getDomain().getName() != wanted.getDomain().getName()) {
      alias = entry->getAlias();
      return true;
    }
  }
  return false;
}

void EditorContext::beginAttributes(const KivoString &domainName, const KivoString &className,
                                    KivoStatus &status) {
  const KivoClass found = lookUpClass(domainName, className, status, __LINE__);
  // A failed lookup ends the earlier pass too: it listed another class's attributes.
  attributes_.reset();
  if (!status.isOk()) {
    return;
  }
  attributes_.emplace();
  attributes_->list = found.getAttributes();
}

bool EditorContext::nextAttribute(KivoString &alias, int &type) {
  if (!attributes_ || attributes_->next >= attributes_->list.Length()) {
    return false;
  }
  const KivoAttribute &entry = attributes_->list[attributes_->next++];
  alias = entry.getAlias();
  type = entry.getType();
  return true;
}

void EditorContext::beginConstructorAttributes(const KivoString &domainName,
                                               const KivoString &className, KivoStatus &status) {
  constructorAttributes_.reset();
  const KivoClass found = lookUpClass(domainName, className, status, __LINE__);
  if (!status.isOk()) {
    return;
  }
  constructorAttributes_.emplace();
  constructorAttributes_->list = found.getConstructorAttributes();
}

bool EditorContext::nextConstructorAttribute(KivoString &className, KivoString &name,
                                             KivoString &alias, int &kind) {
  if (!constructorAttributes_ ||
      constructorAttributes_->next >= constructorAttributes_->list.Length()) {
    return false;
  }
  const KivoAttribute &entry = constructorAttributes_->list[constructorAttributes_->next++];
  const KivoClass &owner = entry.getClass();
  // An attribute whose owner is not a defined class is still listed, with an empty class name.
  className = isDefined(owner) ? owner.getName() : KivoString();
  name = entry.getName();
  alias = entry.getAlias();
  kind = entry.getKind();
  return true;
}

// Keeps the first names and drops the rest: with four names, clearPath(2) leaves two and
// clearPath(0) none. The size test matters because resize would otherwise lengthen a shorter path
// with empty names.
void EditorContext::clearPath(std::size_t from) {
  if (from < path_.size()) {
    path_.resize(from);
  }
}

void EditorContext::appendPathName(const KivoString &name) { path_.push_back(name); }

namespace {

// One step of a path from the class: the first unary relationship, else n-ary relationship,
// else subclass link whose alias is the name.
bool takeStep(const KivoClass &from, const KivoString &name, KivoClass &target, int &isCollection,
              KivoRelationshipPath *relationships) {
  // The order of the lists is the order of preference when an alias occurs in more than one. The
  // number becomes isCollection: 0 for a unary step, 1 for an n-ary or subclass step.
  const struct {
    const QX_TUnboundedSequence<KivoRelationship> &list;
    int collection;
    bool withChain;
  } lists[] = {{from.getUnaryRelationships(), 0, true},
               {from.getNaryRelationships(), 1, true},
               {from.getSubclassRelationships(), 1, false}};
  for (const auto &searched : lists) {
    for (std::uint32_t index = 0; index < searched.list.Length(); ++index) {
      const KivoRelationship &relationship = searched.list[index];
      if (relationship.getAlias() != name) {
        continue;
      }
      target = relationship.getTargetClass();
      isCollection = searched.collection;
      if (relationships != nullptr) {
        // The relationship may be declared in an ancestor of the class, so the chain from the
        // class to the declaring one goes into the path ahead of the relationship. A subclass link
        // is appended alone.
        if (searched.withChain) {
          from.getInheritanceChain(*relationships, relationship.getSourceClass());
        }
        relationships->Append(relationship);
      }
      return true;
    }
  }
  return false;
}

} // namespace

// Follows the names from index first. Ending at a class returns its domain name in text and its
// alias in type; ending at an attribute returns an empty text and a type name such as "Text".
// Callers use the empty text to tell the two apart. The output arguments may have been changed
// even when the result is false.
bool EditorContext::walkPath(KivoClass current, std::size_t first, KivoString &text,
                             KivoString &type, int &isCollection,
                             KivoRelationshipPath *relationships, KivoAttribute *attribute) const {
  for (std::size_t index = first; index < path_.size(); ++index) {
    const KivoString &name = path_[index];
    // A separate object is needed: takeStep still reads the lists of current after it has written
    // the target, so current may change only once the step is finished.
    KivoClass target;
    if (takeStep(current, name, target, isCollection, relationships)) {
      current = target;
      continue;
    }
    // Only the last name may be an attribute. Since relationships are tried first, one with the
    // same alias hides the attribute.
    if (index + 1 != path_.size()) {
      return false;
    }
    const QX_TUnboundedSequence<KivoAttribute> &attributes = current.getAttributes();
    for (std::uint32_t at = 0; at < attributes.Length(); ++at) {
      const KivoAttribute &candidate = attributes[at];
      if (candidate.getAlias() != name) {
        continue;
      }
      if (attribute != nullptr) {
        *attribute = candidate;
      }
      text.clear();
      isCollection = 0;
      // An attribute type without a name here does not end the search. The remaining attributes
      // are still tried, and without a usable one the path fails.
      if (const char *typeName = attributeTypeName(candidate.getType())) {
        type = typeName;
        return true;
      }
    }
    return false;
  }
  // Reached when every name was a step, or when there were none. An undefined class at this point
  // has no domain or alias to return.
  if (!isDefined(current)) {
    return false;
  }
  text = current.getDomain().getName();
  type = current.getAlias();
  return true;
}

bool EditorContext::resolvePath(int start, KivoString &text, KivoString &type, int &isCollection,
                                KivoRelationshipPath *relationships, KivoAttribute *attribute) {
  // Cleared first because the steps only append, and relationships from an earlier call would
  // otherwise stay in front of the new path.
  if (relationships != nullptr) {
    relationships->Clear();
  }
  isCollection = 0;
  switch (start) {
  case fromSourceClass:
    return walkPath(sourceClass_, 0, text, type, isCollection, relationships, attribute);
  case fromTargetClass:
    if (!isDefined(targetClass_)) {
      return false;
    }
    return walkPath(targetClass_, 0, text, type, isCollection, relationships, attribute);
  case fromCurrentObject:
    break;
  default:
    return false;
  }
  // The first name is the object's, and front must not be called on an empty path.
  if (path_.empty()) {
    return false;
  }
  KivoStatus status;
  // Uses the objects as last listed and does not read the document. It also moves nextObject back
  // to the head, so a caller that resolves a path in the middle of an object pass starts that pass
  // again.
  resetObjects(0, status);
  for (QX_TSingleListIterator<KivoCurrentObject> at(objects_); !at.IsDone(); at.Next()) {
    const KivoCurrentObject &record = *at.CurrentItem();
    if (record.objectName != path_.front()) {
      continue;
    }
    const KivoClass objectClass =
        lookUpClass(record.domainName, record.className, status, __LINE__);
    if (!status.isOk()) {
      return false;
    }
    // Name 0 was the object, so the walk starts at index 1. For Order, customer, Name it looks up
    // customer in the class of Order. The first object with the name decides, even if a later one
    // shares it.
    return walkPath(objectClass, 1, text, type, isCollection, relationships, attribute);
  }
  return false;
}

KivoClass EditorContext::classOrNone(const KivoString &domainName, const KivoString &className,
                                     KivoStatus &status, int line) {
  status = okStatus();
  // A missing name means that no class is set and is not an error: the status stays ok. A failed
  // lookup also returns the undefined class, but with the status set.
  if (domainName.isEmpty() || className.isEmpty()) {
    return KivoClass::undefinedClass();
  }
  return lookUpClass(domainName, className, status, line);
}

void EditorContext::setSourceClass(const KivoString &domainName, const KivoString &className,
                                   KivoStatus &status) {
  sourceClass_ = classOrNone(domainName, className, status, __LINE__);
}

void EditorContext::setTargetClass(const KivoString &domainName, const KivoString &className,
                                   KivoStatus &status) {
  targetClass_ = classOrNone(domainName, className, status, __LINE__);
}

void EditorContext::getDynamicSchema(KivoStatus &status) {
  status = okStatus();
  // Finding the element and placing the insertion point both move Word's selection. The keeper
  // puts it back on the early return as well.
  const SelectionKeeper keeper("EditorContext::getDynamicSchema");
  int report = 0;
  const KivoElement element = elementAtSelection(status, 1, 1, &report);
  if (!status.isOk()) {
    return;
  }
  if (report == 0) {
    standAtSelectedPlace(element);
  }
  // Must follow the placing of the insertion point, because it is the comments before that point
  // which are cached and then loaded as markers.
  cacheCommentsBeforeSelection();
  KivoMarkerList markers;
  loadDomainSchemas(loadCachedMarkers(markers), status, 0);
  markers.clear();
}

// With refresh 0 only the cursor returns to the head; any other value reads the document again. If
// no element is found at the selection, the earlier list stays and is rewound, so callers have to
// test the status before using it.
void EditorContext::resetObjects(int refresh, KivoStatus &status) {
  status = okStatus();
  if (refresh != 0) {
    const SelectionKeeper keeper("EditorContext::resetObjects");
    listCurrentObjects(status);
  }
  nextObject_ = objects_.head;
}

void EditorContext::listCurrentObjects(KivoStatus &status) {
  int report = 0;
  KivoElement element = elementAtSelection(status, 1, 1, &report);
  if (!status.isOk()) {
    return;
  }
  // The cursor points into the list, so it is dropped before Clear removes the nodes.
  nextObject_ = nullptr;
  objects_.Clear();
  if (report == 0) {
    standAtSelectedPlace(element);
  }
  cacheCommentsBeforeSelection();
  // The last argument below is 1 only while a command is being changed; the insertion point has
  // been set to match that case.
  KivoMarkerList markers;
  (void)establishForEditor(element, loadCachedMarkers(markers),
                           editorCommandMode() == kEditorModifiesCommand ? 1 : 0);
  // Appended last, so in resolvePath an object of the same name from an enclosing command is found
  // first.
  if (extraObject_ != nullptr) {
    objects_.Append(*extraObject_);
  }
  // A status of its own keeps a failed restore from replacing the result of the listing.
  KivoStatus restored;
  restoreSavedSelection(restored);
  markers.clear();
}

// Hands out one record and moves on. At the end, or with an empty list, it returns false and
// leaves the output arguments unchanged.
bool EditorContext::nextObject(int &isCollection, KivoString &name, KivoString &domainName,
                               KivoString &className) {
  if (nextObject_ == nullptr) {
    return false;
  }
  const KivoCurrentObject &record = nextObject_->item;
  isCollection = record.isCollection;
  name = record.objectName;
  domainName = record.domainName;
  className = record.className;
  nextObject_ = nextObject_->next;
  return true;
}

namespace {

// The record of an enclosing command that names a defined class.
std::optional<KivoCurrentObject> recordOf(const Source &command, int isCollection) {
  const KivoClass objectClass = command.getClass();
  if (!isDefined(objectClass)) {
    return std::nullopt;
  }
  return KivoCurrentObject{isCollection, command.getName(), objectClass.getDomain().getName(),
                           objectClass.getAlias()};
}

} // namespace

// Decodes one command's stored form by its kind and adds its object to the list. The result is
// true only when decoding failed; a kind not handled here, or a command that names no defined
// class, adds nothing and gives false.
bool EditorContext::establishFromLinkData(int kind, const KivoString &text, const KivoString &,
                                          KivoElement &) {
  KivoStatus status;
  std::optional<KivoCurrentObject> record;
  switch (kind) {
  case openCommand: {
    const Connector command(status, text);
    if (status.isOk()) {
      record = recordOf(command, 0);
    }
    break;
  }
  case primaryLink: {
    const Replicator command(status, text);
    if (status.isOk()) {
      // The 1 marks the object as a collection, while those of the other two kinds are recorded
      // with 0.
      record = recordOf(command, 1);
    }
    break;
  }
  case stipulatorData: {
    const Stipulator command(status, text);
    // The omit and otherwise forms decode without error but add no object to the list.
    if (status.isOk() && !command.isOmit() && !command.isOtherwise()) {
      record = recordOf(command, 0);
    }
    break;
  }
  default:
    return false;
  }
  if (record) {
    objects_.Append(*record);
  }
  return !status.isOk();
}
