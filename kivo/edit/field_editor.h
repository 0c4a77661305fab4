// KivoFieldEditor: the controller behind the DISPLAY dialog. It offers the sources open at Word's
// selection as a schema tree, fills each relationship on its first expansion, switches the
// dialog's controls to the chosen attribute's type, loads the DISPLAY at the selection when it
// changes one, and on OK writes the new stored form through the field binding. The launcher's
// DISPLAY hook runs it (installDisplayEditor).
#pragma once

#include "host/ui/tree_control.h"
#include "kivo/command/modifier.h"
#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/edit/editor_context.h"
#include "kivo/edit/field_binding.h"
#include "kivo/edit/field_dialog.h"

#include <memory>
#include <optional>

class KivoFieldEditor {
public:
  explicit KivoFieldEditor(host::ui::CWnd *parent);
  ~KivoFieldEditor();
  KivoFieldEditor(const KivoFieldEditor &) = delete;
  KivoFieldEditor &operator=(const KivoFieldEditor &) = delete;

  // True when the dialog ended with OK.
  bool run();

  // Called by the dialog.
  void initDialog();
  void onItemExpanding(host::ui::HTREEITEM item);
  void onSelChanged(host::ui::HTREEITEM leaf);
  void onOK();
  void onCancel() {}
  void onHelp();

private:
  // What a loaded command's link options and text were, and what the dialog showed of them: a
  // dialog that cannot show them gives them back as they were while the user leaves them be.
  struct LoadedOptions {
    int flags = 0;
    KivoString text;
    int shownFlags = 0;
    KivoString shownText;
  };

  void resetContext(KivoStatus &status);
  void fillSources(KivoStatus &status);
  void selectSource(const KivoString &name, KivoStatus &status);
  void fillBranch(host::ui::HTREEITEM item);
  // Chooses the source of the item's root and makes the rest of its path the context's path.
  void followItem(host::ui::HTREEITEM item);
  void selectAttribute(bool replace);
  void resetModifier();
  void loadCommand(const KivoString &text, KivoStatus &status);
  void showPath();
  void setModifierValues();
  void getModifierValues(KivoStatus &status);
  void getCommonValues();
  // False when the user would rather change the modifier text than lose it.
  [[nodiscard]] bool acceptModifierText(KivoStatus &status);

  KivoString sourceName_;
  KivoClass sourceClass_;
  std::unique_ptr<KivoFieldDialog> dialog_;
  std::unique_ptr<KivoFieldBinding> binding_;
  std::unique_ptr<EditorContext> context_;
  std::unique_ptr<Modifier> modifier_;
  KivoAttribute attribute_;
  KivoRelationshipPath path_;
  std::optional<LoadedOptions> loaded_;
};

// Makes the launcher's DISPLAY hook run this editor.
// Whether a DISPLAY can show values of the type: file names, free texts and undefined values have
// no modifier it could store.
bool displaysValueType(int valueType);

void installDisplayEditor();
