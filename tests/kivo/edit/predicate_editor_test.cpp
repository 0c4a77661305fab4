// The predicate editor on a template of the Plan domain, inside a REPEAT of a project's tasks:
// rows of the condition grid become conditions and conditions become rows again, both ways
// through one table; rows that cannot be built name their row; conditions the rows cannot show
// are reported and kept until the rows change; the operand trees offer the schema.
#include "host/ui/message_box_script.h"
#include "kivo/command/comparisons.h"
#include "kivo/command/logical_expressions.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/edit/condition_fixture.h"
#include "kivo/edit/editor_context.h"
#include "kivo/edit/predicate_editor.h"
#include "kivo/foundation/messages.h"

#include "fuzz/fuzz_rounds.h"
#include "fuzz/random_text.h"

#include <random>

namespace kivo_test {
namespace {

using namespace host::ui;
using Rows = std::vector<std::string>;
using Ids = std::vector<unsigned>;

class PredicateTest : public ConditionTest {
protected:
  void SetUp() override {
    ConditionTest::SetUp();
    makePlanTemplate();
    openDialog();
    KivoStatus status;
    context_.resetObjects(1, status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    setClasses("Task", "Task");
    editor_ = std::make_unique<KivoPredicateEditor>(*dialog_, context_);
  }
  void TearDown() override {
    editor_.reset();
    ConditionTest::TearDown();
  }
  void setClasses(const char *source, const char *target) {
    KivoStatus status;
    context_.setSourceClass("Plan", source, status);
    ASSERT_TRUE(status.isOk());
    context_.setTargetClass("Plan", target, status);
    ASSERT_TRUE(status.isOk());
  }
  // Rows given as "left|operator|right|prompt", from the top.
  void putRows(const Rows &texts, const char *combination = "AND") {
    grid().deleteAllRows();
    for (const std::string &text : texts) {
      std::vector<std::string> cells;
      std::size_t start = 0;
      for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        cells.push_back(text.substr(start, bar - start));
      cells.push_back(text.substr(start));
      cells.resize(4);
      addRow(cells[0], cells[1], cells[2], cells[3] == "x");
    }
    ASSERT_TRUE(dialog_->selectCombination(combination));
  }
  std::string build(KivoStatus &status) {
    const std::unique_ptr<Expression> condition = editor_->buildPredicate(status);
    if (!condition)
      return "(none)";
    KivoStatus encoded;
    const KivoString text = condition->encode(encoded);
    EXPECT_TRUE(encoded.isOk()) << encoded.getMessage();
    return text.str();
  }
  static GeneralPredicate decode(const std::string &text) {
    KivoStatus status;
    KivoString stored(text);
    GeneralPredicate condition(status, stored);
    EXPECT_TRUE(status.isOk()) << text << ": " << status.getMessage();
    return condition;
  }
  void load(const Expression &condition) {
    grid().deleteAllRows();
    dialog_->selectCombination("AND");
    editor_->loadPredicate(condition);
  }
  std::vector<std::string> treeItems(KivoSchemaTreeCtrl &tree, HTREEITEM parent = 0) {
    std::vector<std::string> texts;
    for (HTREEITEM item = parent == 0 ? tree.GetRootItem() : tree.GetChildItem(parent); item != 0;
         item = tree.GetNextSiblingItem(item))
      texts.push_back((tree.isBranch(item) ? "+" : "") + tree.GetItemText(item));
    return texts;
  }

  EditorContext context_;
  std::unique_ptr<KivoPredicateEditor> editor_;
};

TEST_F(PredicateTest, RowsAndConditionsBothWays) {
  struct Case {
    Rows rows; // from the top
    const char *combination;
    const char *stored;
  };
  const Case cases[] = {
      {{"Self\\Name|=|\"abc\"|"}, "AND", "==A:Plan:Task::Name:Sabc"},
      {{"Self\\Hours|>=|\"12.500\"|"}, "AND", ">=A:Plan:Task::Hours:N12.500"},
      {{"Self\\Done|!=|\"TRUE\"|"}, "AND", "!=A:Plan:Task::Done:T"},
      {{"Self\\Owner\\Name|LIKE|\"A*\"|"}, "AND", "=~A:Plan:Task:U=Owner:Name:SA\\x2A"},
      {{"Proj\\Title|NOT LIKE|Jobs\\Name|"},
       "AND",
       "!~AProj:Plan:Project::Title:AJobs:Plan:Task::Name"},
      {{"Proj\\Lead\\Age|<|Self\\Owner\\Age|"},
       "AND",
       "<AProj:Plan:Project:U=Lead:Age:A:Plan:Task:U=Owner:Age"},
      {{"Self\\Name|=||x"}, "AND", "==A:Plan:Task::Name:S\\x06"},
      {{"Self|IS|Milestone|"}, "AND", "C:Plan:Milestone"},
      {{"Proj|IS|Project|"}, "AND", "CProj,Plan,Project:Plan:Project"},
      // Rows are read from the bottom: ((c1 op c2) op c3) for c3, c2, c1 from the top.
      {{"Self\\Name|=|\"c3\"|", "Self\\Hours|<=|\"2.000\"|", "Self|IS|Task|"},
       "OR",
       "OOC:Plan:Task:<=A:Plan:Task::Hours:N2.000:==A:Plan:Task::Name:Sc3"},
      {{"Self\\Name|>|\"b\"|", "Self\\Name|<|\"a\"|"},
       "AND",
       "A<A:Plan:Task::Name:Sa:>A:Plan:Task::Name:Sb"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    putRows(c.rows, c.combination);
    KivoStatus status;
    EXPECT_EQ(build(status), c.stored);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    load(decode(c.stored));
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(dialog_->getCombination(), c.combination);
  }
  EXPECT_TRUE(shownMessageIds().empty()) << "every condition could be shown";
  putRows({});
  KivoStatus status(5, "earlier");
  EXPECT_EQ(build(status), "(none)");
  EXPECT_TRUE(status.isOk());
}

TEST_F(PredicateTest, LiteralsTakeTheLeftAttributesType) {
  struct Case {
    const char *row;
    const char *stored;
  };
  const Case cases[] = {
      {"Self\\Done|=|\"true\"|", "==A:Plan:Task::Done:T"},
      {"Self\\Done|=|\"yes\"|", "==A:Plan:Task::Done:F"},
      {"Self\\Hours|=|\"-3\"|", "==A:Plan:Task::Hours:N-3.000"},
      {"Self\\Name|=|\"\"|", "==A:Plan:Task::Name:S"},
      {"Self\\Name|=|\"12\"|", "==A:Plan:Task::Name:S12"},
  };
  for (const Case &c : cases) {
    putRows({c.row});
    KivoStatus status;
    EXPECT_EQ(build(status), c.stored) << c.row;
  }
}

// A row that cannot be built stops the building; its number, from the top, and its cause are
// in the message, and it becomes the selected row.
TEST_F(PredicateTest, ARowThatCannotBeBuiltIsNamed) {
  struct Case {
    const char *row;
    std::string cause;
  };
  const Case cases[] = {
      {"Self\\Hours|=|\"abc\"|", loadString(kMsgLiteralNotNumber, "abc").str()},
      {"Self\\Hours|=|\"\"|", loadString(kMsgLiteralNotNumber, "").str()},
      {"Self\\Hours|=|Self\\Name|", loadString(kMsgOperandTypesDiffer).str()},
      {"Self\\Hours|=||x", loadString(kMsgPromptNeedsText).str()},
      {"Self\\Done|=||x", loadString(kMsgPromptNeedsText).str()},
      {"Self\\Nothing|=|\"a\"|", loadString(kMsgConditionPathNotFound).str()},
      {"Self\\Owner|=|\"a\"|", loadString(kMsgConditionPathNotFound).str()},
      {"Nobody\\Name|=|\"a\"|", loadString(kMsgConditionPathNotFound).str()},
      {"Nobody|IS|Task|", loadString(kMsgConditionPathNotFound).str()},
      {"Self|IS|Nothing|", loadString(kMsgConditionPathNotFound).str()},
  };
  for (const Case &c : cases) {
    putRows({"Self\\Name|=|\"top\"|", c.row, "Self\\Name|=|\"bottom\"|"});
    KivoStatus status;
    EXPECT_EQ(build(status), "(none)") << c.row;
    EXPECT_EQ(status.getCode(), 30) << c.row;
    EXPECT_EQ(status.getMessage(), loadString(kMsgConditionRowInvalid, "2").str() + " " + c.cause)
        << c.row;
    EXPECT_EQ(grid().currentRow(), 1) << c.row;
  }
}

TEST_F(PredicateTest, AConditionTheRowsCannotShowIsKeptUntilTheRowsChange) {
  putRows({"Self\\Name|=|\"c\"|", "Self\\Name|=|\"b\"|", "Self\\Name|=|\"a\"|"});
  KivoStatus status;
  const std::unique_ptr<Expression> chain = editor_->buildPredicate(status);
  ASSERT_TRUE(chain);
  const GeneralPredicate a = chain->getLeft().getLeft();
  const GeneralPredicate b = chain->getLeft().getRight();
  const GeneralPredicate c = chain->getRight();
  KivoStatus encoded;
  struct Case {
    std::string name;
    std::unique_ptr<Expression> condition;
    Rows rows;
    const char *combination;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"mixed",
       std::make_unique<LogicalExpression>(LogicalExpression(a, b, kAndOperator), c, kOrOperator),
       {"Self\\Name|=|\"c\"|", "Self\\Name|=|\"b\"|", "Self\\Name|=|\"a\"|"},
       "OR"});
  cases.push_back(
      {"nested right",
       std::make_unique<LogicalExpression>(a, LogicalExpression(b, c, kAndOperator), kAndOperator),
       {"Self\\Name|=|\"a\"|"},
       "AND"});
  cases.push_back({"not", std::make_unique<NotExpression>(a), {}, "AND"});
  cases.push_back({"parentheses", std::make_unique<ParenExpression>(a), {}, "AND"});
  cases.push_back({"not in a chain",
                   std::make_unique<LogicalExpression>(NotExpression(b), a, kOrOperator),
                   {"Self\\Name|=|\"a\"|"},
                   "OR"});
  for (const Case &kase : cases) {
    SCOPED_TRACE(kase.name);
    const std::string stored = kase.condition->encode(encoded).str();
    const std::size_t before = shownMessageIds().size();
    script("answer OK");
    load(*kase.condition);
    EXPECT_EQ(shownMessageIds().size(), before + 1);
    EXPECT_EQ(shownMessageIds().back(), kMsgConditionNotShown);
    EXPECT_EQ(rows(), kase.rows);
    EXPECT_EQ(dialog_->getCombination(), kase.combination);
    // Unchanged rows give the condition back as it was; a blank row added and removed again
    // changes nothing.
    grid().onCellCommitted();
    grid().removeBlankRows();
    EXPECT_EQ(build(status), stored);
    // Changed rows are the condition from then on.
    dialog_->selectCombination(std::string(kase.combination) == "OR" ? "AND" : "OR");
    const std::string changed = build(status);
    EXPECT_NE(changed, stored);
    EXPECT_TRUE(status.isOk());
    addRow("Self\\Hours", "=", "\"1\"");
    EXPECT_NE(build(status), stored);
  }
  // The mixed chain, changed, becomes one chain of the combination shown.
  script("answer OK");
  load(*cases.front().condition);
  dialog_->selectCombination("AND");
  EXPECT_EQ(build(status), LogicalExpression(LogicalExpression(a, b, kAndOperator), c, kAndOperator)
                               .encode(encoded)
                               .str());
  // A condition loaded later that the rows show is not held back by an earlier one.
  load(*chain);
  putRows({"Self\\Name|=|\"z\"|"});
  EXPECT_EQ(build(status), "==A:Plan:Task::Name:Sz");
}

// A path through a superclass step names only its unary steps and attribute; built again, the
// step comes back.
TEST_F(PredicateTest, StepsOtherThanUnaryAreLeftOutOfThePathText) {
  setClasses("Task", "Milestone");
  putRows({"Self\\Owner\\Name|=|\"a\"|", "Self\\Due|=|\"b\"|"});
  KivoStatus status;
  const std::string stored = build(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(stored, "A==A:Plan:Milestone::Due:Sb:==A:Plan:Milestone:S=Task.U=Owner:Name:Sa");
  load(decode(stored));
  EXPECT_EQ(rows(), (Rows{"Self\\Owner\\Name|=|\"a\"|", "Self\\Due|=|\"b\"|"}));
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(PredicateTest, OperandTreesOfferTheSchema) {
  editor_->invokeSelect(KivoPredicateEditor::kLeftSide);
  editor_->invokeSelect(KivoPredicateEditor::kRightSide);
  KivoSchemaTreeCtrl &left = *dialog_->leftTree();
  KivoSchemaTreeCtrl &right = *dialog_->rightTree();
  EXPECT_EQ(treeItems(left), (Rows{"+Self", "+Jobs", "+Proj"}));
  EXPECT_EQ(treeItems(right), (Rows{"Literal", "+Self", "+Jobs", "+Proj"}));
  // "Self" is the class the command ranges over; an object's branch is its class.
  editor_->selectAttributePath(left.findItem(0, "Self"), KivoPredicateEditor::kLeftSide);
  EXPECT_EQ(treeItems(left, left.findItem(0, "Self")),
            (Rows{"Name", "Hours", "Done", "+Owner", "+Parent"}));
  EXPECT_TRUE(treeItems(right, right.findItem(0, "Self")).empty()) << "only the side asked";
  const HTREEITEM project = right.findItem(0, "Proj");
  editor_->selectAttributePath(project, KivoPredicateEditor::kRightSide);
  EXPECT_EQ(treeItems(right, project), (Rows{"Title", "Budget", "Active", "Logo", "+Lead"}));
  const HTREEITEM lead = right.findChildItem(project, "Lead");
  editor_->selectAttributePath(lead, KivoPredicateEditor::kRightSide);
  EXPECT_EQ(treeItems(right, lead), (Rows{"Name", "Age"}));
  // A leaf resolves to no class: nothing is added.
  editor_->selectAttributePath(right.findChildItem(lead, "Age"), KivoPredicateEditor::kRightSide);
  EXPECT_TRUE(treeItems(right, right.findChildItem(lead, "Age")).empty());
  EXPECT_TRUE(shownMessageIds().empty());
}

TEST_F(PredicateTest, SourcesAndClassesOfAnIsRow) {
  KivoSchemaTreeCtrl &left = *dialog_->leftTree();
  KivoSchemaTreeCtrl &right = *dialog_->rightTree();
  const Rows classes{"Project", "Task", "Milestone", "Person"};
  for (const char *source : {"Proj", "Nobody", "Self"}) {
    editor_->fillSources(source);
    EXPECT_EQ(treeItems(left), (Rows{"Self", "Jobs", "Proj"})) << source;
    EXPECT_EQ(treeItems(right), classes) << source;
  }
  // Without a source class "Self" names no domain: the right tree stays empty and the user is
  // told which source it was.
  KivoStatus status;
  context_.setSourceClass("", "", status);
  script("answer OK");
  editor_->setSource("Self");
  EXPECT_TRUE(treeItems(right).empty());
  ASSERT_EQ(ShownMessageBoxes().size(), 1U);
  EXPECT_NE(ShownMessageBoxes().back().text.find(loadString(kMsgNoClassesForSource, "Self").str()),
            std::string::npos);
}

// Conditions come from documents: mutated stored forms that decode are loaded into the grid and
// built again untouched. Nothing may crash, and the condition built is the one loaded, whether
// the rows could show it or it was kept.
TEST_F(PredicateTest, LoadedConditionsComeBackUnchanged) {
  const std::string seeds[] = {
      "==A:Plan:Task::Name:Sabc",
      "OOC:Plan:Task:<=A:Plan:Task::Hours:N2.000:==A:Plan:Task::Name:Sc3",
      "A<AProj:Plan:Project:U=Lead:Age:A:Plan:Task:U=Owner:Age:!~AProj:Plan:Project::Title:AJobs:"
      "Plan:Task::Name",
      "OA==A:Plan:Task::Done:T:N=~A:Plan:Task::Name:S\\x06:CProj,Plan,Project:Plan:Project",
      "PIA:Plan:Task::Hours:N1,N2",
  };
  const std::string pieces[] = {"A",      "O",       "N",         "P",    "C",    ":",
                                "==",     "!~",      "<=",        "N7",   "Sx",   "T",
                                "U=Lead", "U=Owner", "S=",        "Plan", "Task", "Proj",
                                "Jobs",   "\x06",    "Milestone", "Name", "Hours"};
  ScriptAnswerForMessage(kMsgConditionNotShown, IDOK);
  std::mt19937 random(kivo_fuzz::seed(48));
  int loaded = 0;
  for (int round = 0; round < kivo_fuzz::rounds(1000); ++round) {
    const std::string input =
        kivo_fuzz::mutateWithPieces(random, seeds[random() % std::size(seeds)], pieces, 2);
    KivoStatus status;
    KivoString stored(input);
    const GeneralPredicate condition(status, stored);
    if (!status.isOk() || condition.getCondition() == nullptr)
      continue;
    KivoStatus encoded;
    const std::string original = condition.encode(encoded).str();
    if (!encoded.isOk())
      continue;
    ++loaded;
    load(condition);
    EXPECT_EQ(build(status), original) << input;
    EXPECT_TRUE(status.isOk()) << input << ": " << status.getMessage();
  }
  EXPECT_GT(loaded, 20);
}

} // namespace
} // namespace kivo_test
