// KivoConnectorEditor: creates and changes OPEN commands. In its dialog the user picks a class
// in the tree of domains, names the object, and gives each constructor argument a typed value
// or an attribute path from an object available at the selection. On OK the editor builds the
// OPEN command, encodes it and writes it at the selection, or, when its caller gave it a stored
// form to edit, hands the new stored form back instead.
//
// Modes: 0 adds or changes a command; 1 asks for the arguments of a given command before a
// generation; 2 does the same without Cancel.
#pragma once

#include "host/ui/tree_control.h"
#include "kivo/command/connector.h"
#include "kivo/edit/connector_binding.h"
#include "kivo/edit/connector_dialog.h"
#include "kivo/edit/editor_context.h"

#include <memory>
#include <vector>

class KivoConnectorEditor {
public:
  KivoConnectorEditor(int mode, host::ui::CWnd *parent);
  virtual ~KivoConnectorEditor();
  KivoConnectorEditor(const KivoConnectorEditor &) = delete;
  KivoConnectorEditor &operator=(const KivoConnectorEditor &) = delete;

  // True when the dialog ended with OK.
  bool run();
  // A stored form to edit in place of the command at the selection.
  void setCommandText(const KivoString &text) { commandText_ = text; }
  [[nodiscard]] const KivoString &getCommandText() const { return commandText_; }

  // The dialog's calls.
  void startEditing();
  void classSelected(host::ui::HTREEITEM item);
  void refreshValueTree();
  void expandValueItem(host::ui::HTREEITEM item, const std::vector<KivoString> &path);
  void onOK();
  void showHelp(bool prompt);

  [[nodiscard]] KivoConnectorDialog &dialog() { return *dialog_; }

private:
  void fillDomainTree(KivoStatus &status);
  void loadCommand(const KivoString &text, KivoStatus &status);
  void loadClassArguments(host::ui::HTREEITEM item, KivoStatus &status);
  void loadCommandArguments(KivoStatus &status);
  // The argument of the row for the constructor attribute; false with the status set when the
  // row does not fit.
  bool makeArgument(const KivoDomain &domain, const KivoAttribute &attribute,
                    const KivoString &rowName, const KivoString &value, bool fromTree,
                    KivoAssignments &arguments, KivoStatus &status);
  [[nodiscard]] bool isExtraDomain(const KivoString &domainText) const;
  void cancelDialog();

  std::unique_ptr<KivoConnectorDialog> dialog_;
  std::unique_ptr<KivoConnectorBinding> binding_;
  std::unique_ptr<EditorContext> context_;
  KivoClass class_;
  KivoAssignments arguments_;
  KivoString name_;
  KivoString commandText_;
  host::ui::HTREEITEM selectedItem_ = 0;
  int mode_;
};

// Puts the OPEN editor behind the add-in's OPEN commands and behind generation's question for
// the arguments of a template's OPEN commands.
void installConnectorEditor();
