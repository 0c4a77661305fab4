#include "kivo/edit/schema_tree_dialog.h"

using namespace host::ui;

// The focus leaves an in-place cell editor, which closes it the way leaving it by hand would.
LRESULT KivoSchemaTreeDialog::onLeftButtonDown(WPARAM, LPARAM) {
  SetFocus();
  return 0;
}

const MessageMap *KivoSchemaTreeDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(KivoDialog::GetMessageMap())
                                    .on(WM_LBUTTONDOWN, &KivoSchemaTreeDialog::onLeftButtonDown);
  return &map;
}
