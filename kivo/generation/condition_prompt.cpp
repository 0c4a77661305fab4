/*
 * Asks for the values of a command's prompted comparisons and puts them into its condition. A
 * prompt reads the condition once, at construction; fill walks a copy of it to list the rows, the
 * installed service or a queued answer gives the values, and apply walks the prompt's own
 * condition and hands it to the command. Both walks must visit the comparisons in the same order,
 * since a value finds its comparison by position alone. The service and the queue are shared by
 * all prompts.
 */
#include "kivo/generation/condition_prompt.h"

#include "kivo/command/comparisons.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/logical_expressions.h"
#include "kivo/foundation/messages.h"

#include <deque>

namespace {

KivoConditionPromptService &promptDialog() {
  static KivoConditionPromptService dialog;
  return dialog;
}

std::deque<std::vector<KivoString>> &scriptedAnswers() {
  static std::deque<std::vector<KivoString>> answers;
  return answers;
}

// The queued answer is used up even when it has too few values, which counts as a cancel; surplus
// values are ignored.
bool answerFromScript(const KivoString &, std::vector<KivoPromptRow> &rows) {
  if (scriptedAnswers().empty()) {
    return false;
  }
  // A copy, not a reference: pop_front destroys the queued element.
  const std::vector<KivoString> values = scriptedAnswers().front();
  scriptedAnswers().pop_front();
  if (values.size() < rows.size()) {
    return false;
  }
  for (std::size_t row = 0; row < rows.size(); ++row) {
    rows[row].value = values[row];
  }
  return true;
}

// The operator's number is the index into the table: 6 gives LIKE, while -1 or 8 gives an empty
// text.
const char *operatorText(int op) {
  static const char *const texts[] = {"=", "!=", "<", "<=", ">", ">=", "LIKE", "NOT LIKE"};
  return op >= 0 && op < 8 ? texts[op] : "";
}

// The whole constant must equal the marker; a longer text that merely contains it is not prompted.
bool isPrompted(const Expression &node) {
  if (node.typeId() != RelationalExpression::classTypeId()) {
    return false;
  }
  const GeneralPrimary right = node.getRightOperand();
  return right.typeId() == ConstantPrimary::classTypeId() &&
         right.getValue().getText() == KivoString(kPromptMarker);
}

// Visits the prompted comparisons of a condition in prompt order: of an And/Or node its right
// part first, then its left. With values, each visited comparison takes the next value and the
// nodes are put back together.
class PromptWalk {
public:
  PromptWalk(const KivoString &commandName, const std::vector<KivoPromptRow> *values)
      : commandName_(commandName), values_(values) {}

  void walk(GeneralPredicate &node) {
    if (node.typeId() == LogicalExpression::classTypeId()) {
      // The parts are taken out as separate objects, so the values written into them reach the
      // node only through setRight and setLeft. For (c1 AND c2) AND c3 the walk visits c3, then
      // c2, then c1.
      GeneralPredicate right = node.getRight();
      GeneralPredicate left = node.getLeft();
      walk(right);
      walk(left);
      if (values_ != nullptr) {
        node.setRight(right);
        node.setLeft(left);
      }
      return;
    }
    if (!isPrompted(node)) {
      return;
    }
    if (values_ == nullptr) {
      // Without values the walk only collects rows and changes no node.
      rows_.push_back({attributeText(node.getLeftOperand()),
                       KivoString(operatorText(node.getRelationalOperator())), KivoString()});
    } else if (next_ < values_->size()) {
      KivoValue value;
      value.setString((*values_)[next_].value);
      node.setRightOperand(ConstantPrimary(value));
    }
    // Counts in both modes. Comparisons beyond the last value keep their marker.
    ++next_;
  }

  [[nodiscard]] const std::vector<KivoPromptRow> &rows() const { return rows_; }

private:
  // The operand's source (or the prompted command), the aliases of its unary steps and its
  // attribute's alias, each after the path separator, as the schema trees show the path.
  KivoString attributeText(const GeneralPrimary &operand) const {
    // Source S, one unary step with alias a and an attribute with alias b give S, a and b with the
    // separator between them; steps of other kinds are left out.
    const std::string separator = loadString(kMsgSchemaPathSeparator).str();
    KivoString text = operand.hasSourceName() ? operand.getSourceName() : commandName_;
    text += separator;
    const KivoRelationshipPath path = operand.getPath();
    for (QX_TSingleListIterator<KivoRelationship> step(path); !step.IsDone(); step.Next()) {
      if (step.CurrentItem()->getKind() == UNARY_RELATIONSHIP) {
        text += std::string_view(step.CurrentItem()->getAlias());
        text += separator;
      }
    }
    if (operand.hasAttribute()) {
      text += std::string_view(operand.getAttribute().getAlias());
    }
    return text;
  }

  KivoString commandName_;
  const std::vector<KivoPromptRow> *values_;
  std::vector<KivoPromptRow> rows_;
  std::size_t next_ = 0;
};

} // namespace

void installConditionPromptService(KivoConditionPromptService service) {
  promptDialog() = std::move(service);
}

void scriptConditionPromptAnswer(const std::vector<KivoString> &values) {
  scriptedAnswers().push_back(values);
}

void clearConditionPromptAnswers() { scriptedAnswers().clear(); }

// The command is held by pointer and must outlive the prompt.
KivoConditionPrompt::KivoConditionPrompt(Replicator &repeat)
    : condition_(repeat.getCondition()), name_(repeat.getName()), repeat_(&repeat) {}

KivoConditionPrompt::KivoConditionPrompt(Stipulator &limit)
    : condition_(limit.getCondition()), name_(limit.getName()), limit_(&limit) {}

KivoConditionPrompt::~KivoConditionPrompt() = default;

bool KivoConditionPrompt::hasPrompts() const { return !fill().empty(); }

std::vector<KivoPromptRow> KivoConditionPrompt::fill() const {
  if (!condition_) {
    return {};
  }
  GeneralPredicate copy = *condition_;
  PromptWalk walk(name_, nullptr);
  walk.walk(copy);
  return walk.rows();
}

void KivoConditionPrompt::apply(const std::vector<KivoPromptRow> &rows) {
  if (!condition_) {
    return;
  }
  PromptWalk walk(name_, &rows);
  walk.walk(*condition_);
  // Each constructor sets just one of the two pointers, so without a REPEAT there is a LIMIT.
  if (repeat_ != nullptr) {
    repeat_->setCondition(condition_);
  } else {
    limit_->setCondition(condition_);
  }
}

// A command with nothing to ask for counts as answered, and no dialog is shown.
bool KivoConditionPrompt::run() {
  std::vector<KivoPromptRow> rows = fill();
  if (rows.empty()) {
    return true;
  }
  const bool given =
      promptDialog() ? promptDialog()(title(), rows) : answerFromScript(title(), rows);
  if (given) {
    apply(rows);
  }
  return given;
}

KivoString KivoConditionPrompt::title() const {
  return loadString(kMsgConditionPromptTitle, name_,
                    loadString(repeat_ != nullptr ? kMsgPromptRepeatKind : kMsgPromptLimitKind));
}
