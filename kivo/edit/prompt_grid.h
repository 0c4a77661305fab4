// KivoPromptGrid: the prompted comparisons of one condition, a row each: the attribute and the
// operator, read-only, and the value the user types. A value not yet given reads "Click here to
// add". Every row holds data, and only a click on a value cell opens an editor.
#pragma once

#include "kivo/edit/grid_ctrl.h"

class KivoPromptGrid : public KivoGridCtrl {
public:
  static constexpr int kValueEditId = 1701;
  enum Column { kAttribute = 0, kOperator, kValue };

  void initColumns() override;
  // Closes any open editor first.
  void editCell(int row, int column) override;
  bool isPlaceholderRow(int) override { return false; }
  // The flag is not used.
  virtual bool hasValue(int row, int flag);

  // The row or -1 past the end.
  int getRow(int row, KivoString &attribute, KivoString &op, KivoString &value) const;
  void putRow(int row, const KivoString &attribute, const KivoString &op, const KivoString &value);
  // End row 0 means the row count; -1 when every row of the range has a value.
  int firstRowWithoutValue(int first, int end);
  // Writes an open value editor into its cell; false when none was open.
  bool closeValueEditor();

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  // Each column's least width: what fits three of them in the grid, at most kColumnWidth.
  [[nodiscard]] int fittedColumnWidth() const;
  void onValueEditLostFocus();
  host::ui::LRESULT onLeftButtonDown(host::ui::WPARAM, host::ui::LPARAM lParam);
};
