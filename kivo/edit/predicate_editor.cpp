/*
 * Turns the condition rows of a dialog into an expression tree and back, and fills the trees from
 * which a row's operands are picked. Building folds the rows, all with one operator, into a
 * left-nested chain; loading walks such a chain from its last condition to its first. After
 * loading, the rows are built again and compared with the original, and a condition they cannot
 * express is kept and handed back while rows and combination stay unchanged. Names are resolved
 * through a shared context with one current path and one object enumeration, so a path starts with
 * clearPath and an enumeration with resetObjects.
 */
#include "kivo/edit/predicate_editor.h"

#include "kivo/command/comparisons.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/logical_expressions.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/edit/editor_context.h"
#include "kivo/edit/editor_item_names.h"
#include "kivo/edit/editor_operators.h"
#include "kivo/edit/grid_column.h"
#include "kivo/edit/schema_tree_ctrl.h"
#include "kivo/edit/schema_tree_dialog.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/string_arrays.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/foundation/text_utilities.h"

#include <iostream>

using host::ui::HTREEITEM;

namespace {

constexpr const char *kSourcePath = "edit/predicate_editor.cpp";
// These texts are both compared with what the dialog returns as its combination and passed back to
// select it, so they must match the dialog's own wording exactly.
constexpr const char *kAnd = "AND";
constexpr const char *kOr = "OR";

// The relational operator code of the text; -1 for "IS" and unknown texts.
int operatorCode(const KivoString &text) {
  // The index in kComparisonOperators is the code itself, so reordering that table changes the
  // meaning of the codes held in expressions. The match is exact, including case.
  for (std::size_t code = 0; code < kComparisonOperators.size(); ++code)
    if (text == KivoString(kComparisonOperators[code]))
      return static_cast<int>(code);
  return -1;
}

// The condition inside any envelopes.
const Expression &unwrapped(const Expression &condition) {
  // Nested envelopes are peeled off one by one. An envelope with nothing inside is returned
  // itself, which is how loadPredicate recognises an empty condition.
  const auto *envelope = dynamic_cast<const GeneralPredicate *>(&condition);
  return envelope != nullptr && envelope->getCondition() != nullptr
             ? unwrapped(*envelope->getCondition())
             : condition;
}

const Primary &unwrapped(const Primary &operand) {
  const auto *envelope = dynamic_cast<const GeneralPrimary *>(&operand);
  return envelope != nullptr && envelope->getOperand() != nullptr
             ? unwrapped(*envelope->getOperand())
             : operand;
}

// Compares the exact type id, so an envelope around a condition does not match; callers unwrap
// first.
bool isA(const Expression &condition, KivoClassId id) { return condition.typeId() == id; }

} // namespace

// The one text that stands for a prompted value, both as the right side of a row and as the
// constant stored in the expression. addComparisonRow recognises a stored prompt by it, so a
// changed marker would show older prompts as ordinary literals.
KivoString promptMarkerText() { return KivoString("\x06"); }

KivoPredicateEditor::KivoPredicateEditor(KivoSchemaTreeDialog &dialog, EditorContext &context)
    : dialog_(dialog), context_(context) {}

KivoPredicateEditor::~KivoPredicateEditor() = default;

// Passes one row to makeExpression and its helpers, which read these three members instead of
// taking parameters. It must run before each makeExpression call.
void KivoPredicateEditor::setRowTexts(const KivoString &left, const KivoString &comparison,
                                      const KivoString &right) {
  leftText_ = left;
  operatorText_ = comparison;
  rightText_ = right;
}

// The caller passes its own line, so the output names the place of the failure. This goes to the
// error stream only; what the user sees depends on the status the caller sets.
void KivoPredicateEditor::writeDiagnostic(const char *prefix, const KivoStatus &status,
                                          int line) const {
  std::cerr << prefix << status.getMessage() << " file: " << kSourcePath << " , line: " << line
            << std::endl;
}

std::vector<KivoPredicateEditor::Row> KivoPredicateEditor::readRows() const {
  std::vector<Row> rows;
  for (int index = 0;; ++index) {
    Row row;
    // The end of the rows is known only from the -1, so the row being filled at that moment is
    // dropped. Index 0 is the bottom row, as the conversion in buildPredicate shows.
    if (dialog_.getCondition(index, row.left, row.comparison, row.right, row.prompted) == -1)
      break;
    rows.push_back(row);
  }
  return rows;
}

// A null result with an ok status means that there were no rows, hence no condition. A null result
// with any other status means that a row was refused.
std::unique_ptr<Expression> KivoPredicateEditor::buildPredicate(KivoStatus &status) {
  status = okStatus();
  const KivoString combination = dialog_.getCombination();
  const std::vector<Row> rows = readRows();
  // Rows left as they were loaded stand for the kept condition, which they could not show.
  if (keptCondition_ && rows == keptRows_ && combination == keptCombination_)
    return std::unique_ptr<Expression>(keptCondition_->clone());
  int failedRow = -1;
  // Any combination text other than OR counts as AND.
  std::unique_ptr<Expression> result = buildRows(
      rows, combination == KivoString(kOr) ? kOrOperator : kAndOperator, status, failedRow);
  if (status.isOk())
    return result;
  // The row as the user counts it: from the top, from 1.
  const int fromTop = static_cast<int>(rows.size()) - 1 - failedRow;
  KivoStatus refused(30, kMsgConditionRowInvalid, KivoString(std::to_string(fromTop + 1)));
  KivoString cause(" ");
  cause += status.getMessage();
  refused.appendMessage(cause);
  status = refused;
  dialog_.selectCondition(fromTop);
  return nullptr;
}

std::unique_ptr<Expression> KivoPredicateEditor::buildRows(const std::vector<Row> &rows, int op,
                                                           KivoStatus &status, int &failedRow) {
  // Stays null when there are no rows, and the status then remains as the caller passed it.
  std::unique_ptr<Expression> result;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Row &row = rows[index];
    // A prompted row gets the marker in place of whatever right text it holds, so makeComparison
    // needs no separate flag.
    setRowTexts(row.left, row.comparison, row.prompted ? promptMarkerText() : row.right);
    std::unique_ptr<Expression> expression = makeExpression(status);
    if (!status.isOk() || !expression) {
      // A missing expression must not pass as success, because a null result with an ok status
      // would read as an empty condition.
      if (status.isOk())
        status = KivoStatus(30, kMsgConditionPathNotFound);
      failedRow = static_cast<int>(index);
      return nullptr;
    }
    // Rows A, B and C with AND give ((A AND B) AND C). loadPredicate and loadBranch take apart
    // this left-nested shape and no other.
    result = result ? std::make_unique<LogicalExpression>(*result, *expression, op)
                    : std::move(expression);
  }
  return result;
}

std::unique_ptr<Expression> KivoPredicateEditor::makeExpression(KivoStatus &status) {
  status = okStatus();
  // IS has no code in the comparison table and its right side is a class name, so it is split off
  // before operands are parsed.
  if (operatorText_ == KivoString(kIsOperator))
    return makeIsExpression(status);
  return makeComparison(status);
}

// Restarts the context's object enumeration, so it must not be called inside a nextObject loop.
// When it returns false, the two output names may hold leftovers of the enumeration and must not
// be used.
bool KivoPredicateEditor::findCurrentObject(const KivoString &name, KivoString &domainName,
                                            KivoString &className) {
  KivoStatus status;
  context_.resetObjects(0, status);
  int isCollection = 0;
  KivoString objectName;
  while (context_.nextObject(isCollection, objectName, domainName, className))
    if (objectName == name)
      return true;
  return false;
}

std::unique_ptr<Expression> KivoPredicateEditor::makeIsExpression(KivoStatus &status) {
  const bool self = leftText_ == KivoString(kSelf);
  KivoString domainName;
  KivoString className;
  if (self) {
    // With the path cleared, the source class itself is resolved, and only its domain is needed
    // here.
    context_.clearPath(0);
    KivoString alias;
    int isCollection = 0;
    if (!context_.resolvePath(EditorContext::fromSourceClass, domainName, alias, isCollection,
                              nullptr, nullptr)) {
      status = KivoStatus(42, kMsgIsSourceClassNotFound);
      return nullptr;
    }
  } else if (!findCurrentObject(leftText_, domainName, className)) {
    status = KivoStatus(30, kMsgConditionPathNotFound);
    writeDiagnostic("KivoPredicateEditor::makeExpression Unsuccessful status: ", status, __LINE__);
    return nullptr;
  }
  // A separate status keeps the real cause for the diagnostic, while the user gets the general
  // message about the path. Each lookup runs only if the one before it succeeded.
  KivoStatus lookup;
  const KivoDomain domain(domainName, lookup);
  KivoClass target;
  KivoClass source;
  // The target class is looked up in the source's own domain, so a class of another domain cannot
  // be named on the right of IS.
  if (lookup.isOk())
    target = KivoClass(domain, rightText_, lookup);
  if (lookup.isOk() && !self)
    source = KivoClass(domain, className, lookup);
  if (!lookup.isOk()) {
    writeDiagnostic("KivoPredicateEditor::makeExpression Unsuccessful status: ", lookup, __LINE__);
    status = KivoStatus(30, kMsgConditionPathNotFound);
    return nullptr;
  }
  // SELF is expressed by leaving out both source name and source class; loadCondition turns the
  // missing name back into SELF.
  if (self)
    return std::make_unique<IsExpression>(target, std::nullopt, std::nullopt);
  return std::make_unique<IsExpression>(target, leftText_, source);
}

std::unique_ptr<Expression> KivoPredicateEditor::makeComparison(KivoStatus &status) {
  const KivoString separator = KivoSchemaTreeCtrl::pathSeparator();
  std::vector<KivoString> leftNames;
  splitString(leftText_, leftNames, separator);
  int leftType = UNDEFINED;
  std::unique_ptr<AttributePrimary> left = makePrimary(leftNames, leftType, status);
  if (!left || !status.isOk())
    return nullptr;
  // IS never gets here, so a negative code means an operator text that is not in the table.
  const int code = operatorCode(operatorText_);
  if (code < 0) {
    status = KivoStatus(30, kMsgConditionPathNotFound);
    return nullptr;
  }
  const bool prompted = rightText_ == promptMarkerText();
  std::unique_ptr<Primary> right;
  int rightType = UNDEFINED;
  // A quote anywhere makes the right side a literal; without one it is read as a path. So "12" in
  // quotes is a value, while a bare 12 is looked up as a name.
  if (!prompted && rightText_.str().find('"') == std::string::npos) {
    std::vector<KivoString> rightNames;
    splitString(rightText_, rightNames, separator);
    right = makePrimary(rightNames, rightType, status);
    if (!right || !status.isOk())
      return nullptr;
  } else {
    KivoString literal = rightText_;
    // Drops the first and last characters, taken to be the quotes: "abc" becomes abc, and a pair
    // of quotes alone becomes an empty text. The marker has no quotes and is left whole.
    if (!prompted && literal.length() >= 2) {
      literal.deleteFirst(1);
      literal.deleteAt(literal.length() - 1);
    }
    KivoValue value;
    // The left attribute's type decides how the literal is read. The prompt marker is itself a
    // text, so only a STRING attribute can hold it and the other types refuse a prompt.
    switch (leftType) {
    case BOOLEAN:
      if (prompted) {
        status = KivoStatus(30, kMsgPromptNeedsText);
        return nullptr;
      }
      // Upper and lower case are equal here, and every text other than TRUE gives 0.
      value = KivoValue(toUpper(literal) == KivoString("TRUE") ? 1 : 0);
      break;
    case NUMBER: {
      // A text that is no number would compare as 0: refused, so the user sees it.
      bool ok = false;
      const float number = parseDecimal(literal, ok);
      if (prompted || !ok) {
        status = prompted ? KivoStatus(30, kMsgPromptNeedsText)
                          : KivoStatus(30, kMsgLiteralNotNumber, literal);
        return nullptr;
      }
      value = KivoValue(number);
      break;
    }
    case STRING:
      value = KivoValue(literal, false);
      break;
    default:
      if (prompted) {
        status = KivoStatus(30, kMsgPromptNeedsText);
        return nullptr;
      }
      break;
    }
    right = std::make_unique<ConstantPrimary>(value);
    // A constant takes over the left type, so the comparison of types below can fail only when the
    // right side is a path.
    rightType = leftType;
  }
  if (leftType != rightType) {
    status = KivoStatus(30, kMsgOperandTypesDiffer);
    return nullptr;
  }
  return std::make_unique<RelationalExpression>(*left, *right, code);
}

std::unique_ptr<AttributePrimary>
KivoPredicateEditor::makePrimary(const std::vector<KivoString> &names, int &valueType,
                                 KivoStatus &status) {
  // Resolves the names twice: first the whole path to its attribute, then its start alone to the
  // class it begins at. The value type is set only on success.
  status = okStatus();
  context_.clearPath(0);
  // SELF is not a name in the schema, so it is left out of the path and selects the starting point
  // instead. Any other first name is a current object and stays in the path.
  const bool self = !names.empty() && names.front() == KivoString(kSelf);
  for (std::size_t index = self ? 1 : 0; index < names.size(); ++index)
    context_.appendPathName(names[index]);
  KivoString text;
  KivoString type;
  int isCollection = 0;
  KivoRelationshipPath path;
  KivoAttribute attribute;
  const int start = self ? EditorContext::fromTargetClass : EditorContext::fromCurrentObject;
  // A path that ends at a class names no attribute (the text is the class's domain).
  if (names.empty() || !context_.resolvePath(start, text, type, isCollection, &path, &attribute) ||
      !text.isEmpty()) {
    status = KivoStatus(30, kMsgConditionPathNotFound);
    return nullptr;
  }
  KivoString domainName;
  KivoString className;
  // Path and attribute are already in locals, so the context's path can be cleared to resolve the
  // bare starting class.
  if (self) {
    context_.clearPath(0);
    if (!context_.resolvePath(EditorContext::fromTargetClass, domainName, className, isCollection,
                              nullptr, nullptr))
      domainName.clear();
  } else if (!findCurrentObject(names.front(), domainName, className)) {
    domainName.clear();
  }
  KivoStatus lookup;
  const KivoDomain domain(domainName, lookup);
  KivoClass sourceClass;
  if (lookup.isOk())
    sourceClass = KivoClass(domain, className, lookup);
  if (!lookup.isOk()) {
    writeDiagnostic("KivoPredicateEditor::makePrimary: Unsuccessful status ", lookup, __LINE__);
    status = KivoStatus(30, kMsgOperandClassNotFound);
    return nullptr;
  }
  valueType = attribute.getType();
  return std::make_unique<AttributePrimary>(
      attribute, path, sourceClass, self ? std::nullopt : std::optional<KivoString>(names.front()));
}

// Writes the form that makePrimary reads: source name or SELF, relationship aliases, then the
// attribute alias, joined by the tree's separator.
void KivoPredicateEditor::primaryPathText(const Primary &operand, KivoString &text) const {
  const KivoString separator = KivoSchemaTreeCtrl::pathSeparator();
  text = operand.hasSourceName() ? operand.getSourceName() : KivoString(kSelf);
  const KivoRelationshipPath path = operand.getPath();
  for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
    // Relationships of other kinds do not appear in the text. If the path cannot be found again
    // without them, the check in loadPredicate notices and keeps the condition.
    if (step.CurrentItem()->getKind() != UNARY_RELATIONSHIP)
      continue;
    text += separator;
    text += step.CurrentItem()->getAlias();
  }
  text += separator;
  text += operand.getAttribute().getAlias();
}

void KivoPredicateEditor::loadPredicate(const Expression &condition) {
  nextRow_ = 0;
  // Dropped before anything else, so a condition kept from an earlier load cannot be returned for
  // this one.
  keptCondition_.reset();
  const Expression &inner = unwrapped(condition);
  KivoString combination(kAnd);
  // A condition that failed to decode has nothing to show or keep.
  if (const auto *empty = dynamic_cast<const GeneralPredicate *>(&inner);
      empty != nullptr && empty->getCondition() == nullptr) {
    dialog_.selectCombination(combination);
    return;
  }
  // The outermost operator alone sets the combination. For ((A AND B) AND C) the rows are put in
  // the order C, B, A, and readRows has to return them as A, B, C for the rebuilt chain to match.
  if (isA(inner, LogicalExpression::classTypeId())) {
    combination = inner.getLogicalOperator() == kOrOperator ? kOr : kAnd;
    loadCondition(inner.getRight());
    loadBranch(inner.getLeft());
  } else {
    loadCondition(inner);
  }
  dialog_.selectCombination(combination);

  // The rows must give the same condition back; otherwise it is kept as it stands.
  const std::vector<Row> rows = readRows();
  KivoStatus status;
  int failedRow = -1;
  const std::unique_ptr<Expression> rebuilt = buildRows(
      rows, combination == KivoString(kOr) ? kOrOperator : kAndOperator, status, failedRow);
  KivoStatus encodeStatus;
  const bool same = status.isOk() && rebuilt &&
                    rebuilt->encode(encodeStatus) == condition.encode(encodeStatus) &&
                    encodeStatus.isOk();
  if (same)
    return;
  // The rows and combination are stored with the copy; once the user changes either,
  // buildPredicate builds from the rows and the kept condition no longer applies.
  keptCondition_.reset(condition.clone());
  keptRows_ = rows;
  keptCombination_ = combination;
  warningMessage(kMsgConditionNotShown);
}

// The operator of an inner node is not looked at. ((A OR B) AND C) therefore shows three rows
// under AND, and the check in loadPredicate finds the difference.
void KivoPredicateEditor::loadBranch(const Expression &condition) {
  const Expression &inner = unwrapped(condition);
  if (isA(inner, LogicalExpression::classTypeId())) {
    loadCondition(inner.getRight());
    loadBranch(inner.getLeft());
  } else {
    loadCondition(inner);
  }
}

// A condition of any other kind adds no row. In (A AND (B OR C)) the right side is skipped, only A
// is shown, and the rebuilt condition differs, so the original is kept.
void KivoPredicateEditor::loadCondition(const Expression &condition) {
  const Expression &inner = unwrapped(condition);
  if (isA(inner, IsExpression::classTypeId())) {
    addIsRow(inner.hasSourceName() ? inner.getSourceName() : KivoString(kSelf),
             inner.getTargetClass());
  } else if (isA(inner, RelationalExpression::classTypeId())) {
    addComparisonRow(inner.getRelationalOperator(), inner.getLeftOperand(),
                     inner.getRightOperand());
  }
}

void KivoPredicateEditor::addIsRow(const KivoString &sourceName, const KivoClass &targetClass) {
  dialog_.putCondition(nextRow_++, sourceName, kIsOperator, targetClass.getAlias(), false, 0);
}

void KivoPredicateEditor::addComparisonRow(int code, const Primary &left, const Primary &right) {
  // A code outside the table gives a blank operator instead of an access beyond its end.
  const KivoString comparison =
      code >= 0 && code < static_cast<int>(kComparisonOperators.size())
          ? KivoString(kComparisonOperators[static_cast<std::size_t>(code)])
          : KivoString();
  KivoString leftText;
  primaryPathText(unwrapped(left), leftText);
  KivoString rightText;
  bool prompted = false;
  const Primary &operand = unwrapped(right);
  if (operand.typeId() == ConstantPrimary::classTypeId()) {
    const KivoString value = operand.getValue().getText();
    // A prompted row has an empty right text and only the flag set; buildRows puts the marker back
    // from the flag.
    if (value == promptMarkerText()) {
      prompted = true;
    } else {
      // The quotes mark the value as a literal, also for numbers and booleans; makeComparison
      // would otherwise read it as a path.
      rightText = "\"";
      rightText += value;
      rightText += "\"";
    }
  } else {
    primaryPathText(operand, rightText);
  }
  dialog_.putCondition(nextRow_++, leftText, comparison, rightText, prompted, 0);
}

// Fills only the top level; selectAttributePath adds the children of a single item. The literal
// entry is offered on the right alone, because the left side must be an attribute.
void KivoPredicateEditor::invokeSelect(int side) {
  context_.clearPath(0);
  if (side == kRightSide) {
    dialog_.clearRightTree();
    dialog_.insertRightLeaf(0, kGridLiteralItem);
    dialog_.insertRightBranch(0, kSelf);
  } else {
    dialog_.clearLeftTree();
    dialog_.insertLeftBranch(0, kSelf);
  }
  KivoStatus status;
  context_.resetObjects(0, status);
  if (!status.isOk()) {
    writeDiagnostic("KivoPredicateEditor::invokeSelect Unsuccessful status: ", status, __LINE__);
    return;
  }
  int isCollection = 0;
  KivoString name;
  KivoString domainName;
  KivoString className;
  while (context_.nextObject(isCollection, name, domainName, className)) {
    if (side == kRightSide)
      dialog_.insertRightBranch(0, name);
    else
      dialog_.insertLeftBranch(0, name);
  }
}

// Adds the children of one item, without clearing any that it already has. Paths start as they do
// in makePrimary, so what is picked here resolves the same way when the row is built.
void KivoPredicateEditor::selectAttributePath(HTREEITEM item, int side) {
  std::vector<KivoString> path;
  const bool found = side == kRightSide ? dialog_.getRightItemPath(path, item)
                                        : dialog_.getLeftItemPath(path, item);
  if (!found || path.empty())
    return;
  context_.clearPath(0);
  for (const KivoString &name : path)
    if (name != KivoString(kSelf))
      context_.appendPathName(name);
  const int start = path.front() == KivoString(kSelf) ? EditorContext::fromTargetClass
                                                      : EditorContext::fromCurrentObject;
  KivoString domainName;
  KivoString alias;
  int isCollection = 0;
  // An empty domain name means that the path ends at an attribute, which has no children.
  if (!context_.resolvePath(start, domainName, alias, isCollection, nullptr, nullptr) ||
      domainName.isEmpty())
    return;
  const auto leaf = [&](const KivoString &text) {
    side == kRightSide ? dialog_.insertRightLeaf(item, text) : dialog_.insertLeftLeaf(item, text);
  };
  const auto branch = [&](const KivoString &text) {
    side == kRightSide ? dialog_.insertRightBranch(item, text)
                       : dialog_.insertLeftBranch(item, text);
  };
  KivoStatus status;
  // The attribute enumeration is read to its end before the relationships begin. Attributes become
  // leaves; unary relationships become branches that can be opened further.
  context_.beginAttributes(domainName, alias, status);
  if (status.isOk()) {
    KivoString name;
    int type = 0;
    while (context_.nextAttribute(name, type))
      leaf(name);
    context_.beginUnaryRelationships(domainName, alias, status);
  }
  if (status.isOk()) {
    KivoString name;
    while (context_.nextRelationship(name, 0))
      branch(name);
    return;
  }
  // Reached when either enumeration failed to start, so the invalid entry may follow attributes
  // already added.
  leaf(kInvalidItem);
  status.display();
}

void KivoPredicateEditor::fillSources(const KivoString &sourceName) {
  dialog_.clearLeftTree();
  dialog_.insertLeftLeaf(0, kSelf);
  // SELF stays chosen when the given source name is not among the current objects.
  KivoString chosen(kSelf);
  KivoStatus status;
  context_.resetObjects(0, status);
  int isCollection = 0;
  KivoString name;
  KivoString domainName;
  KivoString className;
  while (context_.nextObject(isCollection, name, domainName, className)) {
    dialog_.insertLeftLeaf(0, name);
    if (name == sourceName)
      chosen = name;
  }
  // Called after the loop, because setSource may restart the object enumeration that the loop is
  // reading.
  setSource(chosen);
}

// Lists the classes of the source's domain on the right, the same domain in which makeIsExpression
// later looks up the target. The old list is cleared first, so a failure leaves it empty.
void KivoPredicateEditor::setSource(const KivoString &sourceName) {
  dialog_.clearRightTree();
  KivoString domainName;
  KivoString className;
  bool found = false;
  if (sourceName == KivoString(kSelf)) {
    context_.clearPath(0);
    int isCollection = 0;
    found = context_.resolvePath(EditorContext::fromSourceClass, domainName, className,
                                 isCollection, nullptr, nullptr) &&
            !domainName.isEmpty();
  } else {
    found = findCurrentObject(sourceName, domainName, className);
  }
  KivoStatus status;
  if (!found) {
    // An unknown source is reported to the user only; a failure to list the classes is also
    // written as a diagnostic.
    status = KivoStatus(27, kMsgNoClassesForSource, sourceName);
  } else {
    context_.beginClasses(domainName, status);
    if (status.isOk()) {
      KivoString alias;
      while (context_.nextClass(alias))
        dialog_.insertRightLeaf(0, alias);
    } else {
      writeDiagnostic("KivoPredicateEditor::setSource Unsuccessful status: ", status, __LINE__);
    }
  }
  if (!status.isOk())
    status.display();
}
