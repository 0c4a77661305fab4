// The tie between a command editor and the one command it edits: whether the editor adds a new
// command at the selection (mode 1) or changes the one there (mode 2), that command's stored
// form, and the order in which the editor reads, writes and removes it. Each editor derives a
// binding for its command kind that does the document work.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

class KivoCommandBinding {
public:
  enum Mode { addsCommand = 1, changesCommand = 2 };
  // The longest stored form a command holds.
  static constexpr int kMaxTextLength = 32766;

  KivoCommandBinding() = default;
  KivoCommandBinding(const KivoCommandBinding &) = delete;
  KivoCommandBinding &operator=(const KivoCommandBinding &) = delete;
  virtual ~KivoCommandBinding();

  // The mode, reading the command at the selection the first time. The editor changes a
  // command only while the program's editing mode says so; a command of the kind at the
  // selection is not enough.
  [[nodiscard]] int getMode(KivoStatus &status);
  int load(KivoStatus &status);
  // Writes a new command; afterwards the binding changes that command.
  void insertText(const KivoString &text, KivoStatus &status);
  // Writes the text into the command.
  void replaceText(const KivoString &text, KivoStatus &status);
  // Afterwards the binding would add a new command.
  void removeCommand(KivoStatus &status);
  void getText(KivoString &text) const { text = text_; }

  // The document work of the binding's command kind.
  // The command of the binding's kind at the selection.
  virtual KivoStatus read(KivoString &text) = 0;
  // Whether a new command may be placed at the selection.
  virtual KivoStatus checkPlacement() = 0;
  // A new command in mode 1, else into the command there.
  virtual KivoStatus write(const KivoString &text) = 0;
  virtual KivoStatus remove() = 0;

private:
  // Refuses texts over the limit, else writes.
  KivoStatus writeChecked(const KivoString &text);

  int loaded_ = 0;
  int mode_ = addsCommand;
  KivoString text_;
};
