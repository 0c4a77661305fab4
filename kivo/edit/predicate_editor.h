// KivoPredicateEditor: turns the rows of a condition grid into a condition of the command model
// (comparisons and class tests joined by one AND or OR, leaning left) and back, and fills the
// grid's two operand trees with the choices for a row. The LIMIT and REPEAT editors each own one;
// it reaches its dialog only through KivoSchemaTreeDialog and the schema only through the
// editor's EditorContext.
//
// A condition that rows cannot show (AND mixed with OR, a nested right side, NOT, IN,
// parentheses, a path the grid cannot name) is reported when loaded and kept as it stands: the
// rows shown for it are only written back once the user changes them.
#pragma once

#include "host/ui/tree_control.h"
#include "kivo/command/attribute_primary.h"
#include "kivo/command/expression.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <vector>

class EditorContext;
class KivoSchemaTreeDialog;

// The constant of a comparison whose value is asked for when the report is generated.
[[nodiscard]] KivoString promptMarkerText();

class KivoPredicateEditor {
public:
  // Which operand tree: the left (attributes and sources) or the right (values and classes).
  static constexpr int kLeftSide = 0;
  static constexpr int kRightSide = 1;

  KivoPredicateEditor(KivoSchemaTreeDialog &dialog, EditorContext &context);
  KivoPredicateEditor(const KivoPredicateEditor &) = delete;
  KivoPredicateEditor &operator=(const KivoPredicateEditor &) = delete;
  virtual ~KivoPredicateEditor();

  // The condition of all rows, null when there are none. A row that cannot be built gives
  // status 30 with message 40320 naming the row (counted from the top) and its cause; that row
  // becomes the grid's selected row.
  [[nodiscard]] std::unique_ptr<Expression> buildPredicate(KivoStatus &status);
  // Writes the condition into the grid as rows, selects its combination word and reports a
  // condition the rows cannot show.
  void loadPredicate(const Expression &condition);
  // The expression of the row held in the three row texts.
  [[nodiscard]] std::unique_ptr<Expression> makeExpression(KivoStatus &status);
  // An attribute operand from the names of a path ("Self" or a current object first).
  [[nodiscard]] std::unique_ptr<AttributePrimary> makePrimary(const std::vector<KivoString> &names,
                                                              int &valueType, KivoStatus &status);
  void primaryPathText(const Primary &operand, KivoString &text) const;
  // The root choices of one operand tree for a comparison row.
  void invokeSelect(int side);
  // Fills the children of an item of an operand tree from the schema.
  void selectAttributePath(host::ui::HTREEITEM item, int side);
  // The sources of an IS row in the left tree; the classes of the chosen one in the right.
  void fillSources(const KivoString &sourceName);
  void setSource(const KivoString &sourceName);

  // The row texts, for the row being turned into an expression.
  void setRowTexts(const KivoString &left, const KivoString &comparison, const KivoString &right);

private:
  struct Row {
    KivoString left;
    KivoString comparison;
    KivoString right;
    bool prompted = false;
    bool operator==(const Row &) const = default;
  };

  void loadBranch(const Expression &condition);
  void loadCondition(const Expression &condition);
  void addIsRow(const KivoString &sourceName, const KivoClass &targetClass);
  void addComparisonRow(int code, const Primary &left, const Primary &right);
  // The grid's rows, read from the bottom up, and its combination word.
  [[nodiscard]] std::vector<Row> readRows() const;
  // The chain of the rows, read from the bottom up; `failedRow` is the index of a row that fails.
  [[nodiscard]] std::unique_ptr<Expression> buildRows(const std::vector<Row> &rows, int op,
                                                      KivoStatus &status, int &failedRow);
  [[nodiscard]] std::unique_ptr<Expression> makeIsExpression(KivoStatus &status);
  [[nodiscard]] std::unique_ptr<Expression> makeComparison(KivoStatus &status);
  // The domain and class names of the current object of that name; false when there is none.
  bool findCurrentObject(const KivoString &name, KivoString &domainName, KivoString &className);
  void writeDiagnostic(const char *prefix, const KivoStatus &status, int line) const;

  KivoSchemaTreeDialog &dialog_;
  EditorContext &context_;
  int nextRow_ = 0;
  KivoString leftText_;
  KivoString operatorText_;
  KivoString rightText_;
  // A loaded condition the rows cannot show, with the rows and combination shown for it.
  std::unique_ptr<Expression> keptCondition_;
  std::vector<Row> keptRows_;
  KivoString keptCombination_;
};
